// The File Properties sheet of file-based documents ("File Properties", no Apply button) with
// its one page, CFilePropertiesGeneralPage (dialog 3150 "General"): the file's name and folder
// and an editable comment of at most 255 characters (read-only for a read-only document).
#pragma once

#include <wx/panel.h>
#include <wx/propdlg.h>

#include "foundation/document_dialogs.h"

class wxTextCtrl;

namespace qx {

class CFilePropertiesGeneralPage : public wxPanel {
public:
    static constexpr int kDialogId = 3150;
    static constexpr int kCommentId = 2264;
    static constexpr int kFolderId = 2265;
    static constexpr int kFileNameId = 2266;

    CFilePropertiesGeneralPage(wxWindow* parent, const FileProperties& properties);
    // The comment as edited, in the stored 8-bit form (Windows-1252; '?' for what it lacks).
    std::string GetComment() const;
    void SetComment(const std::string& comment);
    bool IsCommentEditable() const;

private:
    wxTextCtrl* m_comment;
};

class CFilePropertiesSheet : public wxPropertySheetDialog {
public:
    CFilePropertiesSheet(wxWindow* parent, const FileProperties& properties);
    CFilePropertiesGeneralPage* GetGeneralPage() const { return m_general; }

    // The document bases' File Properties (foundation_services.h): the sheet over the
    // program's top window.
    static FilePropertiesRunner Runner();

private:
    CFilePropertiesGeneralPage* m_general;
};

} // namespace qx
