#include "app/automation/shell_services.h"

#include "app/quillex_app.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "foundation/file_based_document.h"
#include "foundation/settings_table.h"

namespace qx {

DBDocument* ShellApplicationServices::OpenDatabase(const std::filesystem::path& path)
{
    // What a client opens is not the user's: the recent lists stay as the user left them.
    return dynamic_cast<DBDocument*>(
        m_app.OpenDatabase(path, kOpenCreateIfMissing | kOpenRefuseReadOnly | kOpenNoRecent));
}

bool ShellApplicationServices::DiscardDuplicatesAllowed()
{
    return settings::DiscardDuplicates.Get() != 0;
}

const WorkformList& ShellApplicationServices::GetWorkforms()
{
    return TheWorkformList();
}

} // namespace qx
