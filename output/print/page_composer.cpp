/*
 * Breaks styled text into pages and hands each finished page to a store as a serialized image.
 * LayOutText loops: it puts waiting lines at the top of the current page, fills one more line, and
 * stores the page once it is full. An overflowing line waits in m_held, and lines taken back from
 * a page to keep a paragraph together wait in m_moved. A copy of the last stored page stays in
 * memory so that the widow rule can shorten it and rewrite its image. A store failure sets
 * m_failed, which stops further layout until EndPagination clears it.
 */
#include "output/print/page_composer.h"

#include "platform/exceptions.h"

namespace qx {
namespace {

std::int32_t LineSpan(const LayoutLine& line)
{
    return line.Height() + line.extra;
}

} // namespace

PageComposer::PageComposer(PageImageStoreFactory makeStore) : m_makeStore(makeStore) {}

void PageComposer::BeginPagination(DrawContext* context, const TwipsRect& area)
{
    EndPagination();
    m_context = context;
    m_textArea = area;
    m_current.Reset(area, kPageStateNewParagraph);
    // Made last: if this throws, m_store stays null, and LayOutText and FinishPage then do
    // nothing.
    m_store = m_makeStore();
}

void PageComposer::EndPagination()
{
    m_current.Reset(m_textArea, kPageStateNewParagraph);
    m_previous = CStyledPage();
    m_hasPrevious = false;
    m_store.reset();
    m_cachedIndex = -1;
    m_cached = CStyledPage();
    m_fonts.Clear();
    m_held = LayoutLine();
    m_moved.clear();
    m_failed = false;
}

bool PageComposer::IsLoneLastLine(const LayoutLine& line)
{
    return line.startKind == kLineContinues && line.endKind == kParagraphStarts;
}

void PageComposer::PlaceHeldLine()
{
    if (!m_held.HasBlocks())
        return;
    const std::int32_t span = LineSpan(m_held);
    for (LayoutLine& line : m_current.lines)
        line.ShiftY(span);
    m_held.ShiftY(m_textArea.top - m_held.bounds.top);
    m_current.lines.insert(m_current.lines.begin(), m_held);
    m_current.penY += span;
    m_held = LayoutLine();
    // A paragraph's last line alone on the page needs company from the previous one. Lines waiting
    // in m_moved are about to go above it, so nothing more is taken in that case.
    if (m_current.lines.size() == 1 && IsLoneLastLine(m_current.lines.front()) && m_moved.empty())
        ApplyWidowRule();
}

void PageComposer::PlaceMovedLines()
{
    if (m_moved.empty())
        return;
    std::int32_t span = 0;
    for (const LayoutLine& line : m_moved)
        span += LineSpan(line);
    for (LayoutLine& line : m_current.lines)
        line.ShiftY(span);
    // One common shift keeps the spacing among the moved lines.
    const std::int32_t dy = m_textArea.top - m_moved.front().bounds.top;
    for (LayoutLine& line : m_moved)
        line.ShiftY(dy);
    m_current.lines.insert(m_current.lines.begin(), std::make_move_iterator(m_moved.begin()),
                           std::make_move_iterator(m_moved.end()));
    m_current.penY += span;
    m_moved.clear();
}

void PageComposer::ApplyWidowRule()
{
    if (!m_hasPrevious || m_previous.lines.empty())
        return;
    const int total = static_cast<int>(m_previous.lines.size());
    int count = 0;
    bool foundStart = false;
    for (int i = total - 1; i >= 0; --i) {
        ++count;
        if (m_previous.lines[static_cast<size_t>(i)].startKind == kParagraphStarts) {
            foundStart = true;
            break;
        }
    }
    if (!foundStart)
        count = total;
    // count is how many lines the paragraph has at the foot of the previous page. With 5 there,
    // one goes over and 4 stay; with 2, both go, since taking one would strand the paragraph's
    // first line.
    int take = (count == 1 || count == 2) ? count : 1;
    // Never empty the previous page: that would print a blank page.
    take = std::min(take, total - 1);
    if (take <= 0)
        return;
    m_previous.MoveLastLines(take, m_moved);
    Store(m_previous, true);
}

void PageComposer::LayOutText(CStyledString& text, const ParagraphFormat& format)
{
    if (m_failed || !m_store || !m_context)
        return;
    for (;;) {
        // Held before moved: both insert at the top, so the moved lines, which come earlier in the
        // text, end up above the held one.
        PlaceHeldLine();
        PlaceMovedLines();
        if (text.IsEmpty())
            return;
        // A page break alone on a new line ends the page without a line of its own; on a page
        // that holds nothing yet it would only print a blank page.
        if (text.GetLength() == 1 && text.GetText()[0] == '\f' &&
            m_current.state != kPageStateAfterTab) {
            text.Empty();
            if (!m_current.lines.empty())
                FinishPage(kPageStateNewParagraph);
            return;
        }
        const int result = m_current.LayOutLine(text, format, *m_context, m_fonts);
        switch (result) {
        case kFillLineEnd:
            if (text.IsEmpty())
                return;
            break;
        case kFillParagraph:
            if (m_current.lines.size() == 1 && IsLoneLastLine(m_current.lines.front()))
                ApplyWidowRule();
            return;
        case kFillPageFull:
            m_held = m_current.overflowLine;
            m_current.overflowLine = LayoutLine();
            if (!m_current.lines.empty()) {
                const LayoutLine& last = m_current.lines.back();
                // A paragraph's first line alone at the foot of the page goes with the rest.
                if (last.startKind == kParagraphStarts && last.endKind == kLineContinues &&
                    m_current.lines.size() > 1)
                    m_current.MoveLastLines(1, m_moved);
            }
            // After an overflow, state tells how the held line ended. That line opens the next
            // page, so the text goes on there as it would have after it.
            FinishPage(m_current.state);
            // Even with no text left, waiting lines need another pass to reach the new page.
            if (text.IsEmpty() && !m_held.HasBlocks() && m_moved.empty())
                return;
            break;
        default:
            return;
        }
    }
}

void PageComposer::Store(CStyledPage& page, bool rewrite)
{
    try {
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            page.Serialize(ar);
            ar.Close();
        }
        if (rewrite)
            m_store->RewriteLast(memory.Bytes());
        else
            m_store->Append(memory.Bytes());
    } catch (...) {
        m_failed = true;
        throw;
    }
    if (m_cachedIndex >= PageCount() - 1)
        m_cachedIndex = -1; // the rewritten page is stale in the cache
}

void PageComposer::FinishPage(std::int32_t state)
{
    if (m_failed || !m_store)
        return;
    Store(m_current, false);
    m_previous = m_current;
    m_hasPrevious = true;
    m_current.Reset(m_textArea, state);
}

const CStyledPage& PageComposer::GetPage(int index)
{
    if (index == m_cachedIndex)
        return m_cached;
    if (!m_store || index < 0 || index >= PageCount())
        CFileException::Throw(CFileException::endOfFile);
    // Cleared before the read, so that an exception halfway leaves no partly loaded page marked as
    // cached.
    m_cachedIndex = -1;
    CMemFile memory(m_store->Read(index));
    CArchive ar(&memory, CArchive::load);
    m_cached = CStyledPage();
    m_cached.Serialize(ar);
    m_cachedIndex = index;
    return m_cached;
}

} // namespace qx
