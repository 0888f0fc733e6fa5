// The slots behind output_services.h, for the units that use them and for tests that swap in
// one fake. Everything else installs the layer's services through its door.
#pragma once

#include "output/citations/numbering_layout.h"
#include "output/rtf_font_table.h"
#include "platform/service_slot.h"

namespace qx {

ServiceSlot<TextMeasurer*>& TextMeasurerSlot();
ServiceSlot<RtfFontProvider*>& RtfFontsSlot();

} // namespace qx
