/*
 * Answers the word-processor link from the running shell, through which it opens databases and
 * output styles, lists the open databases and finds the one in the active window, narrowing each
 * document by dynamic_cast so that one of another kind counts as null or is left out.
 */
#include "app/automation/shell_citation_services_ui.h"

#include "app/database_window/database_frame_ui.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "database/db_document.h"
#include "foundation/file_based_document.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"

namespace qx {

DBDocument* ShellCitationServices::OpenDatabase(const std::filesystem::path& path)
{
    // Opened for the word processor, not by the user: the recent lists stay as they were.
    return dynamic_cast<DBDocument*>(m_shell.OpenDatabase(path, kOpenNoRecent));
}

std::vector<DBDocument*> ShellCitationServices::OpenDatabases()
{
    std::vector<DBDocument*> open;
    if (CDocTemplate* databases = m_shell.GetTemplate(kDatabaseTemplateId))
        for (CDocument* doc : databases->GetDocuments())
            if (auto* database = dynamic_cast<DBDocument*>(doc))
                open.push_back(database);
    return open;
}

DBDocument* ShellCitationServices::ActiveDatabaseWindowDocument()
{
    auto* frame = dynamic_cast<DBDatabaseFrame*>(ActiveDocFrame(m_shell.GetMainFrame()));
    // An active frame that is no database frame, or one without an active view, gives null.
    if (!frame || !frame->GetActiveView())
        return nullptr;
    return dynamic_cast<DBDocument*>(frame->GetActiveDocument());
}

CitationRunServices ShellCitationServices::RunServices()
{
    CitationRunServices services;
    // The callback keeps this object's address, so this object must outlive the services it
    // returns.
    services.openOutputStyle = [this](const std::string& path) {
        return DocumentRef(dynamic_cast<CFileBasedDocument*>(
            m_shell.OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly)));
    };
    return services;
}

} // namespace qx
