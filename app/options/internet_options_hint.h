// kHintInternetOptionsChanged: the "Internet Options" settings changed. The Options command sends
// it after OK to every open document of the two remote-search kinds (templates 137 internet search
// and 138 PubMed search); their views read the settings they use again. No other document is told.
#pragma once

#include <cstdint>

#include "app/doc_template_ids.h"

namespace qx {

class CDocManager;

inline constexpr uint32_t kHintInternetOptionsChanged = 0x8300;

// UpdateAllViews (no sender, kHintInternetOptionsChanged) of each open remote-search document of
// `manager`.
void NotifyInternetOptionsChanged(const CDocManager& manager);

} // namespace qx
