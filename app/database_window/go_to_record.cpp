/*
 * Translates between sort orders and combo items, and builds the texts the dialog shows. Items 0
 * to 7 go through the fixed mapping; item 8 exists only for an opening order above 7, so that
 * order must be passed back in to decode it.
 */
#include "app/database_window/go_to_record.h"

#include "app/database_window/database_window_ids.h"
#include "database/index/sort_key_names.h"
#include "foundation/messages/messages.h"
#include "resources/strings_database_window.h"

namespace qx {

std::vector<std::string> GoToComboItems(unsigned order, const SortSpec& spec)
{
    const std::vector<std::string> names = LoadResourceLines(IDS_SORT_ORDER_NAMES);
    std::vector<std::string> items;
    for (int item = 0; item < kGoToExtraItem; ++item) {
        const auto choice = static_cast<size_t>(ComboItemToSortChoice(item));
        // A missing name still adds an empty item, since skipping it would shift the later item
        // numbers.
        items.push_back(choice < names.size() ? names[choice] : std::string());
    }
    if (order > kCustomSortChoice)
        items.push_back(FormatSortSpec(spec));
    return items;
}

int GoToItemOfOrder(unsigned order)
{
    return order > kCustomSortChoice ? kGoToExtraItem
                                     : SortChoiceToComboItem(static_cast<int>(order));
}

unsigned GoToOrderOfItem(int item, unsigned openedOrder)
{
    // Opened on order 9, item 8 gives back 9; the other items use the fixed mapping.
    if (item == kGoToExtraItem && openedOrder > kCustomSortChoice)
        return openedOrder;
    return static_cast<unsigned>(ComboItemToSortChoice(item));
}

std::string GoToLabel(const SortSpec& spec)
{
    // A spec without keys gives an empty name.
    const std::string name = spec.keyCount > 0 ? GetSortKeyName(spec.keys[0].keyCode, spec) : "";
    std::string label = LoadResourceString(IDS_GO_TO_LABEL);
    if (const size_t at = label.find("%s"); at != std::string::npos)
        label.replace(at, 2, name);
    return label;
}

} // namespace qx
