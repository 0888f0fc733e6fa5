// How the items of two neighbouring nodes are spread over two or three nodes.
//
// Input: the fill of each gathered item in key order (its bytes plus 2 for its directory
// entry) and the free bytes of the two nodes before the change. Output: the number of items
// each node takes, left to right; an empty result means no distribution fits.
//
// Leaves take all items. Between two branch nodes one item goes up to the parent as their
// separator, so branch counts add up to one less per boundary.
#pragma once

#include <cstddef>
#include <vector>

namespace qx {

// Overflow of a leaf pair, first fit of: two nodes balanced; two packed; three balanced (at
// the end of the tree the left node packed and the middle one about two thirds full); three
// packed; then any three-way cut that fits. Every leaf gets at least one item.
std::vector<size_t> SplitLeafItems(const std::vector<int>& fills, int freeLeft, int freeRight,
                                   bool rightIsLast);

// The first cut of the items over `nodes` (2 or 3) leaves that all fit, the left node taking
// as few items as it can, then the middle one; empty when none fits. Fills are positive.
std::vector<size_t> FirstLeafCut(const std::vector<int>& fills, int nodes);

// Overflow of a branch pair: two nodes balanced, else three nodes with the counter rule
// (storedCount = items of both nodes before the change, plus one), else any cut that fits.
std::vector<size_t> SplitBranchItems(const std::vector<int>& fills, int freeLeft, int freeRight,
                                     int storedCount);

// Underflow of a pair that does not fit one node: two nodes balanced, else packed, else any
// two-way cut that fits.
std::vector<size_t> BalanceLeafItems(const std::vector<int>& fills, int freeLeft, int freeRight);
std::vector<size_t> BalanceBranchItems(const std::vector<int>& fills, int freeLeft, int freeRight);

} // namespace qx
