// The arithmetic of the record list that needs neither rows nor a window: which rows a drag
// over the list selects or deselects, how a column resize is shared out among the columns,
// and which sort order a click on a column heading asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "database/index/sort_order.h"

namespace qx {

// Narrowest a column is left by a resize.
inline constexpr int kMinColumnWidth = 10;

// What a drag from anchor row a, last at row p, does on reaching row r: rows [first, last]
// are selected (select) or deselected. Below the anchor (r >= a and p >= a) the selection
// follows the pointer; elsewhere rows passed going up are selected and rows passed going
// down deselected, so going back down across the anchor leaves the rows below it as they
// were. An empty range (first > last) changes nothing.
struct DragSelectRange {
    int32_t first = 0;
    int32_t last = -1;
    bool select = true;
    bool operator==(const DragSelectRange&) const = default;
};
DragSelectRange DragSelectStep(int32_t anchor, int32_t previous, int32_t row);

// Column k dragged to width w among `widths` (the grid's widths, in pixels) in a grid of
// clientWidth: with room to spare column k gets max(w, 10) and column k + 1 takes the rest;
// otherwise the columns after k give up to their width - 10 each, in turn, and what they
// cannot give comes off column k. Returns the new widths; unknown k changes nothing.
std::vector<int> ResizeColumns(const std::vector<int>& widths, int32_t k, int w, int clientWidth);

// The order a heading click wants when the current order S does not start with column code
// c: c ascending first, then S's first key unless it is c, then S's second key unless it is
// c; S's options kept.
SortSpec WantedHeadingOrder(const SortSpec& current, uint8_t code);
// The first definition matching `wanted` cut to two keys, else to one key (SortSpec equality
// of both cut to the same number of keys); nothing when neither matches.
std::optional<unsigned> FindHeadingOrder(const std::vector<SortSpec>& definitions,
                                         const SortSpec& wanted);
// `spec` cut to its first n keys.
SortSpec CutSortSpec(const SortSpec& spec, int n);

} // namespace qx
