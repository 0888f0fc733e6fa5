/*
 * Serves rows by number from a cursor, reading as little as it can. GetRow returns a cached row
 * when its slot holds that number; otherwise it steps from a cached neighbour, goes to the first
 * or last row, or seeks. Fill then stores the position and the row's data.
 */
#include "foundation/grid/list_row_cache.h"

namespace qx {

void ListRow::Empty()
{
    row = -1;
    for (CStyledString& text : texts)
        text.Empty();
    position = {};
}

void ListRowCache::Clear()
{
    for (ListRow& slot : m_slots)
        slot.Empty();
}

void CursorRows::SetCursor(RowCursor* cursor)
{
    m_cursor = cursor;
    m_generation = cursor ? cursor->Generation() : 0;
    m_cache.Clear();
}

// The reference points into a cache slot or the shared blank row, so a later call may change what
// it shows.
const ListRow& CursorRows::GetRow(int32_t n, int32_t rowCount)
{
    if (!m_cursor || n < 0) {
        m_none.Empty();
        return m_none;
    }
    // Positions of a changed source would name other objects, or freed pages.
    if (m_cursor->Generation() != m_generation) {
        m_generation = m_cursor->Generation();
        m_cache.Clear();
    }
    ListRow& slot = m_cache.Slot(n);
    if (slot.row == n)
        return slot;
    slot.Empty();
    // Numbered before any read: a row whose read fails stays empty and is not tried again.
    slot.row = n;

    RowCursor& cursor = *m_cursor;
    if (n > 0) {
        ListRow& before = m_cache.Slot(n - 1);
        // A neighbour whose read failed has its number but no position, so it cannot serve as a
        // starting point.
        if (before.row == n - 1 && before.position.page != 0) {
            cursor.SetPosition(before.position);
            return Fill(slot, cursor.MoveNext());
        }
        before.Empty();
    }
    ListRow& after = m_cache.Slot(n + 1);
    if (after.row == n + 1 && after.position.page != 0) {
        cursor.SetPosition(after.position);
        return Fill(slot, cursor.MovePrev());
    }
    after.Empty();
    if (n == 0)
        return Fill(slot, cursor.MoveFirst());
    if (n == rowCount - 1)
        return Fill(slot, cursor.MoveLast());
    return Fill(slot, SeekRow(cursor, n));
}

ListRow& CursorRows::Fill(ListRow& slot, bool moved)
{
    if (moved) {
        slot.position = m_cursor->GetPosition();
        ReadRow(*m_cursor, slot);
    }
    return slot;
}

// Row 9 of a list now 5 long becomes 4; no current row (-1) becomes 0.
int32_t RowKeptByRefresh(int32_t current, int32_t count)
{
    if (count <= 0)
        return -1;
    const int32_t row = current < 0 ? 0 : current;
    return row < count ? row : count - 1;
}

} // namespace qx
