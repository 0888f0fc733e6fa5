// The definitions of a database's 54 sort indexes:
//   0  Record ID                      (maintained in a new database)
//   1  Author / Title / Date          (maintained in a new database)
//   2  Author / Date / Title
//   3  Author-Title / Title / Date
//   4  Title / Date
//   5  Date / Author / Title
//   6  Call number (field 44) / Author / Title
//   7  the "Custom Sort" setting
//   8  Workform
//   9-53  field (index - 8), fields 1 to 45
// Every key ascending.
#pragma once

#include "database/index/sort_order.h"

namespace qx {

constexpr unsigned kFirstCompletedSortIndex = 7; // 0-6 keep what a file holds
constexpr unsigned kCustomSortIndex = 7;

// The definition a new database gives sort index `index` (below 54); `customSort` is the
// "Custom Sort" setting, taken for index 7.
SortSpec DefaultSortIndexSpec(unsigned index, const SortSpec& customSort);

// Fills a loaded definition of index 7 or above that has no keys with its default, not
// maintained; answers whether it did (the caller then stamps the index with the time now).
bool CompleteSortIndexSpec(unsigned index, SortSpec& spec, const SortSpec& customSort);

} // namespace qx
