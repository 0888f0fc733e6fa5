// A list of which the user picks several lines, as the field and term pickers show it: the
// list's label over it, the count of picked lines under it (the count format with the number,
// "%d Field(s) Selected"), and Select All and Select None for the dialog's button column. The
// list and its selection stay the owner's: the block counts and selects through the calls it
// is given.
#pragma once

#include <functional>

#include <wx/string.h>

class wxButton;
class wxDialog;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace qx {

class PickList {
public:
    static constexpr int kCountId = 2257;
    static constexpr int kSelectAllId = 33918 - 32768; // window ids stay below 32767
    static constexpr int kSelectNoneId = 33924 - 32768;

    struct Calls {
        std::function<int()> count;          // how many lines are picked
        std::function<void(bool)> selectAll; // picks every line, or none
        std::function<void()> changed;       // after the count is shown again (may be empty)
    };

    // Makes the label, the count line and the two buttons as children of `parent`, around
    // `list` (a child of `parent`); `countFormat` takes one int.
    PickList(wxWindow* parent, wxWindow* list, const wxString& label, const char* countFormat,
             Calls calls);
    PickList(const PickList&) = delete;
    PickList& operator=(const PickList&) = delete;

    // The label, the list and the count line, for the dialog's main column.
    wxSizer* ListSizer() const { return m_listSizer; }
    // Select All and Select None, for the button column.
    wxSizer* ButtonSizer() const { return m_buttonSizer; }
    wxString GetCountText() const;

    // Shows the count again, then tells the owner: after every change of the selection.
    void Changed();

private:
    void PickAll(bool select);

    const char* m_countFormat;
    Calls m_calls;
    wxStaticText* m_count;
    wxSizer* m_listSizer;
    wxSizer* m_buttonSizer;
};

// Lays `dialog` out as a picking dialog and centres it: `column` (the pick list's sizer with
// whatever the dialog puts under it) on the left; OK (the default button), Cancel and Help,
// then the pick list's buttons, on the right. Answers the OK button.
wxButton* LayOutPickDialog(wxDialog& dialog, wxSizer* column, const PickList& pick);

} // namespace qx
