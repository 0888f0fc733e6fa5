/*
 * Answers the import's questions about the running program by passing each one to the database
 * layer, the settings or the shared workform list, keeping no state of its own.
 */
#include "exchange/import/application_services.h"

#include "database/database_opener.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "foundation/file_based_document.h"
#include "foundation/settings_table.h"

namespace qx {

DBDocument* DefaultApplicationServices::OpenDatabase(const std::filesystem::path& path)
{
    return OpenDatabaseDocument(path, kOpenCreateIfMissing | kOpenRefuseReadOnly);
}

bool DefaultApplicationServices::DiscardDuplicatesAllowed()
{
    // Any value but zero allows discarding.
    return settings::DiscardDuplicates.Get() != 0;
}

const WorkformList& DefaultApplicationServices::GetWorkforms()
{
    return TheWorkformList();
}

} // namespace qx
