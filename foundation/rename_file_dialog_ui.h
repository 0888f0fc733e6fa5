// CRenameFileDlg: the Rename dialog (3089) of file-based documents. It shows the file's name and
// folder and asks for a new name; OK is offered only for a non-empty name that differs from the
// old one, and is refused (with IDS_BAD_FILE_NAME_CHARS or IDS_RENAME_TARGET_EXISTS, the dialog
// staying open) for a name with a character that file names cannot hold or one that names an
// existing file.
#pragma once

#include <wx/dialog.h>

#include <filesystem>
#include <string>

#include "foundation/document_dialogs.h"
#include "resources/strings_documents.h"

class wxButton;
class wxTextCtrl;

namespace qx {

class CRenameFileDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3089;
    static constexpr int kFileNameId = 2248;
    static constexpr int kFolderId = 2246;
    static constexpr int kNewNameId = 2247;

    CRenameFileDlg(const std::filesystem::path& path, wxWindow* parent);

    std::string GetNewName() const;
    void SetNewName(const std::string& name);
    bool IsOkEnabled() const;
    // The checks of OK: false (after the message) when the new name is refused.
    bool TryAccept();

    // The Rename dialog of the document bases (foundation_services.h), over the program's top
    // window.
    static RenameFileRunner Runner();

private:
    void UpdateOk();
    void OnOk(wxCommandEvent& event);

    std::filesystem::path m_path;
    std::string m_fileName;
    wxTextCtrl* m_newName;
    wxButton* m_ok;
};

} // namespace qx
