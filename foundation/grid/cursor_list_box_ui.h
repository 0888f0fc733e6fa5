// CCursorListBox: a grid list whose rows come from a cursor through a CursorList (the row
// cache, refresh and type-ahead). It draws each cell's styled text run by run, waits 400 ms
// after a typed letter or digit (its own timer) before jumping, and tells its parent through
// queued events, never from inside the handler that caused them:
//   - wxEVT_LISTBOX (the list window's id) when the current row changes, after a
//     wxEVT_LISTBOX with the grid's id queued to the list window itself;
//   - wxEVT_LISTBOX_DCLICK (the list window's id) on a double-click or Enter.
// Each event's object is the list window.
#pragma once

#include <wx/font.h>
#include <wx/timer.h>

#include "foundation/grid/cursor_list.h"
#include "foundation/grid/grid_list_box_ui.h"
#include "foundation/grid/styled_cell_painter_ui.h"

namespace qx {

class CCursorListBox : public CGridListBox {
public:
    CCursorListBox();
    ~CCursorListBox() override;

    // The rows this list shows; the derived list owns them.
    virtual CursorList& Rows() = 0;
    // Binds to the window and shows the cursor's objects in `columns` columns.
    void Bind(GridListWindow* window, RowCursor* cursor, int32_t columns);
    void SetSource(RowCursor* cursor) { Rows().SetSource(cursor); }
    void Refresh() { Rows().Refresh(); }

    // Draws one cell: the record's colours and alignment, the text run by run from 2 pixels
    // inside the cell, each run in the grid's font or a font made for it (the grid clips the
    // DC to the cell while the cell is drawn).
    void DrawStyledCell(const CStyledString& text, GridNotification& record);

    void OnDrawCell(int32_t column, int32_t row, GridNotification& record) override;
    void OnGridChar(int32_t row, GridNotification& record) override;
    void OnCurrentRowChanged(int32_t row, GridNotification& record) override;
    void OnCellDoubleClick(int32_t row, GridNotification& record) override;
    void OnEnterKey(int32_t row, GridNotification& record) override;
    void OnDestroyWindow() override;

    // Ends a waiting type-ahead now (tests; the timer calls it after the wait).
    void FinishTypeAhead();
    bool TypeAheadWaiting() const { return m_typeAhead.IsRunning(); }

private:
    wxTimer m_typeAhead;
    StyledCellPainter m_painter;
};

} // namespace qx
