#include "foundation/rename_file_dialog_ui.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/document_dialogs.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"

namespace qx {

CRenameFileDlg::CRenameFileDlg(const std::filesystem::path& path, wxWindow* parent)
    : wxDialog(parent, kDialogId, "Rename"), m_path(path), m_fileName(path.filename().string())
{
    auto* grid = new wxFlexGridSizer(2, 5, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "File Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, kFileNameId, wxString::FromUTF8(m_fileName)), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, "Directory:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, kFolderId, wxString::FromUTF8(path.parent_path().string())), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, wxID_ANY, "&New Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_newName = new wxTextCtrl(this, kNewNameId, wxString::FromUTF8(m_fileName), wxDefaultPosition,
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
    Bind(wxEVT_BUTTON, &CRenameFileDlg::OnOk, this, wxID_OK);
    UpdateOk();
}

std::string CRenameFileDlg::GetNewName() const
{
    return m_newName->GetValue().utf8_string();
}

void CRenameFileDlg::SetNewName(const std::string& name)
{
    m_newName->SetValue(wxString::FromUTF8(name));
}

bool CRenameFileDlg::IsOkEnabled() const
{
    return m_ok->IsEnabled();
}

void CRenameFileDlg::UpdateOk()
{
    const std::string name = GetNewName();
    m_ok->Enable(!name.empty() && name != m_fileName);
}

bool CRenameFileDlg::TryAccept()
{
    const std::string name = GetNewName();
    switch (CheckNewFileName(m_path, name)) {
    case kMsgBadFileNameChars:
        tell(LoadResourceString(kMsgBadFileNameChars), MB_ICONERROR, kMsgBadFileNameChars);
        return false;
    case kMsgRenameTargetExists:
        tell(FormatString(LoadResourceString(kMsgRenameTargetExists), {m_path.string(), name}),
             MB_ICONERROR, kMsgRenameTargetExists);
        return false;
    default:
        return true;
    }
}

void CRenameFileDlg::OnOk(wxCommandEvent&)
{
    if (IsOkEnabled() && TryAccept())
        EndModal(wxID_OK);
}

void CRenameFileDlg::Install()
{
    SetRenameFileRunner([](const std::filesystem::path& path) -> std::optional<std::string> {
        CRenameFileDlg dialog(path, wxTheApp->GetTopWindow());
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.GetNewName();
    });
}

} // namespace qx
