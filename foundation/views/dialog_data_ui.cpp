/*
 * Copies values between a dialog's controls and the caller's variables, in the direction
 * saveAndValidate gives. A control that is missing or of another class fails the cast, and the
 * variable is then left untouched.
 */
#include "foundation/views/dialog_data_ui.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "foundation/text/text_edge_ui.h"
#include "foundation/views/escaped_text.h"

namespace qx {

void DDX_EscapedText(wxWindow* dialog, bool saveAndValidate, int controlId, std::string& text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(controlId));
    if (!edit)
        return;
    // ChangeValue, unlike SetValue, sends no text event, so loading the field does not run
    // handlers meant for typing.
    if (saveAndValidate)
        text = UnescapeControlCharacters(WxToStored(edit->GetValue()));
    else
        edit->ChangeValue(StoredToWx(EscapeControlCharacters(text)));
}

void DDX_ListBoxStrings(wxWindow* dialog, bool saveAndValidate, int controlId,
                        std::vector<std::string>& items)
{
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(controlId));
    if (!list)
        return;
    if (saveAndValidate) {
        // Saving replaces the earlier contents, so an empty list box gives an empty vector.
        items.clear();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(WxToStored(list->GetString(i)));
    } else {
        list->Clear();
        for (const std::string& item : items)
            list->Append(StoredToWx(item));
    }
}

} // namespace qx
