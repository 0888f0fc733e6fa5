// The names the windows show for sort keys and sort orders: a key's display name (a field's
// label in the "<Default>" workform, or the name of a pseudo-field) and a whole order as the
// key names joined by "/".
#pragma once

#include <cstdint>
#include <string>

#include "database/fields/workform_list.h"
#include "database/index/sort_order.h"

namespace qx {

// String ids of the key names and direction suffixes.
inline constexpr unsigned IDS_SORT_KEY_AUTHOR = 5253;
inline constexpr unsigned IDS_SORT_KEY_FIRST_AUTHOR = 5254;
inline constexpr unsigned IDS_SORT_KEY_FIRST_AUTHOR_LAST_NAME = 5255;
inline constexpr unsigned IDS_SORT_KEY_AUTHOR_LAST_NAME = 5256;
inline constexpr unsigned IDS_SORT_KEY_AUTHOR_TITLE = 5257;
inline constexpr unsigned IDS_SORT_KEY_DATE = 5261;
inline constexpr unsigned IDS_SORT_DESCENDING = 5262; // " (Descending)"
inline constexpr unsigned IDS_SORT_ASCENDING = 5252;  // " (Ascending)"
inline constexpr unsigned IDS_SORT_KEY_RECORD_ID = 5265;
inline constexpr unsigned IDS_SORT_KEY_TITLE = 5266;
inline constexpr unsigned IDS_SORT_KEY_WORKFORM = 5268;

// The display name of key `code` in sort order `spec` (the author key's name follows the order's
// first-author and last-name options); fields 1-45 give their "<Default>" label. An unknown
// code gives an empty text.
std::string GetSortKeyName(uint8_t code, const SortSpec& spec,
                           const WorkformListBase& workforms = TheWorkformList());

// The names of the keys in use joined by "/", each descending key followed by " (Descending)".
std::string FormatSortSpec(const SortSpec& spec,
                           const WorkformListBase& workforms = TheWorkformList());

} // namespace qx
