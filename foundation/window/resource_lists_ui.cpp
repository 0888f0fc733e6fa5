/*
 * Appends string-table texts to list controls, keeping the items already there.
 */
#include "foundation/window/resource_lists_ui.h"

#include <wx/ctrlsub.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/string_table.h"

namespace qx {

void FillListBoxFromString(wxItemContainer& list, unsigned id)
{
    for (const std::string& line : LoadResourceLines(id))
        list.Append(StringTableToWx(line));
}

void FillComboFromString(wxItemContainer& combo, unsigned id)
{
    // Without this check a missing entry would add an empty item.
    if (!FindResourceString(id))
        return;
    FillListBoxFromString(combo, id);
}

void FillListBoxFromStringRange(wxItemContainer& list, unsigned first, unsigned last)
{
    for (unsigned id = first; id <= last && first <= last; ++id) {
        list.Append(ResourceStringToWx(id));
        // Leaves before the increment: if last is the largest unsigned value, ++id would wrap to 0
        // and the loop would never end.
        if (id == last)
            break;
    }
}

} // namespace qx
