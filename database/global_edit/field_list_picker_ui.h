// The field list of the Global Edit and Global Find/Replace dialogs: the 45 lines of the
// default workform ("(01) Author, Analytic" ...), several selectable, the count of selected
// fields under it ("%d Field(s) Selected") and the Select All and Select None buttons beside
// the dialog's OK and Cancel. Item n - 1 stands for field n.
#pragma once

#include <functional>

#include "foundation/field_set.h"

class wxButton;
class wxListBox;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace qx {

class FieldListPicker {
public:
    static constexpr int kListId = 2218;
    static constexpr int kCountId = 2257;
    static constexpr int kSelectAllId = 33918 - 32768; // window ids stay below 32767
    static constexpr int kSelectNoneId = 33924 - 32768;

    // Makes the controls as children of `dialog`; `changed` runs after every change of the
    // selection (the dialog enables OK by it).
    FieldListPicker(wxWindow* dialog, std::function<void()> changed);

    // The list with its label and count line, for the dialog's main column.
    wxSizer* ListSizer() const { return m_listSizer; }
    // Select All and Select None, for the button column.
    wxSizer* ButtonSizer() const { return m_buttonSizer; }
    wxListBox* GetList() const { return m_list; }
    wxStaticText* GetCount() const { return m_count; }

    void SetFields(const FieldSet& fields);
    FieldSet GetFields() const;
    bool HasSelection() const;
    void SelectAll(bool select);

private:
    void ShowCount();
    void Changed();

    std::function<void()> m_changed;
    wxListBox* m_list;
    wxStaticText* m_count;
    wxSizer* m_listSizer;
    wxSizer* m_buttonSizer;
};

} // namespace qx
