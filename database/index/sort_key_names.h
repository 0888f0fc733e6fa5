// The names the windows show for sort keys and sort orders: a key's display name (a field's
// label in the "<Default>" workform, or the name of a pseudo-field) and a whole order as the
// key names joined by "/".
#pragma once

#include <cstdint>
#include <string>

#include "database/fields/workform_list.h"
#include "database/index/sort_order.h"

namespace qx {

// The display name of key `code` in sort order `spec` (the author key's name follows the order's
// first-author and last-name options); fields 1-45 give their "<Default>" label. An unknown
// code gives an empty text.
std::string GetSortKeyName(uint8_t code, const SortSpec& spec,
                           const WorkformListBase& workforms = TheWorkformList());

// The names of the keys in use joined by "/", each descending key followed by " (Descending)".
std::string FormatSortSpec(const SortSpec& spec,
                           const WorkformListBase& workforms = TheWorkformList());

} // namespace qx
