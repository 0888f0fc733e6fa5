/*
 * Keeps the single slot of database dialogs, made on first use and read through a const getter.
 */
#include "database/database_command_dialogs.h"

namespace qx {

ServiceSlot<DatabaseCommandDialogs>& DatabaseDialogsSlot()
{
    static ServiceSlot<DatabaseCommandDialogs> slot("databaseDialogs");
    return slot;
}

const DatabaseCommandDialogs& GetDatabaseCommandDialogs()
{
    return DatabaseDialogsSlot().Get();
}

} // namespace qx
