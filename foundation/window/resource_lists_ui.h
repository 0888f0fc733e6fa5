// Filling list and combo boxes from string-table entries that hold several lines.
#pragma once

class wxItemContainer;

namespace qx {

// Adds each line of the entry as an item, in order; an id without an entry adds one
// empty item.
void FillListBoxFromString(wxItemContainer& list, unsigned id);
// The same, but an id without an entry adds nothing.
void FillComboFromString(wxItemContainer& combo, unsigned id);
// Adds the entries first .. last, one item each (empty for an id without an entry);
// nothing when last < first.
void FillListBoxFromStringRange(wxItemContainer& list, unsigned first, unsigned last);

} // namespace qx
