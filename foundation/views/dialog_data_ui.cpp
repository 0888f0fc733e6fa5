#include "foundation/views/dialog_data_ui.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "foundation/views/escaped_text.h"

namespace qx {
namespace {

// Stored text is Windows-1252 bytes.
const wxCSConv& StoredTextConv()
{
    static const wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

wxString ToControlText(const std::string& text)
{
    return wxString(text.data(), StoredTextConv(), text.size());
}

// A character the code page lacks becomes "?" rather than emptying the whole text.
std::string FromControlText(const wxString& text)
{
    if (const wxScopedCharBuffer bytes = text.mb_str(StoredTextConv());
        bytes.length() || text.empty())
        return std::string(bytes.data(), bytes.length());
    std::string out;
    for (wxUniChar c : text) {
        const wxScopedCharBuffer one = wxString(c).mb_str(StoredTextConv());
        out += one.length() == 1 ? one.data()[0] : '?';
    }
    return out;
}

} // namespace

void DDX_EscapedText(wxWindow* dialog, bool saveAndValidate, int controlId, std::string& text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(controlId));
    if (!edit)
        return;
    if (saveAndValidate)
        text = UnescapeControlCharacters(FromControlText(edit->GetValue()));
    else
        edit->ChangeValue(ToControlText(EscapeControlCharacters(text)));
}

void DDX_ListBoxStrings(wxWindow* dialog, bool saveAndValidate, int controlId,
                        std::vector<std::string>& items)
{
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(controlId));
    if (!list)
        return;
    if (saveAndValidate) {
        items.clear();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(FromControlText(list->GetString(i)));
    } else {
        list->Clear();
        for (const std::string& item : items)
            list->Append(ToControlText(item));
    }
}

} // namespace qx
