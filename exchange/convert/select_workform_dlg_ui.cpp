/*
 * Asks for a workform by name in a modal dialog and hands the answer to the style reader as a
 * chooser function. SelectWorkformWindow builds a new dialog for each question and keeps only the
 * parent pointer, so the parent must outlive the returned function.
 */
#include "exchange/convert/select_workform_dlg_ui.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_list.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

CSelectWorkformDlg::CSelectWorkformDlg(wxWindow* parent, const WorkformListBase& workforms)
    : wxDialog(parent, kDialogId, wxS("Select Workform"))
{
    const int gap = FromDIP(12);
    m_combo = new wxComboBox(this, kComboId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                             nullptr, wxCB_READONLY);
    FillWorkformComboBox(workforms, *m_combo);
    // Selecting in an empty combo box is invalid, so an empty list leaves the choice blank.
    if (m_combo->GetCount() > 0)
        m_combo->SetSelection(0);
    m_combo->SetMinSize(wxSize(FromDIP(240), -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC, wxS("&Select a Workform for this Style:")), 0,
             wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(m_combo, 0, wxEXPAND | wxALL, gap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0,
             wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(top);
    CentreOnParent();
}

std::string CSelectWorkformDlg::GetChosenName() const
{
    // The box is read-only, so this is the text of an entry, or empty when nothing is selected.
    return WxToStored(m_combo->GetValue());
}

EarlierStyleWorkformChooser SelectWorkformWindow(wxWindow* parent)
{
    return [parent](const std::string&) -> std::optional<std::string> {
        CSelectWorkformDlg dialog(parent, TheWorkformList());
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        // The name is copied out before the dialog is destroyed. The missing name is not shown to
        // the user.
        return dialog.GetChosenName();
    };
}

} // namespace qx
