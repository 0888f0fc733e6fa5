// The "Custom Sort" setting: the user's custom sort order, an archived SortSpec.
#pragma once

#include "database/index/sort_order.h"
#include "foundation/profile_items.h"

namespace qx {

using CProfileSortSpec = CProfileObject<SortSpec>;

namespace settings {
// "Database Settings" / "Custom Sort"; default: one key, author (255), ascending.
extern CProfileSortSpec CustomSort;
} // namespace settings

} // namespace qx
