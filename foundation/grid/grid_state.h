// GridState: the bookkeeping of the grid that grid lists stand on: rows, columns and widths,
// the current and top rows, row height, options and redraw switch, and the geometry that
// follows from them. The window of the grid (grid_body_ui.h) derives from it and answers the
// hooks by scrolling and painting; without a window (tests, tools) the hooks do nothing.
//
// Rows are virtual: the state holds only their count and height, so a grid of millions of rows
// costs no more than one of ten.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/grid/grid_layout.h"
#include "foundation/grid/grid_operations.h"

namespace qx {

// A width for columns that nobody sized yet.
inline constexpr int kDefaultColumnWidth = 100;
// The font height that a grid without a font measures rows with.
inline constexpr int kDefaultFontHeight = 13;

// Keys that move the current row inside the grid.
enum class GridMove { up, down, pageUp, pageDown };

class GridState : public GridOperations {
public:
    GridState();

    // --- GridOperations.
    void SetRowCount(int32_t rows) override;
    void SetColumnCount(int32_t columns) override;
    void SetColumnWidth(int32_t column, int width) override;
    void SetCurrentRow(int32_t row) override;
    int32_t GetCurrentRow() const override { return m_current; }
    void SetRowSpacing(int spacing) override;
    int GetColumnWidth(int32_t column) const override;
    int GetTextWidth(const std::string& text) const override { return MeasureText(text); }
    int32_t GetRowCount() const override { return m_rows; }
    int32_t GetColumnCount() const override { return static_cast<int32_t>(m_widths.size()); }
    void SetColumnGap(int width) override;
    void SetRowLines(bool on) override;
    void SetRowHeight(int height) override;
    int32_t GetVisibleRowCount() const override;
    void SetWholeRowSelection(bool on) override;
    void SetTopRow(int32_t row) override;
    int32_t GetTopRow() const override { return m_top; }
    bool SetRedraw(bool on) override;
    void StretchLastColumn(bool on) override;
    void RepaintRow(int32_t row) override;
    void SetLiveScrolling(bool on) override { m_liveScrolling = on; }
    int GetClientWidth() const override { return m_clientWidth; }
    void RepaintAll() override;

    // --- The window's side.
    // The client area changed (the top row is clamped again).
    void SetViewSize(int width, int height);
    int GetClientHeight() const { return m_clientHeight; }
    // The font's height in pixels; the row height follows unless one was set.
    void SetFontHeight(int height);
    int GetRowHeight() const { return m_rowHeight; }
    // Rows wholly inside the client height, at least 1.
    int32_t GetFullRowCount() const;
    // The scroll position set by the user (scroll bar, wheel), clamped like SetTopRow but
    // without the hook.
    void SyncTopRow(int32_t row);
    bool RedrawOn() const { return m_redraw; }
    bool LiveScrolling() const { return m_liveScrolling; }
    bool WholeRowSelection() const { return m_wholeRow; }
    int ColumnGap() const { return m_columnGap; }
    bool RowLines() const { return m_rowLines; }
    // Pixels the columns are scrolled to the left.
    int HorizontalOffset() const { return m_offsetX; }
    void SetHorizontalOffset(int pixels);

    // The width a column is drawn with: its width, the last one stretched when asked.
    int DrawnColumnWidth(int32_t column) const;
    int TotalColumnWidth() const;
    std::vector<int> ColumnWidths() const { return m_widths; }
    // Column under x of the client area (scrolled columns counted), -1 right of the last.
    int32_t ColumnAt(int x) const;
    // Row under y of the client area, -1 below the last row.
    int32_t RowAt(int y) const;
    // A cell's rectangle in the client area; the row at or after the top row.
    GridRect CellRect(int32_t column, int32_t row) const;
    // Whether the cell is drawn selected: the current row's cells with whole-row selection,
    // else only its first cell.
    bool IsCellSelected(int32_t column, int32_t row) const;
    // Where a key moves the current row, and whether it tried to leave the rows (the grid
    // then sends kGridMovePastLastRow or kGridMoveBeforeFirstRow). -1 without rows.
    int32_t RowAfterMove(GridMove move, bool& pastLast, bool& beforeFirst) const;

protected:
    // Hooks for the window; each runs after the state changed.
    virtual void OnCurrentRowSet(int32_t /*previous*/) {}
    virtual void OnTopRowSet() {}
    virtual void OnShapeChanged() {}           // row or column count, widths, row height
    virtual void OnRepaint(int32_t /*row*/) {} // -1 for everything
    virtual int MeasureText(const std::string& text) const;

private:
    int32_t ClampTop(int32_t row) const;
    void Repaint(int32_t row);

    int32_t m_rows = 0;
    std::vector<int> m_widths;
    int32_t m_current = -1;
    int32_t m_top = 0;
    int m_fontHeight = kDefaultFontHeight;
    int m_spacing = 3;
    int m_rowHeight;
    bool m_rowHeightSet = false; // SetRowHeight wins over font height + spacing
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_offsetX = 0;
    int m_columnGap = 0;
    bool m_rowLines = false;
    bool m_wholeRow = false;
    bool m_redraw = true;
    bool m_stretchLast = false;
    bool m_liveScrolling = true;
};

} // namespace qx
