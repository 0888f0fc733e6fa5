// CPaigeView: a document view whose window is a styled-text control (the preview pane and the
// text view of imported web pages derive from it). Besides the control's edit commands it
// answers Find and Replace with one modeless find dialog shared by all such views.
//
// Print (ID_FILE_PRINT) prints the text and Print Preview (ID_FILE_PRINT_PREVIEW) shows its pages,
// laid out on the printer's pages by the toolkit's styled-text printing; both take a copy of the
// text, so the view may change or close while a preview is open.
//
// Find and replace texts take "^t", "^l" and "^p" for tab, line break and paragraph end.
// Replace changes the selection only when it is a match (otherwise it finds the next one);
// Replace All runs under the progress dialog, can be stopped (what is done stays), resumes
// after each inserted text and is one undo step. An empty find text does nothing.
#pragma once

#include <wx/fdrepdlg.h>

#include <string>

#include "foundation/styled_text/paige_edit_ui.h"
#include "platform/docview/view.h"

namespace qx {

class CFrame;

class CPaigeView : public CPaigeEdit, public CView {
public:
    static constexpr int kFindMargin = 32;

    explicit CPaigeView(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CPaigeView() override;

    // A view factory for templates (its parent is the frame's window).
    static CView* Create(CFrame& frame, CDocument& doc);

    // Opens the find dialog (Find) or the replace dialog (Replace) owned by this view: an open
    // dialog of the same kind comes to the front, one of the other kind is closed first.
    void OpenFindDialog(bool findOnly);
    // The dialog open for all views, or null.
    static wxFindReplaceDialog* GetFindDialog();

    // The dialog's requests, also called directly. Texts are as typed (escapes not expanded).
    // FindText beeps and answers false when there is no match.
    bool FindText(const wxString& find, bool down, bool matchCase);
    void ReplaceText(const wxString& find, const wxString& replace, bool down, bool matchCase);
    // Answers the number of replacements.
    int ReplaceAllText(const wxString& find, const wxString& replace, bool matchCase);

    // The print dialog, then the pages to the printer; false when cancelled or failed.
    bool PrintText();
    // A preview window of the pages (the top-level window's child); null when there is
    // nothing to show or the printer's pages could not be laid out.
    wxWindow* PreviewText();
    // The title on the pages and the windows: the document's, else "Preview".
    wxString GetPrintTitle() const;

private:
    void OnFindEvent(wxFindDialogEvent& event);
    void ShowSelection();
};

} // namespace qx
