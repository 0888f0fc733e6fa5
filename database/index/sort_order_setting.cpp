/*
 * Defines the custom sort setting together with the function building its default.
 */
#include "database/index/sort_order_setting.h"

namespace qx::settings {

CProfileSortSpec CustomSort("Database Settings", "Custom Sort", [] {
    SortSpec spec;
    spec.AddKey(SortSpecKey(kSortKeyAuthor, 1));
    return spec;
});

} // namespace qx::settings
