/*
 * Makes automation objects that work through one shared set of application services and belong to
 * the caller; an import interface is created only once its database document is there, so a failed
 * opening leaves no unattached object behind.
 */
#include "app/automation/automation_application.h"

#include "app/automation/workform_server.h"
#include "database/db_document.h"
#include "exchange/import/application_services.h"
#include "exchange/import/import_interface.h"

namespace qx {

std::unique_ptr<IWorkformServerDispatch> IApplication::GetWorkformServer()
{
    return std::make_unique<IWorkformServerDispatch>(m_services);
}

std::unique_ptr<ImportInterface> IApplication::GetImportInterface(const std::filesystem::path& path)
{
    DBDocument* doc = m_services.OpenDatabase(path);
    if (!doc)
        return nullptr;
    auto object = std::make_unique<ImportInterface>(m_services);
    object->AttachDocument(doc);
    return object;
}

} // namespace qx
