// The "Subject Fields" dialog: the fields whose terms head a subject bibliography ("Workforms"
// for the record's workform name, then the 45 fields under their "<Default>" labels), several
// selectable, and the two ways of cutting fields into terms. OK is enabled only while at least
// one line is selected; it writes the selection and the two choices into the caller's options.
#pragma once

#include <wx/dialog.h>

#include "foundation/views/field_picker_ui.h"
#include "output/subject/subject_index.h"

class wxButton;
class wxCheckBox;

namespace qx {

class CSubjectFieldsDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3148;
    static constexpr int kListId = 2110;
    static constexpr int kEachAuthorId = 2157;
    static constexpr int kSplitId = 2188;

    // `options` is the caller's and outlives the dialog; line n stands for subject bit n + 1.
    CSubjectFieldsDlg(SubjectFieldOptions& options, wxWindow* parent);

    wxListBox* GetList() const { return m_picker.GetList(); }
    wxCheckBox* GetEachAuthorBox() const { return m_eachAuthor; }
    wxCheckBox* GetSplitBox() const { return m_split; }
    wxString GetCountText() const { return m_picker.GetCountText(); }
    void SelectAllFields(bool select) { m_picker.SelectAll(select); }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    SubjectFieldOptions& m_options;
    FieldPicker m_picker;
    wxCheckBox* m_eachAuthor = nullptr;
    wxCheckBox* m_split = nullptr;
    wxButton* m_ok = nullptr;
};

// Runs the dialog over `options`; false (options untouched) for Cancel.
bool RunSubjectFieldsDialog(wxWindow* parent, SubjectFieldOptions& options);

} // namespace qx
