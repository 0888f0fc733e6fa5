// Dialog data exchange of a predefined-sort choice (the database's sort indexes 0-7) with a
// combo box or choice control that lists them in the order 1, 2, 3, 4, 5, 6, 0, 7.
#pragma once

class wxWindow;

namespace qx {

// Loading selects the item of choice; saving reads the selection back (no selection or an
// item outside 0-7 gives choice 1). The control of controlId in dialog must hold items.
void DDX_SortOrderCombo(wxWindow* dialog, bool saveAndValidate, int controlId, int& choice);

} // namespace qx
