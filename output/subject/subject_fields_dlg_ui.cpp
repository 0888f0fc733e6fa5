/*
 * Lets the user pick subject fields and the two ways of cutting them into terms. The caller's
 * options are copied into the controls when the dialog is shown and written back only on OK.
 */
#include "output/subject/subject_fields_dlg_ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_definition.h"

namespace qx {

// The picker's callback uses m_ok, which is set by the last line of the constructor, so no
// selection may be reported before that.
CSubjectFieldsDlg::CSubjectFieldsDlg(SubjectFieldOptions& options, wxWindow* parent)
    : wxDialog(parent, kDialogId, wxS("Subject Fields")), m_options(options),
      m_picker(this, {kListId, wxSize(200, 130), "&Selected Fields:"},
               [this] { m_ok->Enable(m_picker.HasSelection()); })
{
    FillFieldListBox(DefaultWorkformDefinition(), *m_picker.GetList());
    m_picker.GetList()->Insert(wxS("Workforms"), 0);
    m_eachAuthor = new wxCheckBox(this, kEachAuthorId, wxS("&List each author separately"));
    // The long label is broken into lines by hand: a check box does not wrap its label.
    m_split = new wxCheckBox(this, kSplitId,
                             wxS("&In other fields, list each entry that is separated by a "
                                 "slash,\n") "carriage return, or line feed. (Keywords entries are "
                                             "always\n"
                                             "listed separately.)");

    wxSizer* column = m_picker.ListSizer();
    column->Add(m_eachAuthor, 0, wxTOP, 8);
    column->Add(m_split, 0, wxTOP, 6);
    m_ok = LayOutPickDialog(*this, column, m_picker.GetPickList());
}

bool CSubjectFieldsDlg::TransferDataToWindow()
{
    m_eachAuthor->SetValue(m_options.eachAuthorSeparately != 0);
    m_split->SetValue(m_options.splitOtherFields != 0);
    m_picker.SetFields(m_options.fields);
    return true;
}

bool CSubjectFieldsDlg::TransferDataFromWindow()
{
    // The field set is replaced as a whole, so earlier fields that are no longer selected drop
    // out.
    m_options.fields = m_picker.GetFields();
    m_options.eachAuthorSeparately = m_eachAuthor->GetValue() ? 1 : 0;
    m_options.splitOtherFields = m_split->GetValue() ? 1 : 0;
    return true;
}

bool RunSubjectFieldsDialog(wxWindow* parent, SubjectFieldOptions& options)
{
    CSubjectFieldsDlg dialog(options, parent);
    return dialog.ShowModal() == wxID_OK;
}

} // namespace qx
