/*
 * Turns a held busy guard into a user message and an exception that stops the caller.
 */
#include "database/db_busy_guard.h"

#include "foundation/messages/messages.h"
#include "resources/strings_passes.h"

namespace qx {

void DatabaseBusyState::CheckNotBusy() const
{
    if (IsBusy())
        AbortWithMessage(IDS_DATABASE_BUSY);
}

} // namespace qx
