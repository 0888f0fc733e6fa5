// CSelectedFieldsDlg: "Selected Fields", the dialog in which the user picks fields: one line
// per field ("(01) Author, Analytic" ...), several selectable, with the count of selected
// fields under the list and Select All / Select None. OK writes the selection into the caller's
// FieldSet (line n - 1 is field n); Cancel leaves it untouched. The workform document's Set
// Fields, the delimited export options and the bibliography's Fields page run it.
#pragma once

#include <wx/dialog.h>

#include "foundation/field_set.h"
#include "foundation/views/field_picker_ui.h"

namespace qx {

class CSelectedFieldsDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3087;
    static constexpr int kListId = 2110;

    // `fields` is the caller's and outlives the dialog.
    CSelectedFieldsDlg(FieldSet& fields, wxWindow* parent);

    wxListBox* GetList() const { return m_picker.GetList(); }
    // The count line as shown.
    wxString GetCountText() const { return m_picker.GetCountText(); }
    void SelectAllFields(bool select) { m_picker.SelectAll(select); }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    FieldSet& m_fields;
    FieldPicker m_picker;
};

} // namespace qx
