#include "foundation/editor/edit_printout_ui.h"

#include <wx/choice.h>
#include <wx/dcps.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/paper.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/editor/edit_ctrl_ui.h"

namespace qx {

namespace {

constexpr int kTwipsPerInch = 1440;

// Papers Page Setup offers.
constexpr struct {
    wxPaperSize id;
    const char* name;
} kPapers[] = {
    {wxPAPER_LETTER, "Letter"}, {wxPAPER_LEGAL, "Legal"}, {wxPAPER_A4, "A4"},
    {wxPAPER_A5, "A5"},         {wxPAPER_B5, "B5"},       {wxPAPER_EXECUTIVE, "Executive"},
};

int ScaleTwips(int twips, int perInch)
{
    return static_cast<int>(static_cast<long long>(twips) * perInch / kTwipsPerInch);
}

} // namespace

wxPrintData& EditorPrintData()
{
    static wxPrintData data = [] {
        wxPrintData initial;
        if (initial.GetPaperId() == wxPAPER_NONE)
            initial.SetPaperId(wxPAPER_LETTER);
        return initial;
    }();
    return data;
}

CKxEditPrintout::CKxEditPrintout(CKxEditCtrl& ctrl, const wxString& title)
    : wxPrintout(title), m_ctrl(ctrl)
{
}

bool CKxEditPrintout::MapPage(wxRect& page, wxRect& text)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    // Logical units are screen pixels on the paper, so the editor's fonts keep their size.
    MapScreenSizeToPaper();
    int ppiX = 0;
    int ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    int widthMM = 0;
    int heightMM = 0;
    GetPageSizeMM(&widthMM, &heightMM);
    // The chosen paper; letter when the device tells none.
    int width = widthMM > 0 ? static_cast<int>(widthMM * kTwipsPerInch / 25.4) : kLetterWidthTwips;
    int height =
        heightMM > 0 ? static_cast<int>(heightMM * kTwipsPerInch / 25.4) : kLetterHeightTwips;
    const KxPageMargins& margins = m_ctrl.GetPageMargins();
    page = wxRect(0, 0, ScaleTwips(width, ppiX), ScaleTwips(height, ppiY));
    text = wxRect(wxPoint(ScaleTwips(margins.left, ppiX), ScaleTwips(margins.top, ppiY)),
                  wxPoint(ScaleTwips(width - margins.right, ppiX) - 1,
                          ScaleTwips(height - margins.bottom, ppiY) - 1));
    return true;
}

int CKxEditPrintout::FormatPage(bool draw, int first)
{
    wxRect page;
    wxRect text;
    if (!MapPage(page, text) || text.width <= 0 || text.height <= 0)
        return first;
    wxDC* dc = GetDC();
    return m_ctrl.FormatRange(draw, first, m_ctrl.GetLength(), dc, dc, text, page);
}

void CKxEditPrintout::OnPreparePrinting()
{
    // The print dialog and the preview ask for the page count first: lay all pages out.
    OnBeginPrinting();
    if (GetDC())
        m_pages.PaginateTo(KxPageStarts::kUnknownMaxPage,
                           [this](int first) { return FormatPage(false, first); });
}

void CKxEditPrintout::OnBeginPrinting()
{
    if (m_begun)
        return;
    m_begun = true;
    m_pages.Begin(m_ctrl.GetLength());
}

void CKxEditPrintout::OnEndPrinting()
{
    m_pages.End();
    m_begun = false;
}

bool CKxEditPrintout::HasPage(int page)
{
    OnBeginPrinting();
    return m_pages.PaginateTo(page, [this](int first) { return FormatPage(false, first); });
}

void CKxEditPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    const int last = m_pages.GetMaxPage();
    *minPage = 1;
    *maxPage = last;
    *pageFrom = 1;
    *pageTo = last;
}

bool CKxEditPrintout::OnPrintPage(int page)
{
    if (!HasPage(page))
        return false;
    m_pages.PrintPage(page, [this](int first) { return FormatPage(true, first); });
    return true;
}

int PrintEditorToPostScript(CKxEditCtrl& ctrl, const std::filesystem::path& path)
{
    wxLogNull quiet; // the PostScript device logs its font metrics lookups
    wxPrintData data = EditorPrintData();
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path.string());
    wxPostScriptDC dc(data);
    if (!dc.IsOk())
        return -1;
    CKxEditPrintout printout(ctrl);
    const wxSize size = dc.GetSize();
    const wxSize ppi = dc.GetPPI();
    printout.SetDC(&dc);
    printout.SetPPIPrinter(ppi.x, ppi.y);
    printout.SetPPIScreen(ctrl.FromDIP(96), ctrl.FromDIP(96));
    printout.SetPageSizePixels(size.x, size.y);
    printout.SetPaperRectPixels(wxRect(0, 0, size.x, size.y));
    int widthMM = 0;
    int heightMM = 0;
    dc.GetSizeMM(&widthMM, &heightMM);
    printout.SetPageSizeMM(widthMM, heightMM);
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    int pages = 0;
    if (printout.OnBeginDocument(1, printout.GetMaxPage())) {
        for (int page = 1; printout.HasPage(page); ++page) {
            dc.StartPage();
            printout.OnPrintPage(page);
            dc.EndPage();
            ++pages;
        }
        printout.OnEndDocument();
    }
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return pages;
}

CKxPageSetupDialog::CKxPageSetupDialog(wxWindow* parent, const KxPageMargins& margins,
                                       wxPaperSize paper)
    : wxDialog(parent, wxID_ANY, "Page Setup")
{
    wxArrayString papers;
    int chosen = 0;
    for (size_t i = 0; i < std::size(kPapers); ++i) {
        papers.Add(kPapers[i].name);
        if (kPapers[i].id == paper)
            chosen = static_cast<int>(i);
    }
    m_paper = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, papers);
    m_paper->SetSelection(chosen);

    const int values[4] = {margins.left, margins.right, margins.top, margins.bottom};
    const char* labels[4] = {"&Left:", "&Right:", "&Top:", "&Bottom:"};
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Margins (1/1000 inch)");
    auto* grid = new wxFlexGridSizer(4, FromDIP(6), FromDIP(12));
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new wxTextCtrl(box->GetStaticBox(), wxID_ANY,
                                    wxString::Format("%d", TwipsToThousandths(values[i])),
                                    wxDefaultPosition, FromDIP(wxSize(70, -1)));
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, labels[i]), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(m_boxes[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    box->Add(grid, 0, wxALL, FromDIP(6));

    auto* paperRow = new wxBoxSizer(wxHORIZONTAL);
    paperRow->Add(new wxStaticText(this, wxID_ANY, "&Paper:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                  FromDIP(6));
    paperRow->Add(m_paper, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(paperRow, 0, wxEXPAND | wxALL, FromDIP(10));
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(sizer);
}

bool CKxPageSetupDialog::TransferDataFromWindow()
{
    for (wxTextCtrl* box : m_boxes) {
        long value = 0;
        if (!box->GetValue().Trim().Trim(false).ToLong(&value) || value < 0 || value > 100000) {
            wxMessageBox("Please enter a margin between 0 and 100000.", "Page Setup",
                         wxOK | wxICON_EXCLAMATION, this);
            box->SetFocus();
            box->SelectAll();
            return false;
        }
    }
    return true;
}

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
    CKxPageSetupDialog dialog(parent, margins, EditorPrintData().GetPaperId());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    margins = dialog.GetMargins();
    EditorPrintData().SetPaperId(dialog.GetPaper());
    return true;
}

} // namespace qx
