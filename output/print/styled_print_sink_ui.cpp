#include "output/print/styled_print_sink_ui.h"

namespace qx {

PaperGeometry StyledPrintSink::Paper() const
{
    if (!m_printout)
        return LetterPaper();
    int ppiX = 0, ppiY = 0, pageWidth = 0, pageHeight = 0;
    m_printout->GetPPIPrinter(&ppiX, &ppiY);
    m_printout->GetPageSizePixels(&pageWidth, &pageHeight);
    const wxRect paper = m_printout->GetPaperRectPixels();
    if (ppiX <= 0 || ppiY <= 0 || pageWidth <= 0 || pageHeight <= 0 || paper.width <= 0 ||
        paper.height <= 0)
        return LetterPaper();
    auto twipsX = [&](int pixels) {
        return static_cast<std::int32_t>(std::int64_t(pixels) * 1440 / ppiX);
    };
    auto twipsY = [&](int pixels) {
        return static_cast<std::int32_t>(std::int64_t(pixels) * 1440 / ppiY);
    };
    PaperGeometry geometry;
    geometry.printableWidth = twipsX(pageWidth);
    geometry.printableHeight = twipsY(pageHeight);
    geometry.offsetX = std::max(0, twipsX(-paper.x));
    geometry.offsetY = std::max(0, twipsY(-paper.y));
    geometry.paperWidth = std::max(geometry.printableWidth, twipsX(paper.width));
    geometry.paperHeight = std::max(geometry.printableHeight, twipsY(paper.height));
    return geometry;
}

void StyledPrintSink::BeginPrinting(wxDC&)
{
    m_sink.BeginPrinting(m_measure, Paper());
}

void StyledPrintSink::PrintPage(wxDC& dc, int page)
{
    double scaleX = 1, scaleY = 1;
    dc.GetUserScale(&scaleX, &scaleY);
    const wxPoint origin = dc.LogicalToDevice(0, 0);
    // Runs are placed in device pixels so fonts can be sized for the device.
    dc.SetUserScale(1, 1);
    {
        WxDrawContext context(dc, scaleX, scaleY, origin, m_measure);
        m_sink.PrintPage(context, page);
    }
    dc.SetUserScale(scaleX, scaleY);
}

bool PageSinkHasFailed(const StyledOutputSink& sink)
{
    const auto* pages = dynamic_cast<const StyledPageSink*>(&sink);
    return pages && pages->HasFailed();
}

} // namespace qx
