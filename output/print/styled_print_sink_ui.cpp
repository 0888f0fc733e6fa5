/*
 * Adapts the page sink to the toolkit's printing: it converts the printout's pixel sizes to twips
 * for the layout and wraps the device context for drawing. Layout and drawing share m_measure, so
 * pages are drawn with the widths they were laid out by.
 */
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
    // At 600 pixels per inch, 5100 pixels give 5100 * 1440 / 600 = 12240 twips; the 64-bit product
    // cannot overflow.
    auto twipsX = [&](int pixels) {
        return static_cast<std::int32_t>(std::int64_t(pixels) * 1440 / ppiX);
    };
    auto twipsY = [&](int pixels) {
        return static_cast<std::int32_t>(std::int64_t(pixels) * 1440 / ppiY);
    };
    PaperGeometry geometry;
    geometry.printableWidth = twipsX(pageWidth);
    geometry.printableHeight = twipsY(pageHeight);
    // The paper's origin is negative when its edge lies outside the printable area: -150 pixels at
    // 600 per inch become an offset of 360 twips.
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
    // The context is mapped to twips of the printable area: pages draw in the measuring fonts,
    // which the device scales with everything else.
    if (m_drawnPages)
        (*m_drawnPages)[page].clear();
    // The page's list was emptied above, so a page drawn again keeps only its latest pieces.
    WxDrawContext context(dc, m_measure, m_drawnPages ? &(*m_drawnPages)[page] : nullptr);
    m_sink.PrintPage(context, page);
}

bool PageSinkHasFailed(const StyledOutputSink& sink)
{
    // For a sink of another kind the cast gives null, and the answer is false.
    const auto* pages = dynamic_cast<const StyledPageSink*>(&sink);
    return pages && pages->HasFailed();
}

} // namespace qx
