// CSelectedFieldsDlg: "Selected Fields", the dialog in which the user picks fields: one line
// per field ("(01) Author, Analytic" ...), several selectable, with the count of selected
// fields under the list and Select All / Select None. OK writes the selection into the caller's
// FieldSet (line n - 1 is field n); Cancel leaves it untouched. The workform document's Set
// Fields, the delimited export options and the bibliography's Fields page run it.
#pragma once

#include <wx/dialog.h>

#include "foundation/field_set.h"

class wxListBox;
class wxStaticText;

namespace qx {

class CSelectedFieldsDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3087;
    static constexpr int kListId = 2110;
    static constexpr int kCountId = 2257;
    static constexpr int kSelectAllId = 33918 - 32768; // window ids stay below 32767
    static constexpr int kSelectNoneId = 33924 - 32768;

    // `fields` is the caller's and outlives the dialog.
    CSelectedFieldsDlg(FieldSet& fields, wxWindow* parent);

    wxListBox* GetList() const { return m_list; }
    // The count line as shown.
    wxString GetCountText() const;
    void SelectAllFields(bool select);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    void ShowCount();

    FieldSet& m_fields;
    wxListBox* m_list = nullptr;
    wxStaticText* m_count = nullptr;
};

} // namespace qx
