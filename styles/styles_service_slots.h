// The slots behind styles_services.h, for the units that use them and for tests that swap in
// one fake. Everything else installs the layer's services through its door.
#pragma once

#include "platform/service_slot.h"
#include "styles/db_stored_settings.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_opener.h"

namespace qx {

ServiceSlot<OutputStyleServices>& OutputStylesSlot();
ServiceSlot<JournalListOpener>& JournalListOpenerSlot();
ServiceSlot<OutputStyleOpener>& OutputStyleOpenerSlot();

} // namespace qx
