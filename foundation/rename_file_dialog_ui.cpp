/*
 * Builds the Rename dialog, keeps its OK button in step with the typed name and runs it for a
 * caller. Every text change decides again whether OK is enabled; pressing it runs the full check,
 * and the dialog closes with OK only if the name passes. The file is not renamed here: the runner
 * hands back the accepted name, or no value when the dialog was left in another way.
 */
#include "foundation/rename_file_dialog_ui.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/document_dialogs.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/strings_documents.h"

namespace qx {

CRenameFileDlg::CRenameFileDlg(const std::filesystem::path& path, wxWindow* parent)
    : wxDialog(parent, kDialogId, wxS("Rename")), m_path(path), m_fileName(path.filename().string())
{
    // Controls are created with the dialog as parent and sizers are handed over to it, so
    // wxWidgets destroys them with the dialog and nothing here is deleted by hand.
    auto* grid = new wxFlexGridSizer(2, 5, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("File Name:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, kFileNameId, FileNameToWx(m_fileName)), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("Directory:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, kFolderId, FileNameToWx(path.parent_path())), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("&New Name:")), 0, wxALIGN_CENTER_VERTICAL);
    m_newName = new wxTextCtrl(this, kNewNameId, FileNameToWx(m_fileName), wxDefaultPosition,
                               wxSize(260, -1));
    m_newName->SetMaxLength(kMaxNewFileName);
    grid->Add(m_newName, 1, wxEXPAND);

    auto* buttons = new wxStdDialogButtonSizer;
    m_ok = new wxButton(this, wxID_OK);
    m_ok->SetDefault();
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();

    m_newName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    // This handler takes the place of the dialog's own closing on OK; as OnOk does not skip the
    // event, a refused name leaves the dialog open.
    Bind(wxEVT_BUTTON, &CRenameFileDlg::OnOk, this, wxID_OK);
    // The field was filled before the handler was bound, so the first state is set here: the name
    // still equals the old one and OK starts disabled.
    UpdateOk();
}

std::string CRenameFileDlg::GetNewName() const
{
    return WxToFileName(m_newName->GetValue()).native();
}

void CRenameFileDlg::SetNewName(const std::string& name)
{
    // SetValue sends a text event, so OK is updated as if the user had typed the name.
    m_newName->SetValue(FileNameToWx(name));
}

bool CRenameFileDlg::IsOkEnabled() const
{
    return m_ok->IsEnabled();
}

void CRenameFileDlg::UpdateOk()
{
    const std::string name = GetNewName();
    // The comparison is exact, so a change of case alone, "report.txt" to "Report.txt", enables
    // OK.
    m_ok->Enable(!name.empty() && name != m_fileName);
}

bool CRenameFileDlg::TryAccept()
{
    const std::string name = GetNewName();
    // The check answers with the string id of the refusal; any result other than these two cases
    // is taken as acceptance.
    switch (CheckNewFileName(m_path, name)) {
    case IDS_BAD_FILE_NAME_CHARS:
        MessageBoxById(IDS_BAD_FILE_NAME_CHARS, MB_OK | MB_ICONERROR);
        return false;
    case IDS_RENAME_TARGET_EXISTS:
        MessageBoxById(IDS_RENAME_TARGET_EXISTS, {FileNameArg(m_path), FileNameArg(name)},
                       MB_OK | MB_ICONERROR);
        return false;
    default:
        return true;
    }
}

void CRenameFileDlg::OnOk(wxCommandEvent&)
{
    // The enabled state is tested first, so an OK event that comes while the button is disabled
    // neither shows a message nor closes the dialog.
    if (IsOkEnabled() && TryAccept())
        EndModal(wxID_OK);
}

RenameFileRunner CRenameFileDlg::Runner()
{
    // The dialog lives on the stack of this call; the name is returned as a string of its own and
    // outlasts it. The application object must exist by then.
    return [](const std::filesystem::path& path) -> std::optional<std::string> {
        CRenameFileDlg dialog(path, wxTheApp->GetTopWindow());
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.GetNewName();
    };
}

} // namespace qx
