/*
 * Prints, previews and renders the editor's text page by page, and runs the dialog that sets its
 * margins and paper. Measuring and drawing share one path: FormatPage maps the device, hands the
 * text rectangle to the control's formatting and restores the device's scale, while the page
 * starts live in m_pages. Measuring has to come before drawing, because a page can be drawn only
 * once its first character is known; HasPage does that on demand. The paper comes from the
 * program's print data, the margins from the control.
 */
#include "foundation/editor/edit_printout_ui.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/print_setup_ui.h"

namespace qx {

namespace {

constexpr int kTwipsPerInch = 1440;
// The resolution the toolkit's printing reports for the page the preview draws.
constexpr int kPreviewPrinterDpi = 600;

// Papers Page Setup offers.
constexpr struct {
    // The order is also the order of the dialog's paper choice, whose selection index is used
    // directly as an index into this table.
    wxPaperSize id;
    const char* name;
} kPapers[] = {
    {wxPAPER_LETTER, "Letter"}, {wxPAPER_LEGAL, "Legal"}, {wxPAPER_A4, "A4"},
    {wxPAPER_A5, "A5"},         {wxPAPER_B5, "B5"},       {wxPAPER_EXECUTIVE, "Executive"},
};

int ScaleTwips(int twips, int perInch)
{
    // For example, a 720 twip margin at 96 units per inch is 48 units.
    return static_cast<int>(static_cast<long long>(twips) * perInch / kTwipsPerInch);
}

// Units per inch in which the device draws a font at its size (its own pixels).
int FontUnitsPerInch(wxDC& dc)
{
    return dc.GetPPI().y > 0 ? dc.GetPPI().y : 96;
}

} // namespace

CKxEditPrintout::CKxEditPrintout(CKxEditCtrl& ctrl, const wxString& title)
    : wxPrintout(title), m_ctrl(ctrl)
{
}

// Sets the device scale from the base scale in m_scaleX and m_scaleY, then computes both
// rectangles in the resulting logical units. FormatPage must have stored the base scale before
// this runs.
bool CKxEditPrintout::MapPage(wxRect& page, wxRect& text)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    // Logical units become 1/units inch of paper, so the widget's fonts print at their size on
    // the printer and in the preview alike.
    const int units = FontUnitsPerInch(*dc);
    int ppiX = 0;
    int ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    if (ppiX <= 0 || ppiY <= 0)
        ppiX = ppiY = units;
    // The preview draws the printer's page into a smaller bitmap: its device pixels per inch
    // are the printer's times the bitmap's share of the page (1 when printing).
    int pageX = 0;
    int pageY = 0;
    GetPageSizePixels(&pageX, &pageY);
    wxCoord deviceX = 0;
    wxCoord deviceY = 0;
    dc->GetSize(&deviceX, &deviceY);
    const double fitX = pageX > 0 && deviceX > 0 ? static_cast<double>(deviceX) / pageX : 1.0;
    const double fitY = pageY > 0 && deviceY > 0 ? static_cast<double>(deviceY) / pageY : 1.0;
    // With a 600 dpi printer page 5100 pixels wide, a bitmap 816 pixels wide, 96 units and a base
    // scale of 1, this gives 600 * 0.16 / 96 = 1: one logical unit per bitmap pixel.
    dc->SetUserScale(m_scaleX * ppiX * fitX / units, m_scaleY * ppiY * fitY / units);
    int widthMM = 0;
    int heightMM = 0;
    GetPageSizeMM(&widthMM, &heightMM);
    // The chosen paper; letter when the device tells none.
    const int width =
        widthMM > 0 ? static_cast<int>(widthMM * kTwipsPerInch / 25.4) : kLetterWidthTwips;
    const int height =
        heightMM > 0 ? static_cast<int>(heightMM * kTwipsPerInch / 25.4) : kLetterHeightTwips;
    const KxPageMargins& margins = m_ctrl.GetPageMargins();
    page = wxRect(0, 0, ScaleTwips(width, units), ScaleTwips(height, units));
    // Both corners belong to the rectangle, hence the -1. On paper 216 mm wide (12245 twips) with
    // 720 twip margins at 96 units, the text runs from 48 to 767, which is 720 units.
    text = wxRect(wxPoint(ScaleTwips(margins.left, units), ScaleTwips(margins.top, units)),
                  wxPoint(ScaleTwips(width - margins.right, units) - 1,
                          ScaleTwips(height - margins.bottom, units) - 1));
    return true;
}

// Formats one page from character `first`, drawing it or only measuring it, and answers where the
// next page starts. Measuring and drawing must use the same mapping, or the recorded starts would
// not match the drawn pages.
int CKxEditPrintout::FormatPage(bool draw, int first)
{
    wxDC* dc = GetDC();
    if (!dc)
        return first;
    // The scale the toolkit set (the preview's zoom) is the base of this page's mapping.
    dc->GetUserScale(&m_scaleX, &m_scaleY);
    wxRect page;
    wxRect text;
    // If the page cannot be mapped, the answer stays at `first`; PrintPage takes that as no
    // progress and ends the job at this page.
    int next = first;
    if (MapPage(page, text) && text.width > 0 && text.height > 0)
        next = m_ctrl.FormatRange(draw, first, m_ctrl.GetLength(), dc, dc, text, page);
    // MapPage multiplies the base scale, so leaving its result on the device would make the next
    // page's scale build on this one's.
    dc->SetUserScale(m_scaleX, m_scaleY);
    return next;
}

void CKxEditPrintout::OnPreparePrinting()
{
    // The print dialog and the preview ask for the page count first: lay all pages out.
    OnBeginPrinting();
    // Without a device FormatPage makes no progress, and laying out now would wrongly fix page 1
    // as the last page.
    if (GetDC())
        m_pages.PaginateTo(KxPageStarts::kUnknownMaxPage,
                           [this](int first) { return FormatPage(false, first); });
}

void CKxEditPrintout::OnBeginPrinting()
{
    // Reached from OnPreparePrinting, from HasPage and from the toolkit; a second Begin would
    // throw away the starts already measured.
    if (m_begun)
        return;
    m_begun = true;
    m_pages.Begin(m_ctrl.GetLength());
}

void CKxEditPrintout::OnEndPrinting()
{
    m_pages.End();
    // Lets the same printout start another job, which reads the text length afresh.
    m_begun = false;
}

bool CKxEditPrintout::HasPage(int page)
{
    OnBeginPrinting();
    return m_pages.PaginateTo(page, [this](int first) { return FormatPage(false, first); });
}

void CKxEditPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    // Stays kUnknownMaxPage when the pages have not been laid out to the end.
    const int last = m_pages.GetMaxPage();
    *minPage = 1;
    *maxPage = last;
    *pageFrom = 1;
    *pageTo = last;
}

bool CKxEditPrintout::OnPrintPage(int page)
{
    // Besides checking the number, this measures the pages before it, so PrintPage below finds the
    // start it needs.
    if (!HasPage(page))
        return false;
    m_pages.PrintPage(page, [this](int first) { return FormatPage(true, first); });
    return true;
}

// Plays the toolkit's part for a printout: it supplies the device, resolutions and page sizes that
// MapPage reads, then draws every page into one reused bitmap and keeps a copy of each.
std::vector<wxBitmap> RenderEditorPages(CKxEditCtrl& ctrl, int dpi)
{
    wxSize paperMM(216, 279);
    // The paper database gives tenths of a millimetre, so A4 is 2100 by 2970 and becomes 210 by
    // 297. An unknown paper keeps the letter size above.
    if (const wxPrintPaperType* paper =
            wxThePrintPaperDatabase->FindPaperType(ProgramPrintData().GetPaperId()))
        paperMM = wxSize(paper->GetWidth() / 10, paper->GetHeight() / 10);
    // Truncates to whole pixels: A4 at 96 dpi is 793 by 1122.
    const auto pixelsAt = [&paperMM](int resolution) {
        return wxSize(static_cast<int>(paperMM.x * resolution / 25.4),
                      static_cast<int>(paperMM.y * resolution / 25.4));
    };
    // As the preview does: the page is the printer's, drawn into a bitmap of the screen's size.
    const wxSize printer = pixelsAt(kPreviewPrinterDpi);
    const wxSize pixels = pixelsAt(dpi);
    wxBitmap page(pixels);
    wxMemoryDC dc(page);
    CKxEditPrintout printout(ctrl);
    printout.SetDC(&dc);
    printout.SetPPIPrinter(kPreviewPrinterDpi, kPreviewPrinterDpi);
    printout.SetPPIScreen(dc.GetPPI().x, dc.GetPPI().y);
    printout.SetPageSizePixels(printer.x, printer.y);
    printout.SetPaperRectPixels(wxRect(printer));
    printout.SetPageSizeMM(paperMM.x, paperMM.y);
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    std::vector<wxBitmap> pages;
    for (int n = 1; printout.HasPage(n); ++n) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.OnPrintPage(n);
        // The bitmap is released from the device before it is read, and the sub-bitmap is a
        // separate copy, so clearing for the next page leaves the stored one intact.
        dc.SelectObject(wxNullBitmap);
        pages.push_back(page.GetSubBitmap(wxRect(pixels)));
        dc.SelectObject(page);
    }
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return pages;
}

CKxPageSetupDialog::CKxPageSetupDialog(wxWindow* parent, const KxPageMargins& margins,
                                       wxPaperSize paper)
    : wxDialog(parent, wxID_ANY, wxS("Page Setup"))
{
    wxArrayString papers;
    // A paper that is not in kPapers shows as the first entry, Letter.
    int chosen = 0;
    for (size_t i = 0; i < std::size(kPapers); ++i) {
        papers.Add(Utf8ToWx(kPapers[i].name));
        if (kPapers[i].id == paper)
            chosen = static_cast<int>(i);
    }
    m_paper = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, papers);
    m_paper->SetSelection(chosen);

    // Left, right, top, bottom: this order differs from the fields of KxPageMargins, and
    // GetMargins reads the boxes back by the same positions. The four grid columns put left and
    // right on the first row, top and bottom on the second.
    const int values[4] = {margins.left, margins.right, margins.top, margins.bottom};
    const char* labels[4] = {"&Left:", "&Right:", "&Top:", "&Bottom:"};
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Margins (1/1000 inch)"));
    auto* grid = new wxFlexGridSizer(4, FromDIP(6), FromDIP(12));
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new wxTextCtrl(box->GetStaticBox(), wxID_ANY,
                                    wxString::Format(wxS("%d"), TwipsToThousandths(values[i])),
                                    wxDefaultPosition, FromDIP(wxSize(70, -1)));
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, Utf8ToWx(labels[i])), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(m_boxes[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    box->Add(grid, 0, wxALL, FromDIP(6));

    auto* paperRow = new wxBoxSizer(wxHORIZONTAL);
    paperRow->Add(new wxStaticText(this, wxID_ANY, wxS("&Paper:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    paperRow->Add(m_paper, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(paperRow, 0, wxEXPAND | wxALL, FromDIP(10));
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
}

// The toolkit calls this when OK is pressed, and false keeps the dialog open. GetValue returns a
// copy, so trimming does not alter what the user sees.
bool CKxPageSetupDialog::TransferDataFromWindow()
{
    for (wxTextCtrl* box : m_boxes) {
        long value = 0;
        if (!box->GetValue().Trim().Trim(false).ToLong(&value) || value < 0 || value > 100000) {
            wxMessageBox(wxS("Please enter a margin between 0 and 100000."), wxS("Page Setup"),
                         wxOK | wxICON_EXCLAMATION, this);
            box->SetFocus();
            box->SelectAll();
            return false;
        }
    }
    return true;
}

// Relies on TransferDataFromWindow having accepted the boxes, so it does not check them again. A
// typed 505 becomes 510 thousandths, then 734 twips.
KxPageMargins CKxPageSetupDialog::GetMargins() const
{
    long values[4] = {};
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->GetValue().Trim().Trim(false).ToLong(&values[i]);
    KxPageMargins margins;
    margins.left = ThousandthsToTwips(static_cast<int>(values[0]));
    margins.right = ThousandthsToTwips(static_cast<int>(values[1]));
    margins.top = ThousandthsToTwips(static_cast<int>(values[2]));
    margins.bottom = ThousandthsToTwips(static_cast<int>(values[3]));
    return margins;
}

wxPaperSize CKxPageSetupDialog::GetPaper() const
{
    const int index = m_paper->GetSelection();
    return index >= 0 ? kPapers[index].id : wxPAPER_LETTER;
}

bool RunEditPageSetup(wxWindow* parent, KxPageMargins& margins)
{
    CKxPageSetupDialog dialog(parent, margins, ProgramPrintData().GetPaperId());
    // Cancelling leaves both the margins and the program's paper as they were.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    margins = dialog.GetMargins();
    ProgramPrintData().SetPaperId(dialog.GetPaper());
    return true;
}

} // namespace qx
