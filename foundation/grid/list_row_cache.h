// The rows of a cursor-backed list: a cache of 100 rows read on demand through a cursor over
// the list's objects, so a list of millions of objects reads only the rows it shows.
//
// Row n lives in slot n mod 100. A row is read from a cached neighbour by one cursor step when
// the neighbour is there, from the ends for the first and last rows, and by a seek to the n-th
// object otherwise; a row whose object cannot be reached keeps its row number with empty texts,
// so it is not tried again until its slot is reused or emptied.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/styled_string.h"

namespace qx {

// Where an object starts in its source (for a B-tree: leaf page and item index); page 0
// means no object.
struct RowPosition {
    uint32_t page = 0;
    int32_t item = 0;
    bool operator==(const RowPosition&) const = default;
};

struct ListRow {
    static constexpr int kColumns = 3;
    int32_t row = -1; // -1: empty slot
    std::array<CStyledString, kColumns> texts;
    RowPosition position;
    void Empty();
};

// The objects a list shows, in order, behind one cursor. Moves answer false when there is no
// such object and may raise the source's exceptions.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // The number of objects.
    virtual int32_t ObjectCount() const = 0;
    virtual bool MoveFirst() = 0;
    virtual bool MoveLast() = 0;
    virtual bool MoveNext() = 0;
    virtual bool MovePrev() = 0;
    // Object n, from 0.
    virtual bool MoveToIndex(int32_t n) = 0;
    virtual RowPosition GetPosition() const = 0;
    virtual void SetPosition(RowPosition position) = 0;
    // The number of objects before the first one at or after the text (upper-cased as the
    // source's keys are); the object count when the text is past every key; -1 when empty.
    virtual int32_t IndexOfText(const std::string& text) = 0;
    // Changes whenever positions taken before may have gone stale (the objects changed).
    virtual uint64_t Generation() const { return 0; }
};

class ListRowCache {
public:
    static constexpr int32_t kSlots = 100;

    ListRow& Slot(int32_t row) { return m_slots[static_cast<size_t>(row % kSlots)]; }
    // Empties every slot.
    void Clear();

private:
    std::array<ListRow, kSlots> m_slots;
};

// The row-reading algorithm over a cache and a cursor. The list fills a row's texts from the
// object at the cursor (ReadRow).
class CursorRows {
public:
    CursorRows() = default;
    virtual ~CursorRows() = default;

    // A new cursor (or none) empties the cache.
    void SetCursor(RowCursor* cursor);
    RowCursor* Cursor() const { return m_cursor; }
    void Clear() { m_cache.Clear(); }
    // Row n of rowCount rows, read when not cached (see the file comment). Without a cursor
    // the row is empty. A cursor whose generation moved empties the cache first.
    const ListRow& GetRow(int32_t n, int32_t rowCount);

protected:
    // Fills the row's texts from the object at the cursor's position; the texts are empty
    // when called.
    virtual void ReadRow(RowCursor& cursor, ListRow& row) = 0;
    // Moves the cursor to object n through its seek (lists show a wait cursor around it).
    virtual bool SeekRow(RowCursor& cursor, int32_t n) { return cursor.MoveToIndex(n); }

private:
    // Stores the cursor's position in the slot and fills it when moved is true.
    ListRow& Fill(ListRow& slot, bool moved);

    ListRowCache m_cache;
    RowCursor* m_cursor = nullptr;
    uint64_t m_generation = 0;
    ListRow m_none;
};

// The current row a refresh keeps: the old one (0 when none) while it is below the new count,
// else the last row; -1 when there are no rows.
int32_t RowKeptByRefresh(int32_t current, int32_t count);

} // namespace qx
