// What the commands of a database document ask of the user beyond yes and no: the windows
// install these (database_services.h). Each answers false for Cancel; values come in loaded and
// go back edited. Tools install an empty set: there each command does nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/service_slot.h"

namespace qx {

class DBDocument;
struct DuplicateSettings;
struct RenumberSettings;
struct SortSettings;

struct DatabaseCommandDialogs {
    // The database file to copy the marked records into (it may not exist yet).
    std::function<bool(DBDocument&, std::filesystem::path& target)> chooseCopyTarget;
    std::function<bool(DBDocument&, DuplicateSettings&)> configureDuplicates;
    std::function<bool(DBDocument&, SortSettings&)> configureSorts;
    std::function<bool(DBDocument&, RenumberSettings&)> renumber;
    // Drops the records of the document that no longer exist from a record list the clipboard
    // holds (the record transfer installs it).
    std::function<void(DBDocument&)> trimClipboardRecordList;
    // The name of a new group, proposed in `name` (the New Group dialog).
    std::function<bool(DBDocument&, std::string& name)> nameNewGroup;
    // Import Text File: a text file the user chooses opens in an import window with this
    // database as the target.
    std::function<void(DBDocument&)> importTextFile;
};
ServiceSlot<DatabaseCommandDialogs>& DatabaseDialogsSlot();
const DatabaseCommandDialogs& GetDatabaseCommandDialogs();

} // namespace qx
