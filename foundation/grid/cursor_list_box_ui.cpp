/*
 * Connects a cursor-backed list to its grid window: grid notifications come in, cells are painted
 * from cached rows, and selection changes go out as queued list box events. A typed letter or
 * digit starts a one-shot timer, and its tick performs the jump. Cursor exceptions stop here, in
 * the drawing and in the jump.
 */
#include "foundation/grid/cursor_list_box_ui.h"

#include <wx/dc.h>
#include <wx/utils.h>

#include "platform/exceptions.h"

namespace qx {

CCursorListBox::CCursorListBox()
{
    m_typeAhead.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FinishTypeAhead(); });
}

CCursorListBox::~CCursorListBox()
{
    // The derived list that supplies Rows() is already destroyed here, so no tick may reach
    // FinishTypeAhead any more.
    m_typeAhead.Stop();
}

void CCursorListBox::Bind(GridListWindow* window, RowCursor* cursor, int32_t columns)
{
    AttachWindow(window);
    Rows().SetGrid(GridWindow());
    Rows().Bind(cursor, columns);
}

void CCursorListBox::DrawStyledCell(const CStyledString& text, GridNotification& record)
{
    m_painter.Draw(text, record, GridWindow() ? GridWindow()->GetFont() : record.dc->GetFont());
}

void CCursorListBox::OnDrawCell(int32_t column, int32_t row, GridNotification& record)
{
    record.alignment = Rows().ColumnAlignment(column);
    CStyledString text;
    try {
        const ListRow& cached = Rows().GetRow(row);
        if (column >= 0 && column < ListRow::kColumns)
            text = cached.texts[static_cast<size_t>(column)];
    } catch (const CException&) {
        // A row that cannot be read shows empty; its slot keeps it from being tried again.
    }
    DrawStyledCell(text, record);
    record.drawn = true;
}

void CCursorListBox::OnGridChar(int32_t, GridNotification& record)
{
    // Starting a running timer restarts it, so the wait counts from the last accepted key and a
    // quickly typed word makes one jump.
    if (Rows().OnGridChar(record.flags))
        m_typeAhead.StartOnce(kTypeAheadWaitMs);
}

void CCursorListBox::FinishTypeAhead()
{
    // Needed when the call does not come from the timer; otherwise a tick would still be pending.
    m_typeAhead.Stop();
    if (Rows().TypedText().empty())
        return;
    wxBusyCursor wait;
    try {
        Rows().FinishTypeAhead();
    } catch (const CException&) {
        // The jump is a convenience; a tree that cannot be searched leaves the row alone.
    }
}

void CCursorListBox::OnCurrentRowChanged(int32_t, GridNotification&)
{
    if (!Window())
        return;
    const int32_t row = Rows().CurrentRow();
    // The row is read once, so both events carry the same one even though they are delivered
    // later.
    QueueCommand(wxEVT_LISTBOX, kGridChildId, row, false);
    QueueCommand(wxEVT_LISTBOX, Window()->GetId(), row);
}

void CCursorListBox::OnCellDoubleClick(int32_t, GridNotification&)
{
    if (Window())
        QueueCommand(wxEVT_LISTBOX_DCLICK, Window()->GetId(), Rows().CurrentRow());
}

void CCursorListBox::OnEnterKey(int32_t row, GridNotification& record)
{
    OnCellDoubleClick(row, record);
}

void CCursorListBox::OnDestroyWindow()
{
    m_typeAhead.Stop();
    Rows().SetGrid(nullptr); // the grid goes with the window
}

} // namespace qx
