/*
 * Shows a document's file properties and hands an edited comment back. The function from Runner
 * builds the sheet over the top window, the sheet builds its one page from the properties, and
 * only OK copies the page's comment into them. The page turns stored text into wx text on the way
 * in and back again on the way out.
 */
#include "foundation/file_properties_ui.h"

#include <wx/app.h>

#include <algorithm>
#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/file_based_document.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/strings_documents.h"

namespace qx {

CFilePropertiesGeneralPage::CFilePropertiesGeneralPage(wxWindow* parent,
                                                       const FileProperties& properties)
    : wxPanel(parent, CFilePropertiesGeneralPage::kDialogId)
{
    auto* grid = new wxFlexGridSizer(2, 5, 8);
    // Rows and columns count from 0: the value column takes spare width, the comment row spare
    // height.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(2);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("File Name:")));
    grid->Add(new wxStaticText(this, kFileNameId, FileNameToWx(properties.fileName)));
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("Directory:")));
    grid->Add(new wxStaticText(this, kFolderId, FileNameToWx(properties.folder)));
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("&Comments:")));
    m_comment = new wxTextCtrl(this, kCommentId, StoredToWx(properties.comment), wxDefaultPosition,
                               wxSize(300, 80), wxTE_MULTILINE);
    // GTK offers no length limit for multi-line edits: cut what goes beyond.
    m_comment->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // ChangeValue sends no text event, so the cut does not run this handler again. The end of
        // the text is dropped, wherever the typing was, and the caret is kept inside: with a limit
        // of 255, a caret at 300 goes to 255.
        if (m_comment->GetValue().length() > FileProperties::kMaxComment) {
            const long caret = m_comment->GetInsertionPoint();
            m_comment->ChangeValue(m_comment->GetValue().Left(FileProperties::kMaxComment));
            m_comment->SetInsertionPoint(std::min<long>(caret, FileProperties::kMaxComment));
        }
    });
    m_comment->SetEditable(!properties.readOnly);
    grid->Add(m_comment, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    SetSizer(top);
}

std::string CFilePropertiesGeneralPage::GetComment() const
{
    return WxToStored(m_comment->GetValue());
}

void CFilePropertiesGeneralPage::SetComment(const std::string& comment)
{
    // SetValue, unlike ChangeValue, sends the text event, so a comment set from code is cut to the
    // limit too.
    m_comment->SetValue(StoredToWx(comment));
}

bool CFilePropertiesGeneralPage::IsCommentEditable() const
{
    return m_comment->IsEditable();
}

CFilePropertiesSheet::CFilePropertiesSheet(wxWindow* parent, const FileProperties& properties)
{
    Create(parent, wxID_ANY, ResourceStringToWx(IDS_FILE_PROPERTIES_TITLE));
    // Create has to come first: it makes the book control that is the page's parent.
    m_general = new CFilePropertiesGeneralPage(GetBookCtrl(), properties);
    GetBookCtrl()->AddPage(m_general, wxS("General"));
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog();
}

FilePropertiesRunner CFilePropertiesSheet::Runner()
{
    return [](FileProperties& properties) {
        CFilePropertiesSheet sheet(wxTheApp->GetTopWindow(), properties);
        if (sheet.ShowModal() != wxID_OK)
            return false;
        properties.comment = sheet.GetGeneralPage()->GetComment();
        return true;
    };
}

} // namespace qx
