// What the commands of a database document ask of the user beyond yes and no: the windows
// install these (database_services.h). Each gets what it edits or shows, never the document;
// each answers false for Cancel; values come in loaded and go back edited. Tools install an
// empty set: there each command does nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/service_slot.h"

namespace qx {

class DocumentGroups;
class RecordSet;
struct DuplicateSettings;
struct RenumberSettings;
struct SortSettings;

struct DatabaseCommandDialogs {
    // The database file to copy the marked records into (it may not exist yet).
    std::function<bool(std::filesystem::path& target)> chooseCopyTarget;
    std::function<bool(DuplicateSettings&)> configureDuplicates;
    std::function<bool(SortSettings&)> configureSorts;
    std::function<bool(RenumberSettings&)> renumber;
    // After deletions from the database at `database`: a record list of it that the clipboard
    // holds keeps only the members of `records`, the records that still exist (the record
    // transfer installs it).
    std::function<void(const std::filesystem::path& database, const RecordSet& records)>
        trimClipboardRecordList;
    // The name of a new group among `groups`, proposed in `name` (the New Group dialog).
    std::function<bool(const DocumentGroups& groups, std::string& name)> nameNewGroup;
    // Import Text File: a text file the user chooses opens in an import window with the
    // database at `database` as the target.
    std::function<void(const std::filesystem::path& database)> importTextFile;
};
ServiceSlot<DatabaseCommandDialogs>& DatabaseDialogsSlot();
const DatabaseCommandDialogs& GetDatabaseCommandDialogs();

} // namespace qx
