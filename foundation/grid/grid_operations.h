// GridOperations: what a grid list asks of its grid child. The numbers are the operations'
// numbers where other parts of the system cite them; the grid here is a C++ object, so they
// only name the calls.
//
// Rows and columns count from 0. The current row is -1 exactly when the grid has no rows.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

enum GridOp : int32_t {
    kGridOpSetRowCount = 1134,
    kGridOpSetColumnCount = 1135,
    kGridOpSetColumnWidth = 1136,
    kGridOpSetCurrentRow = 1137,
    kGridOpGetCurrentRow = 1139,
    kGridOpSetRowSpacing = 1142,
    kGridOpGetColumnWidth = 1152,
    kGridOpGetTextWidth = 1156,
    kGridOpGetRowCount = 1157,
    kGridOpGetColumnCount = 1158,
    kGridOpSetColumnGap = 1164,
    kGridOpSetRowLines = 1167,
    kGridOpSetRowHeight = 1168,
    kGridOpGetVisibleRowCount = 1169,
    kGridOpSetWholeRowSelection = 1170,
    kGridOpSetTopRow = 1173,
    kGridOpGetTopRow = 1174,
    kGridOpSetRedraw = 1175,
    kGridOpSetLineColour = 1177,
    kGridOpStretchLastColumn = 1179,
    kGridOpRepaintRow = 1181,
    kGridOpSetLiveScrolling = 1194,
};

// Widths from this value on are ignored by SetColumnWidth.
inline constexpr int kMaxColumnWidth = 1024;

class GridOperations {
public:
    virtual ~GridOperations() = default;

    // 1134: the current row stays within the new count (-1 with no rows, else at least 0).
    virtual void SetRowCount(int32_t rows) = 0;
    // 1135; new columns get a default width.
    virtual void SetColumnCount(int32_t columns) = 0;
    // 1136: widths below 0 or from kMaxColumnWidth on, and unknown columns, are ignored.
    virtual void SetColumnWidth(int32_t column, int width) = 0;
    // 1137: makes a row current and scrolls it into view; rows out of range are ignored.
    // The grid then sends its current-row notification when the row changed.
    virtual void SetCurrentRow(int32_t row) = 0;
    virtual int32_t GetCurrentRow() const = 0; // 1139
    // 1142: row height = font height + spacing.
    virtual void SetRowSpacing(int spacing) = 0;
    virtual int GetColumnWidth(int32_t column) const = 0; // 1152; 0 for an unknown column
    // 1156: width in pixels of an 8-bit text in the grid's font.
    virtual int GetTextWidth(const std::string& text) const = 0;
    virtual int32_t GetRowCount() const = 0;    // 1157
    virtual int32_t GetColumnCount() const = 0; // 1158
    // 1164: gap between columns, drawn as vertical lines (0 = none).
    virtual void SetColumnGap(int width) = 0;
    // 1167: horizontal lines between rows.
    virtual void SetRowLines(bool on) = 0;
    // 1168: row height in pixels (at least 1).
    virtual void SetRowHeight(int height) = 0;
    // 1169: rows that fit in the grid's client height, a partly shown last row included.
    virtual int32_t GetVisibleRowCount() const = 0;
    // 1170: every cell of the current row is reported as selected.
    virtual void SetWholeRowSelection(bool on) = 0;
    // 1173 and 1174: the first row shown; clamped so that the grid is filled where it can be.
    virtual void SetTopRow(int32_t row) = 0;
    virtual int32_t GetTopRow() const = 0;
    // 1175: turns redrawing on (repaints) or off; answers the previous state.
    virtual bool SetRedraw(bool on) = 0;
    // 1179: the last column is drawn at least as wide as the room left of the grid's width.
    virtual void StretchLastColumn(bool on) = 0;
    // 1181: repaints one row (when redrawing is on).
    virtual void RepaintRow(int32_t row) = 0;
    // 1194: on, rows follow the scroll box while it is dragged; off, they move on release.
    virtual void SetLiveScrolling(bool on) = 0;
    // Width of the grid's client area, for fitting columns.
    virtual int GetClientWidth() const = 0;
    // Repaints the grid and its headings (when redrawing is on).
    virtual void RepaintAll() = 0;
};

// Rescales the grid's first n columns (0 = all) to fill its client width (GridFitColumns),
// with redrawing off meanwhile.
void FitColumnsToWidth(GridOperations& grid, int n);

// GridRedrawLock: turns a grid's redrawing off for a scope and restores the previous state
// when the scope ends.
class GridRedrawLock {
public:
    explicit GridRedrawLock(GridOperations& grid) : m_grid(grid), m_was(grid.SetRedraw(false)) {}
    ~GridRedrawLock() { m_grid.SetRedraw(m_was); }
    GridRedrawLock(const GridRedrawLock&) = delete;
    GridRedrawLock& operator=(const GridRedrawLock&) = delete;

private:
    GridOperations& m_grid;
    bool m_was;
};

} // namespace qx
