/*
 * Keeps a grid's row count and current row in step with a cursor, and turns typed characters into
 * a jump to a row. Changes of cursor run under a redraw lock, so the grid does not paint between
 * the new cursor and the new count. Typed text gathers in OnGridChar and is used up by
 * FinishTypeAhead.
 */
#include "foundation/grid/cursor_list.h"

#include <algorithm>

#include "foundation/grid/grid_notification.h"

namespace qx {

namespace {

bool IsAsciiLetterOrDigit(int32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

void CursorList::Bind(RowCursor* cursor, int32_t columns)
{
    if (!m_grid)
        return;
    GridRedrawLock lock(*m_grid);
    SetCursor(cursor);
    m_grid->SetColumnCount(columns);
    m_grid->SetColumnGap(0);
    m_grid->SetRowLines(false);
    if (cursor) {
        m_grid->SetRowCount(SourceCount());
        m_grid->SetCurrentRow(0);
    }
}

void CursorList::SetSource(RowCursor* cursor)
{
    if (!m_grid)
        return;
    GridRedrawLock lock(*m_grid);
    SetCursor(cursor);
    m_typed.clear();
    m_grid->SetRowCount(cursor ? SourceCount() : 0);
    m_grid->SetCurrentRow(0);
    m_grid->SetTopRow(0);
}

void CursorList::Refresh()
{
    if (!m_grid)
        return;
    GridRedrawLock lock(*m_grid);
    // Read before the cache and the row count change, since the row to keep is worked out from the
    // old position.
    const int32_t current = m_grid->GetCurrentRow();
    Clear();
    const int32_t count = SourceCount();
    m_grid->SetRowCount(count);
    const int32_t row = RowKeptByRefresh(current, count);
    if (row >= 0)
        m_grid->SetCurrentRow(row);
}

bool CursorList::OnGridChar(int32_t flags)
{
    const int32_t rows = RowCount();
    if (rows <= 0)
        return false;
    // Keys arrive negated and characters positive: VK_HOME is 36, which as a positive value would
    // be the character '$'.
    if (flags == -VK_HOME) {
        m_grid->SetCurrentRow(0);
        return false;
    }
    if (flags == -VK_END) {
        m_grid->SetCurrentRow(rows - 1);
        return false;
    }
    if (!IsAsciiLetterOrDigit(flags))
        return false;
    if (m_typed.size() < kMaxTypedText)
        m_typed += static_cast<char>(flags);
    return true;
}

void CursorList::FinishTypeAhead()
{
    // Taken out of the member before the search, so a lookup that throws still leaves no old text
    // for the next jump.
    const std::string typed = std::move(m_typed);
    m_typed.clear();
    RowCursor* cursor = Cursor();
    const int32_t rows = RowCount();
    if (typed.empty() || !cursor || rows <= 0)
        return;
    const int32_t index = cursor->IndexOfText(typed);
    // The cursor may count more objects than the grid shows: index 12 with 10 rows selects row 9.
    if (index >= 0)
        m_grid->SetCurrentRow(std::min(index, rows - 1));
}

int32_t CursorList::ColumnAlignment(int32_t column) const
{
    return column >= 0 && column < 2 ? m_alignment[column] : TA_LEFT;
}

void CursorList::SetColumnAlignment(int32_t column, int32_t alignment)
{
    if (column >= 0 && column < 2)
        m_alignment[column] = alignment;
}

int32_t CursorList::SourceCount() const
{
    RowCursor* cursor = Cursor();
    return cursor ? std::max(cursor->ObjectCount(), 0) : 0;
}

} // namespace qx
