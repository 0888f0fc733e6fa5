// The slots behind exchange_services.h, for the units that use them and for tests that swap in
// one fake. Everything else installs the layer's services through its door.
#pragma once

#include "exchange/tagged/import_targets.h"
#include "exchange/web/browser_link.h"
#include "platform/service_slot.h"

namespace qx {

ServiceSlot<RecentDatabaseList>& RecentDatabasesSlot();
ServiceSlot<ClipboardTextReader>& ClipboardTextSlot();

} // namespace qx
