#include "database/db_busy_guard.h"

#include "foundation/util/messages.h"

namespace qx {

void DatabaseBusyState::CheckNotBusy() const
{
    if (IsBusy())
        AbortWithMessage(IDS_DATABASE_BUSY);
}

} // namespace qx
