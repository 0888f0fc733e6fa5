// The slots behind editing_services.h, for the units that use them and for tests that swap in
// one fake. Everything else installs the layer's services through its door.
#pragma once

#include "editing/lists/list_documents.h"
#include "editing/record_window_askers.h"
#include "platform/service_slot.h"

namespace qx {

ServiceSlot<RecentJournalListHandler>& RecentJournalListSlot();
ServiceSlot<GoToRecordAsker>& GoToRecordSlot();
ServiceSlot<RecordTermAsker>& RecordTermsSlot();
ServiceSlot<RecordCopier>& RecordCopierSlot();

} // namespace qx
