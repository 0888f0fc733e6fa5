/*
 * Keeps a scrolling grid's counts, sizes and positions consistent and works out its geometry from
 * them. Setters change a value, clamp again what depends on it, and then call the hooks through
 * which a derived window reacts. Paint requests pass through Repaint, which drops them while
 * redrawing is off; SetRedraw makes up for them with one full repaint.
 */
#include "foundation/grid/grid_state.h"

#include <algorithm>

namespace qx {

// 13 + 3 gives 16 pixels, what SetFontHeight would work out from the default font height and
// spacing.
GridState::GridState() : m_rowHeight(kDefaultFontHeight + 3) {}

void GridState::SetRowCount(int32_t rows)
{
    rows = std::max(rows, 0);
    const int32_t previous = m_current;
    m_rows = rows;
    if (rows == 0)
        m_current = -1;
    else
        m_current = std::clamp(m_current, 0, rows - 1);
    m_top = ClampTop(m_top);
    // The hooks run only after the current and top rows fit the new count, so they never see a row
    // that is gone.
    OnShapeChanged();
    if (m_current != previous)
        OnCurrentRowSet(previous);
    Repaint(-1);
}

void GridState::SetColumnCount(int32_t columns)
{
    m_widths.resize(static_cast<size_t>(std::max(columns, 0)), kDefaultColumnWidth);
    // Fewer columns may leave less to scroll. The offset is never negative, so only its upper
    // bound needs checking.
    m_offsetX = std::min(m_offsetX, std::max(0, TotalColumnWidth() - m_clientWidth));
    OnShapeChanged();
    Repaint(-1);
}

void GridState::SetColumnWidth(int32_t column, int width)
{
    if (column < 0 || column >= GetColumnCount() || width < 0 || width >= kMaxColumnWidth)
        return;
    m_widths[static_cast<size_t>(column)] = width;
    OnShapeChanged();
    Repaint(-1);
}

void GridState::SetCurrentRow(int32_t row)
{
    if (row < 0 || row >= m_rows)
        return;
    const int32_t previous = m_current;
    m_current = row;
    // With 6 full rows from top row 0, choosing row 10 sets the top row to 5, and rows 5 to 10
    // show with the new one last.
    const int32_t full = GetFullRowCount();
    if (row < m_top)
        SetTopRow(row);
    else if (row >= m_top + full)
        SetTopRow(row - full + 1);
    if (previous != row) {
        // The previous row cannot be -1 here, as a grid with rows has a current one; -1 would
        // repaint everything.
        Repaint(previous);
        Repaint(row);
        OnCurrentRowSet(previous);
    }
}

void GridState::SetRowSpacing(int spacing)
{
    m_spacing = spacing;
    // Drops a height set by SetRowHeight; otherwise SetFontHeight would return before using the
    // new spacing.
    m_rowHeightSet = false;
    SetFontHeight(m_fontHeight);
}

int GridState::GetColumnWidth(int32_t column) const
{
    return column >= 0 && column < GetColumnCount() ? m_widths[static_cast<size_t>(column)] : 0;
}

void GridState::SetColumnGap(int width)
{
    m_columnGap = std::max(width, 0);
    Repaint(-1);
}

void GridState::SetRowLines(bool on)
{
    m_rowLines = on;
    Repaint(-1);
}

void GridState::SetRowHeight(int height)
{
    // The row counts and RowAt divide by this height, so it must never reach 0.
    m_rowHeight = std::max(height, 1);
    m_rowHeightSet = true;
    m_top = ClampTop(m_top);
    OnShapeChanged();
    Repaint(-1);
}

int32_t GridState::GetVisibleRowCount() const
{
    // Rounds up: 100 pixels with 16-pixel rows give 115 / 16 = 7, where GetFullRowCount gives 6.
    return (m_clientHeight + m_rowHeight - 1) / m_rowHeight;
}

void GridState::SetWholeRowSelection(bool on)
{
    m_wholeRow = on;
    Repaint(-1);
}

void GridState::SetTopRow(int32_t row)
{
    const int32_t top = ClampTop(row);
    if (top == m_top)
        return;
    m_top = top;
    OnTopRowSet();
}

bool GridState::SetRedraw(bool on)
{
    const bool was = m_redraw;
    m_redraw = on;
    // Only the change from off to on repaints. With nested GridRedrawLocks the inner one restores
    // "off", so just the outermost one paints.
    if (on && !was)
        OnRepaint(-1);
    return was;
}

void GridState::StretchLastColumn(bool on)
{
    m_stretchLast = on;
    Repaint(-1);
}

void GridState::RepaintRow(int32_t row)
{
    if (row >= 0 && row < m_rows)
        Repaint(row);
}

void GridState::RepaintAll()
{
    Repaint(-1);
}

void GridState::SetViewSize(int width, int height)
{
    m_clientWidth = std::max(width, 0);
    m_clientHeight = std::max(height, 0);
    m_top = ClampTop(m_top);
    m_offsetX = std::clamp(m_offsetX, 0, std::max(0, TotalColumnWidth() - m_clientWidth));
}

void GridState::SetFontHeight(int height)
{
    m_fontHeight = std::max(height, 1);
    // The font height is stored even when the row height is fixed, for a later SetRowSpacing to
    // use.
    if (m_rowHeightSet)
        return;
    m_rowHeight = std::max(m_fontHeight + m_spacing, 1);
    m_top = ClampTop(m_top);
    OnShapeChanged();
    Repaint(-1);
}

int32_t GridState::GetFullRowCount() const
{
    return std::max(m_clientHeight / m_rowHeight, 1);
}

void GridState::SyncTopRow(int32_t row)
{
    m_top = ClampTop(row);
}

void GridState::SetHorizontalOffset(int pixels)
{
    m_offsetX = std::clamp(pixels, 0, std::max(0, TotalColumnWidth() - m_clientWidth));
}

int GridState::DrawnColumnWidth(int32_t column) const
{
    const int width = GetColumnWidth(column);
    if (!m_stretchLast || column != GetColumnCount() - 1)
        return width;
    int others = 0;
    for (int32_t c = 0; c < column; ++c)
        others += m_widths[static_cast<size_t>(c)];
    // Widths 100, 50 and 80 in a client width of 300 leave 150 for the last column; with no room
    // to spare it keeps its 80.
    return std::max(width, m_clientWidth - others);
}

int GridState::TotalColumnWidth() const
{
    int total = 0;
    for (int32_t c = 0; c < GetColumnCount(); ++c)
        total += DrawnColumnWidth(c);
    return total;
}

int32_t GridState::ColumnAt(int x) const
{
    if (x < 0)
        return -1;
    // Scrolled by 30, a first column of 100 ends at 70: x = 69 is in it, x = 70 in the next.
    int right = -m_offsetX;
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
        right += DrawnColumnWidth(c);
        if (x < right)
            return c;
    }
    return -1;
}

int32_t GridState::RowAt(int y) const
{
    if (y < 0)
        return -1;
    const int64_t row = m_top + static_cast<int64_t>(y / m_rowHeight);
    return row < m_rows ? static_cast<int32_t>(row) : -1;
}

GridRect GridState::CellRect(int32_t column, int32_t row) const
{
    int x = -m_offsetX;
    for (int32_t c = 0; c < column && c < GetColumnCount(); ++c)
        x += DrawnColumnWidth(c);
    const int64_t y = static_cast<int64_t>(row - m_top) * m_rowHeight;
    return {x, static_cast<int>(y), DrawnColumnWidth(column), m_rowHeight};
}

bool GridState::IsCellSelected(int32_t column, int32_t row) const
{
    // Without the test for row >= 0, row -1 would match the current row of an empty grid.
    return row == m_current && row >= 0 && (m_wholeRow || column == 0);
}

int32_t GridState::RowAfterMove(GridMove move, bool& pastLast, bool& beforeFirst) const
{
    pastLast = beforeFirst = false;
    if (m_rows == 0)
        return -1;
    // A page is one row less than fits, so one row of the old page stays in view.
    const int32_t page = std::max(GetFullRowCount() - 1, 1);
    int64_t target = m_current;
    switch (move) {
    case GridMove::up:
        target = m_current - 1;
        break;
    case GridMove::down:
        target = m_current + 1;
        break;
    case GridMove::pageUp:
        // Widened before the arithmetic so that a page step near the ends of the 32-bit range
        // cannot overflow.
        target = static_cast<int64_t>(m_current) - page;
        break;
    case GridMove::pageDown:
        target = static_cast<int64_t>(m_current) + page;
        break;
    }
    if (target >= m_rows) {
        // Set only when the move began on the last row. With 10 rows, a page of 5 from row 7 stops
        // at row 9 without it; the next one sets it.
        pastLast = m_current == m_rows - 1;
        return m_rows - 1;
    }
    if (target < 0) {
        beforeFirst = m_current == 0;
        return 0;
    }
    return static_cast<int32_t>(target);
}

int GridState::MeasureText(const std::string& text) const
{
    // Without a font: an average character of about half the font's height.
    return static_cast<int>(text.size()) * std::max(m_fontHeight / 2, 1);
}

int32_t GridState::ClampTop(int32_t row) const
{
    // With 100 rows and 6 that fit, the top row goes no further than 94, so the last page is full.
    // When all rows fit it is 0.
    return std::clamp(row, 0, std::max(0, m_rows - GetFullRowCount()));
}

void GridState::Repaint(int32_t row)
{
    if (m_redraw)
        OnRepaint(row);
}

} // namespace qx
