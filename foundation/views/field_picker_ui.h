// The field picker: a list box of field lines ("(01) Author, Analytic" ...; the owner fills
// them, and line n - 1 stands for field n of a FieldSet), several selectable, in a pick list
// with its count line ("%d Field(s) Selected") and Select All and Select None. A field set
// shown opens the list on its first chosen line.
#pragma once

#include <functional>

#include <wx/gdicmn.h>

#include "foundation/field_set.h"
#include "foundation/views/pick_list_ui.h"

class wxListBox;

namespace qx {

class FieldPicker {
public:
    struct Look {
        int listId;
        wxSize listSize; // in dialog units
        const char* label;
    };

    // Makes the controls as children of `parent`; `changed` runs after every change of the
    // selection (the dialog enables OK by it).
    FieldPicker(wxWindow* parent, const Look& look, std::function<void()> changed = {});

    wxListBox* GetList() const { return m_list; }
    const PickList& GetPickList() const { return m_pick; }
    wxSizer* ListSizer() const { return m_pick.ListSizer(); }
    wxSizer* ButtonSizer() const { return m_pick.ButtonSizer(); }
    wxString GetCountText() const { return m_pick.GetCountText(); }

    void SetFields(const FieldSet& fields);
    FieldSet GetFields() const;
    bool HasSelection() const;
    void SelectAll(bool select);

private:
    void SelectLines(bool select);

    wxListBox* m_list;
    PickList m_pick;
};

} // namespace qx
