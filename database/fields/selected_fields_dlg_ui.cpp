#include "database/fields/selected_fields_dlg_ui.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_definition.h"

namespace qx {
namespace {

constexpr const char* kCountFormat = "%d Field(s) Selected";
// The list's size in dialog units.
const wxSize kListSize(200, 130);

} // namespace

CSelectedFieldsDlg::CSelectedFieldsDlg(FieldSet& fields, wxWindow* parent)
    : wxDialog(parent, kDialogId, "Selected Fields"), m_fields(fields)
{
    m_list = new wxListBox(this, kListId, wxDefaultPosition, ConvertDialogToPixels(kListSize), 0,
                           nullptr, wxLB_EXTENDED);
    FillFieldListBox(DefaultWorkformDefinition(), *m_list);
    m_count = new wxStaticText(this, kCountId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowCount(); });

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Selected Fields:"), 0, wxBOTTOM, 4);
    left->Add(m_list, 1, wxEXPAND);
    left->Add(m_count, 0, wxEXPAND | wxTOP, 4);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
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

wxString CSelectedFieldsDlg::GetCountText() const
{
    return m_count->GetLabel();
}

void CSelectedFieldsDlg::ShowCount()
{
    wxArrayInt selected;
    m_list->GetSelections(selected);
    m_count->SetLabel(wxString::Format(kCountFormat, static_cast<int>(selected.size())));
}

void CSelectedFieldsDlg::SelectAllFields(bool select)
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i), select);
    ShowCount();
}

bool CSelectedFieldsDlg::TransferDataToWindow()
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i), m_fields.Contains(static_cast<int>(i) + 1));
    ShowCount();
    return true;
}

bool CSelectedFieldsDlg::TransferDataFromWindow()
{
    FieldSet chosen;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        if (m_list->IsSelected(static_cast<int>(i)))
            chosen.Set(static_cast<int>(i) + 1);
    m_fields = chosen;
    return true;
}

} // namespace qx
