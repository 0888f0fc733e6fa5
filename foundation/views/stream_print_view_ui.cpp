#include "foundation/views/stream_print_view_ui.h"

#include <wx/dcmemory.h>

#include "foundation/messages/error_reports.h"
#include "foundation/views/print_setup_ui.h"

namespace qx {

CStreamPrintView::CStreamPrintView(std::unique_ptr<PrintPageSink> sink, const wxString& title)
    : wxPrintout(title), m_sink(std::move(sink))
{
}

CStreamPrintView::~CStreamPrintView()
{
    Finish();
}

void CStreamPrintView::SetStream(std::unique_ptr<EntryStream> stream)
{
    Finish();
    m_stream = std::move(stream);
    m_failed = false;
}

bool CStreamPrintView::PrintStream(std::unique_ptr<EntryStream> stream, wxWindow* parent,
                                   bool prompt)
{
    SetStream(std::move(stream));
    const bool printed = PrintWithProgramSetup(parent, *this, prompt) && !m_failed;
    Finish();
    return printed;
}

int CStreamPrintView::GetMaxPage() const
{
    return m_pages ? m_pages->GetMaxPage() : StreamPagination::kUnknownMaxPage;
}

void CStreamPrintView::MapToPaperUnits(wxDC& dc)
{
    int ppiX = 0, ppiY = 0, pageWidth = 0, pageHeight = 0, dcWidth = 0, dcHeight = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPageSizePixels(&pageWidth, &pageHeight);
    dc.GetSize(&dcWidth, &dcHeight);
    if (ppiX <= 0 || ppiY <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return;
    // A device that does not know its size (a drawing surface of its own) is the page itself.
    if (dcWidth <= 0 || dcHeight <= 0) {
        dcWidth = pageWidth;
        dcHeight = pageHeight;
    }
    // Printer pixels per unit, then the device's own scale against the printer's page (the
    // preview draws a reduced page).
    const double scaleX = double(ppiX) / kUnitsPerInch * dcWidth / pageWidth;
    const double scaleY = double(ppiY) / kUnitsPerInch * dcHeight / pageHeight;
    dc.SetMapMode(wxMM_TEXT);
    dc.SetUserScale(scaleX, scaleY);
    dc.SetLogicalOrigin(0, 0);
    dc.SetDeviceOrigin(0, 0);
}

wxDC& CStreamPrintView::MeasuringDC()
{
    if (wxDC* dc = GetDC()) {
        MapToPaperUnits(*dc);
        return *dc;
    }
    // Outside a page's rendering (the preview asks whether a page exists from its buttons'
    // update handlers) pagination measures on a screen-like device with the same units.
    if (!m_ownDC) {
        m_ownBitmap = std::make_unique<wxBitmap>(1, 1);
        m_ownDC = std::make_unique<wxMemoryDC>(*m_ownBitmap);
    }
    const wxSize ppi = m_ownDC->GetPPI();
    m_ownDC->SetMapMode(wxMM_TEXT);
    m_ownDC->SetUserScale(double(ppi.x) / kUnitsPerInch, double(ppi.y) / kUnitsPerInch);
    return *m_ownDC;
}

bool CStreamPrintView::Begin()
{
    if (m_pages || m_failed)
        return !m_failed;
    if (!m_stream)
        return false;
    try {
        wxBusyCursor wait;
        m_sink->BeginPrinting(MeasuringDC());
        m_pages = std::make_unique<StreamPagination>(*m_sink, *m_stream);
        m_pages->Begin();
    } catch (const std::exception& e) {
        Fail(e);
    }
    return !m_failed;
}

bool CStreamPrintView::Prepare(int page)
{
    if (!Begin())
        return false;
    bool more = false;
    try {
        wxBusyCursor wait;
        m_sink->SetMeasuringDC(&MeasuringDC());
        more = m_pages->PreparePage(page);
        m_sink->SetMeasuringDC(nullptr);
    } catch (const std::exception& e) {
        m_sink->SetMeasuringDC(nullptr);
        Fail(e);
    }
    return more && !m_failed;
}

void CStreamPrintView::OnPreparePrinting()
{
    // The toolkit asks for the page range once, before the first page: a printer needs the
    // count, and the preview shows it and offers its last page, so the output is laid out now.
    Prepare(StreamPagination::kUnknownMaxPage);
}

bool CStreamPrintView::HasPage(int page)
{
    return page >= 1 && Prepare(page) && page <= m_sink->GetPageCount();
}

void CStreamPrintView::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = std::max(1, GetMaxPage());
    *pageFrom = 1;
    *pageTo = *maxPage;
}

bool CStreamPrintView::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    try {
        MapToPaperUnits(*dc);
        m_sink->PrintPage(*dc, page);
    } catch (const std::exception& e) {
        Fail(e);
        return false;
    }
    return true;
}

void CStreamPrintView::Fail(const std::exception& e)
{
    if (!m_failed)
        ReportException(e);
    m_failed = true;
}

void CStreamPrintView::Finish()
{
    if (m_pages) {
        try {
            m_pages->End();
            m_sink->EndPrinting();
        } catch (const std::exception& e) {
            Fail(e);
        }
        m_pages.reset();
    }
    m_stream.reset();
}

wxPreviewFrame* ShowStreamPreview(CStreamPrintView* view, CStreamPrintView* forPrinting,
                                  wxWindow* parent, const wxString& title)
{
    wxPrintDialogData data(ProgramPrintData());
    auto* preview = new wxPrintPreview(view, forPrinting, &data);
    auto* frame = new wxPreviewFrame(preview, parent, title, wxDefaultPosition, wxSize(800, 900));
    frame->Centre();
    frame->Initialize();
    frame->Show();
    return frame;
}

} // namespace qx
