/*
 * Turns a stream of formatted runs into stored pages and draws those pages back by number.
 * WriteRun gathers runs in m_pending until a piece ends, LayOutPending hands the piece to
 * m_composer, and EndBody closes the last paragraph and page. BeginPrinting has to come before the
 * writes: EndBody does nothing unless the composer is paginating, and page numbers are placed by
 * the paper set there.
 */
#include "output/print/styled_page_sink.h"

#include "output/styled_string_output.h"

namespace qx {

StyledPageSink::StyledPageSink(PageImageStoreFactory makeStore) : m_composer(makeStore) {}

void StyledPageSink::BeginOutput()
{
    m_complete = false;
    m_pending.Empty();
}

void StyledPageSink::EndOutput()
{
    m_complete = true;
}

void StyledPageSink::BeginPrinting(DrawContext& measuring, const PaperGeometry& paper)
{
    m_paper = paper;
    m_pending.Empty();
    m_complete = false;
    m_drawFonts.Clear();
    m_composer.BeginPagination(&measuring, ComputeTextArea(m_pageFormat, paper));
}

void StyledPageSink::EndPrinting()
{
    m_pending.Empty();
    m_drawFonts.Clear();
    m_composer.EndPagination();
}

void StyledPageSink::WriteRun(const char* text, int length)
{
    // Dropping empty runs here also keeps the text[length - 1] test at the end within the text.
    if (length <= 0 || m_composer.HasFailed())
        return;
    // Runs carry complete formats so that pages draw without the page format.
    FormatRun run = MakeRunFromFont(m_currentFont, length);
    // Face and character set are replaced together; a run that names its own face keeps its own
    // set.
    if (run.faceName[0] == '\0') {
        run.SetFaceName(m_pageFormat.defaultFont.Face());
        run.charSet = m_pageFormat.defaultFont.CharsetByte();
    }
    // Size 0 takes the page default, and 12 when that default is 0 or less.
    if (run.pointSize == 0)
        run.pointSize = static_cast<std::uint16_t>(
            m_pageFormat.defaultFont.pointSize > 0 ? m_pageFormat.defaultFont.pointSize : 12);
    m_pending.AppendRun(text, length, run);
    if (IsPieceEnd(text[length - 1]))
        LayOutPending();
}

void StyledPageSink::LayOutPending()
{
    CStyledString text;
    // Emptying m_pending before the layout means that a piece whose layout throws is not laid out
    // again with later text.
    std::swap(text, m_pending);
    m_composer.LayOutText(text, m_currentParagraph);
}

void StyledPageSink::EndBody()
{
    if (m_composer.HasFailed() || !m_composer.IsPaginating())
        return;
    if (!m_pending.IsEmpty()) {
        // Text without a paragraph end would stay in the open line and never print.
        const FormatRun last = m_pending.GetRuns()[m_pending.GetRuns().GetSize() - 1];
        // The run is copied first because appending to m_pending may move its run array.
        m_pending.AppendRun("\r", 1, last);
        LayOutPending();
    }
    m_composer.PlaceMovedLines();
    // A final page break leaves an empty page behind: it is not stored.
    if (m_composer.IsCurrentPageEmpty() && m_composer.PageCount() > 0)
        return;
    // An empty page gets here only when no page has been counted yet, so an empty body still
    // finishes one page.
    m_composer.FinishPage(kPageStateNewParagraph);
}

void StyledPageSink::PrintPage(DrawContext& context, int page)
{
    const bool header = m_pageFormat.position == kPageNumberInHeader;
    if (header)
        DrawPageNumber(context, page, true);
    if (page >= 1 && page <= GetPageCount())
        m_composer.GetPage(page - 1).Draw(context, m_drawFonts);
    if (!header)
        DrawPageNumber(context, page, false);
}

void StyledPageSink::DrawPageNumber(DrawContext& context, int page, bool header)
{
    const std::string number = PageNumberText(m_pageFormat, page);
    if (number.empty())
        return;
    const FontSpec font = PageNumberFont(m_pageFormat);
    const FontMetrics metrics = context.GetMetrics(font);
    const TwipsRect rect = PageNumberRect(m_pageFormat, m_paper, metrics.height);
    const std::int32_t width = context.GetTextWidth(font, number);
    std::int32_t x = rect.left;
    if (m_pageFormat.alignment == kAlignCentred)
        x = rect.left + (rect.Width() - width) / 2;
    else if (m_pageFormat.alignment == kAlignRight)
        x = rect.right - width;
    // With height 276 and ascent 221, a header baseline lies 221 below the top of the rectangle
    // and a footer baseline 55 above its bottom.
    const std::int32_t baseline =
        header ? rect.top + metrics.ascent : rect.bottom - (metrics.height - metrics.ascent);
    context.DrawText(font, x, baseline, number);
}

} // namespace qx
