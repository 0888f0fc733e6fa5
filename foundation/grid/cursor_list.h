// CursorList: the headless part of a cursor-backed grid list: its rows come from a RowCursor
// through the row cache, its grid's row count follows the cursor's object count, and typed
// letters and digits jump to the first row at or after the typed text.
//
// Type-ahead: OnGridChar collects letters and digits; the window restarts a 400 ms wait after
// each (its own timer: every list waits on its own, and nothing is dispatched from inside the
// handler), and when the wait ends FinishTypeAhead moves to the row. The typed text is cut at
// 255 characters, the longest key text a cursor looks up.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/grid/grid_operations.h"
#include "foundation/grid/list_row_cache.h"

namespace qx {

inline constexpr int kTypeAheadWaitMs = 400;
inline constexpr size_t kMaxTypedText = 255;

class CursorList : public CursorRows {
public:
    CursorList() = default;

    // The grid the list drives (not owned); set before the other operations.
    void SetGrid(GridOperations* grid) { m_grid = grid; }
    GridOperations* Grid() const { return m_grid; }

    // With redrawing off: the cursor, the column count, no lines between columns or rows;
    // with a cursor, row 0 current and the row count = its object count.
    void Bind(RowCursor* cursor, int32_t columns);
    // With redrawing off: the cache emptied and the cursor taken; with a cursor, row 0 current
    // and the row count = its object count; without one, no rows.
    void SetSource(RowCursor* cursor);
    // With redrawing off: the cache emptied, the row count taken again from the cursor and the
    // current row kept (RowKeptByRefresh).
    void Refresh();
    // Row n of the grid's rows.
    const ListRow& GetRow(int32_t n) { return CursorRows::GetRow(n, RowCount()); }
    // The current row, -1 when none.
    int32_t CurrentRow() const { return m_grid ? m_grid->GetCurrentRow() : -1; }

    // The character notification's flags: Home and End move to the first and last rows; a
    // letter or digit is added to the typed text and the answer is true (the caller starts
    // or restarts its wait). Nothing happens without rows.
    bool OnGridChar(int32_t flags);
    // The end of the wait: the row of the typed text (at most the last row) becomes current
    // and the text is emptied.
    void FinishTypeAhead();
    const std::string& TypedText() const { return m_typed; }

    // Text alignment of columns 0 and 1 (TA_LEFT or TA_RIGHT).
    int32_t ColumnAlignment(int32_t column) const;
    void SetColumnAlignment(int32_t column, int32_t alignment);

private:
    int32_t RowCount() const { return m_grid ? m_grid->GetRowCount() : 0; }
    int32_t SourceCount() const;

    GridOperations* m_grid = nullptr;
    std::string m_typed;
    int32_t m_alignment[2] = {0, 0};
};

} // namespace qx
