// Printing of the editor's text: a printout that lays the text out page by page with the
// widget's own formatting, inside the control's margins on the chosen paper (letter when the
// printer gives no size), and the Page Setup dialog, whose margins are thousandths of an inch.
//
// The printer settings (paper, printer) are the program's: every editor prints with them, and
// Page Setup changes them for all.
#pragma once

#include <vector>

#include <wx/dialog.h>
#include <wx/print.h>

#include "foundation/editor/edit_page_layout.h"

class wxChoice;
class wxTextCtrl;

namespace qx {

class CKxEditCtrl;

class CKxEditPrintout : public wxPrintout {
public:
    // The control must outlive the printout.
    explicit CKxEditPrintout(CKxEditCtrl& ctrl, const wxString& title = wxS("Quillex"));

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    int GetMaxPage() const { return m_pages.GetMaxPage(); }

private:
    // Maps the device for the widget's fonts and answers the page and text rectangles.
    bool MapPage(wxRect& page, wxRect& text);
    int FormatPage(bool draw, int first);

    CKxEditCtrl& m_ctrl;
    KxPageStarts m_pages;
    bool m_begun = false;
    double m_scaleX = 1;
    double m_scaleY = 1;
};

// The control's text laid out on the program's paper and drawn at `dpi` into one bitmap per
// page, as the preview draws them.
std::vector<wxBitmap> RenderEditorPages(CKxEditCtrl& ctrl, int dpi);

// "Page Setup": paper and the four margins in thousandths of an inch.
class CKxPageSetupDialog : public wxDialog {
public:
    CKxPageSetupDialog(wxWindow* parent, const KxPageMargins& margins, wxPaperSize paper);

    // After OK: the margins in twips, each rounded to tens of thousandths first.
    KxPageMargins GetMargins() const;
    wxPaperSize GetPaper() const;
    wxTextCtrl* GetMarginBox(int index) const { return m_boxes[index]; }
    wxChoice* GetPaperChoice() const { return m_paper; }

    bool TransferDataFromWindow() override;

private:
    wxChoice* m_paper = nullptr;
    wxTextCtrl* m_boxes[4] = {};
};

// Runs Page Setup over the margins and the program's paper; true after OK (margins updated).
bool RunEditPageSetup(wxWindow* parent, KxPageMargins& margins);

} // namespace qx
