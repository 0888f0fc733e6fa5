// SortedRecordCursor: a position in a SortedRecordList and the moves over it that count only
// the records of a given RecordSet (its members). The record list of the database window
// shows all, marked, found or grouped records through one cursor over one list, and moves
// first, last, next, previous, to the n-th row, to the next marked record, to the row of a
// typed text ("Go to Record") or to the record nearest a text; the record-ID search
// operators collect their records through it.
//
// The cursor holds a reference to its list (RefCounted) for its lifetime. A position is valid
// only while the list is unchanged; after a change, seek again (by record or by row). Moves
// that find nothing answer -1 (record numbers) or 0 (counts) and leave the cursor where it
// was. The text operations seek by the list's first sort key (SortedRecordList::SeekTextKey);
// the Collect operations compare first parts without the key's direction (they serve the
// ascending record-ID index). Page read errors and damage propagate. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/index/sorted_record_list.h"
#include "database/storage/btree_cursor.h"

namespace qx {

class DBRecord;
class RecordSet;

class SortedRecordCursor : public BTreeCursor {
public:
    // A cursor before the first item of the list's tree; takes a reference to the list (none
    // allowed: every move then finds nothing).
    explicit SortedRecordCursor(SortedRecordList* list);
    // Releases the list (which may destroy a temporary list).
    ~SortedRecordCursor();
    SortedRecordCursor(const SortedRecordCursor&) = delete;
    SortedRecordCursor& operator=(const SortedRecordCursor&) = delete;

    SortedRecordList* List() const { return m_list; }

    // Seeks the record's item; true when the list holds it.
    bool SeekRecord(const DBRecord& record);
    // SeekTextKey (text, first match): true when an item equals the search item.
    bool SeekText(std::string_view text);
    // The current item; empty off an item or without a list.
    SortItem GetCurrentKey() const;
    // The record number of the current item; -1 off an item.
    int32_t GetRecordNumber() const;

    // The n-th member (from 0) counted from the first item forwards or from the last item
    // backwards; -1 when there are n or fewer.
    int32_t MoveToNth(int32_t n, const RecordSet& set, bool forward);
    // The first member after (forward) or before the cursor's item; -1 when none. A cursor
    // that has fallen off the list finds nothing.
    int32_t Step(const RecordSet& set, bool forward);
    // From the item after (or before) the cursor's, counts the members of `listSet` passed; at
    // the first that is also in `target` the cursor stops and the count (that item included)
    // is answered; 0 when none.
    int32_t StepToMember(const RecordSet& listSet, const RecordSet& target, bool forward);
    // "Go to Record": the row, in the list as shown (ascending or descending), of the first
    // member at or after the text's position; the cursor is put on it. When no member follows,
    // the member count, with the cursor where the seek left it.
    int32_t SeekTextRow(std::string_view text, const RecordSet& set, bool ascending);
    // The first member at or after the text (first match), forwards.
    int32_t FindFromText(std::string_view text, const RecordSet& set);
    // From the last item that begins with the text's key part (or the first item after the
    // text), included, backwards to the first member.
    int32_t FindBeforeText(std::string_view text, const RecordSet& set);
    // Forward: FindFromText, else FindBeforeText; backward: the other way round.
    int32_t FindNearest(std::string_view text, const RecordSet& set, bool forward);

    // Adds to `out` the record numbers of the items whose first part is equal to, below,
    // below or equal, above, or above or equal to the text's search part.
    void CollectEqual(std::string_view text, RecordSet& out);
    void CollectLess(std::string_view text, RecordSet& out);
    void CollectLessOrEqual(std::string_view text, RecordSet& out);
    void CollectGreater(std::string_view text, RecordSet& out);
    void CollectGreaterOrEqual(std::string_view text, RecordSet& out);

private:
    // One item of a walk: where it is and its record number.
    struct Place {
        uint32_t page;
        int32_t index;
        int32_t record;
    };
    class Walk;

    void MoveTo(const Place& place) { SetPosition(place.page, place.index, onItem); }
    // The search item of the text for the list's first key.
    SortItem SearchItem(std::string_view text);
    // Adds items from one end while `keep` (the first part's order against the search part)
    // holds; stops at the first item that fails.
    template <class Keep>
    void CollectFromEnd(std::string_view text, bool forward, RecordSet& out, Keep keep);

    SortedRecordList* m_list;
};

}  // namespace qx
