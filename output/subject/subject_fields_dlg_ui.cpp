#include "output/subject/subject_fields_dlg_ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_definition.h"

namespace qx {
namespace {

constexpr const char* kCountFormat = "%d Field(s) Selected";
const wxSize kListSize(200, 130); // dialog units

} // namespace

CSubjectFieldsDlg::CSubjectFieldsDlg(SubjectFieldOptions& options, wxWindow* parent)
    : wxDialog(parent, kDialogId, "Subject Fields"), m_options(options)
{
    m_list = new wxListBox(this, kListId, wxDefaultPosition, ConvertDialogToPixels(kListSize), 0,
                           nullptr, wxLB_EXTENDED);
    FillFieldListBox(DefaultWorkformDefinition(), *m_list);
    m_list->Insert("Workforms", 0);
    m_count = new wxStaticText(this, kCountId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowCount(); });
    m_eachAuthor = new wxCheckBox(this, kEachAuthorId, "&List each author separately");
    // The long label is broken into lines by hand: a check box does not wrap its label.
    m_split = new wxCheckBox(this, kSplitId,
                             "&In other fields, list each entry that is separated by a slash,\n"
                             "carriage return, or line feed. (Keywords entries are always\n"
                             "listed separately.)");

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Selected Fields:"), 0, wxBOTTOM, 4);
    left->Add(m_list, 1, wxEXPAND);
    left->Add(m_count, 0, wxEXPAND | wxTOP, 4);
    left->Add(m_eachAuthor, 0, wxTOP, 8);
    left->Add(m_split, 0, wxTOP, 6);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_ok = new wxButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    buttons->Add(m_ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_HELP, "&Help"), 0, wxEXPAND | wxBOTTOM, 12);
    auto* all = new wxButton(this, kSelectAllId, "Select &All");
    auto* none = new wxButton(this, kSelectNoneId, "Select &None");
    buttons->Add(all, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(none, 0, wxEXPAND);
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAllFields(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAllFields(false); });

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    CentreOnParent();
}

wxString CSubjectFieldsDlg::GetCountText() const
{
    return m_count->GetLabel();
}

void CSubjectFieldsDlg::ShowCount()
{
    wxArrayInt selected;
    m_list->GetSelections(selected);
    m_count->SetLabel(wxString::Format(kCountFormat, static_cast<int>(selected.size())));
    m_ok->Enable(!selected.empty());
}

void CSubjectFieldsDlg::SelectAllFields(bool select)
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i), select);
    ShowCount();
}

bool CSubjectFieldsDlg::TransferDataToWindow()
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i),
                             m_options.fields.Contains(static_cast<int>(i) + 1));
    m_eachAuthor->SetValue(m_options.eachAuthorSeparately != 0);
    m_split->SetValue(m_options.splitOtherFields != 0);
    ShowCount();
    return true;
}

bool CSubjectFieldsDlg::TransferDataFromWindow()
{
    FieldSet chosen;
    for (unsigned i = 0; i < m_list->GetCount(); ++i) {
        if (m_list->IsSelected(static_cast<int>(i)))
            chosen.Set(static_cast<int>(i) + 1);
    }
    m_options.fields = chosen;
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
