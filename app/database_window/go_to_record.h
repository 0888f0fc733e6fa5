// The Go To Record dialog without its window: which combo item shows which sort order, and
// the label that names the first key of the chosen order. The combo lists the orders 1-6,
// then 0 (Record ID) and 7 (Custom); an order above 7 (chosen from a column heading) gets a
// ninth item of its own, named by its keys.
#pragma once

#include <string>
#include <vector>

#include "database/index/sort_order.h"

namespace qx {

inline constexpr int kGoToExtraItem = 8;
inline constexpr size_t kGoToMaxTextLength = 255;
inline constexpr unsigned kCustomSortChoice = 7;

// What the dialog edits: the key text and the sort order to look in.
struct GoToRecordRequest {
    std::string text; // UTF-8
    unsigned order = 1;
};

// The combo's items for a dialog opened on `order`: the eight order names, and a ninth (the
// order's keys, FormatSortSpec of `spec`) when the order is above 7.
std::vector<std::string> GoToComboItems(unsigned order, const SortSpec& spec);
// The item that shows `order` (8 for an order above 7).
int GoToItemOfOrder(unsigned order);
// The order item `item` stands for; `openedOrder` is the order the dialog opened with (the
// ninth item's); no selection (-1) gives order 1.
unsigned GoToOrderOfItem(int item, unsigned openedOrder);
// "&Go to <first key's name>:" for an order whose definition is `spec`.
std::string GoToLabel(const SortSpec& spec);

} // namespace qx
