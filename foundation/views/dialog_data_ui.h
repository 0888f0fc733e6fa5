// Dialog data exchange of an edit control holding escaped text and of a list box's items.
// The controls are found by id among the dialog's descendants; a missing control changes nothing.
#pragma once

#include <string>
#include <vector>

class wxWindow;

namespace qx {

// Saving: the control's text with "^t", "^l" and "^p" turned into tab, line feed and carriage
// return becomes `text`. Loading: the control shows an escaped copy of `text`; `text` itself is
// left as it is, so a cancelled dialog hands back the value it was given.
void DDX_EscapedText(wxWindow* dialog, bool saveAndValidate, int controlId, std::string& text);

// Saving: `items` becomes the list box's item texts in list order. Loading: the list box is
// emptied and gets the elements in order (a sorted list box sorts them).
void DDX_ListBoxStrings(wxWindow* dialog, bool saveAndValidate, int controlId,
                        std::vector<std::string>& items);

} // namespace qx
