/*
 * Lets the user map a workform letter to a workform of the list and gives the import that
 * workform's id. The dialog works with names, and the hook looks up the id after OK. The hook
 * keeps the parent pointer, which must outlive it.
 */
#include "exchange/delimited/choose_workform_dlg_ui.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/workform_list.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

CChooseWorkformDlg::CChooseWorkformDlg(wxWindow* parent, char letter, const WorkformList& workforms)
    : wxDialog(parent, kDialogId, wxS("Choose Workform")), m_workforms(workforms)
{
    const int gap = FromDIP(12);
    const wxString prompt =
        wxString::Format(wxS("Map user-defined workform letter %c to:"), letter);
    m_choice = new wxChoice(this, 2357);
    // Entries are added in list order to an unsorted control, so a position in the control is also
    // a position in the list.
    for (int i = 0; i < workforms.GetCount(); ++i)
        m_choice->Append(StoredToWx(workforms.GetNameAt(i)));
    if (m_choice->GetCount() > 0)
        m_choice->SetSelection(0);
    m_choice->SetMinSize(wxSize(FromDIP(240), -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 2210, prompt), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(m_choice, 0, wxEXPAND | wxALL, gap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             gap);
    SetSizerAndFit(top);
    CentreOnParent();
}

std::string CChooseWorkformDlg::GetChosenName() const
{
    const int index = m_choice->GetSelection();
    // The name is read from the list rather than from the control, which avoids converting it back
    // to stored text.
    return index == wxNOT_FOUND ? std::string() : m_workforms.GetNameAt(index);
}

DelimitedImportHooks DelimitedImportWindows(wxWindow* parent)
{
    DelimitedImportHooks hooks;
    hooks.chooseWorkform = [parent](char letter) -> std::optional<int16_t> {
        const WorkformList& workforms = TheWorkformList();
        CChooseWorkformDlg dialog(parent, letter, workforms);
        // An empty name counts as Cancel, so the lookup below gets only a name taken from the
        // list.
        if (dialog.ShowModal() != wxID_OK || dialog.GetChosenName().empty())
            return std::nullopt;
        return workforms.FindByName(dialog.GetChosenName())->GetId();
    };
    return hooks;
}

} // namespace qx
