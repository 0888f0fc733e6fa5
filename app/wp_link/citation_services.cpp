/*
 * Connects the word-processor link to the program's settings, open databases and output styles.
 * Each call asks the layer below afresh and nothing is cached here.
 */
#include "app/wp_link/citation_services.h"

#include "database/database_opener.h"
#include "database/db_document.h"
#include "foundation/messages/error_reports.h"
#include "foundation/settings_table.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"

namespace qx {

bool CitationServices::ShowEmptyFields()
{
    return settings::ShowEmptyFields.Get() != 0;
}

bool CitationServices::ShowFieldNumbers()
{
    return settings::ShowFieldNumbers.Get() != 0;
}

DBDocument* DefaultCitationServices::OpenDatabase(const std::filesystem::path& path)
{
    return OpenDatabaseDocument(path, 0);
}

std::vector<DBDocument*> DefaultCitationServices::OpenDatabases()
{
    std::vector<DBDocument*> open;
    // A database without a path is left out; a CitationReference names its database by path.
    for (DBDocument* doc : GetLiveDatabaseDocuments())
        if (!doc->GetPathName().empty())
            open.push_back(doc);
    return open;
}

CitationRunServices DefaultCitationServices::RunServices()
{
    CitationRunServices services;
    // Only the style opener is replaced; the other services keep their defaults.
    services.openOutputStyle = OpenOutputStyleWithoutWindow;
    return services;
}

DocumentRef OpenOutputStyleWithoutWindow(const std::string& path)
{
    // The call needs this pointer, but the returned reference is what the caller gets.
    COutputStyleDoc* style = nullptr;
    return OpenOutputStyleToFormat(path, style);
}

} // namespace qx
