// SortedRecordCursor: a position in a SortedRecordList and the walks over it that count only
// the records of a given set (a member is an item whose record number is in the set). The
// record list of a database window, "Go to Record" and the record-ID search operators use it.
//
// The cursor holds a reference to its list for its lifetime (SortedRecordListRef), so a
// temporary list lives as long as a cursor on it. A position is valid only while the list is
// unchanged: after a change, seek again. Operations that answer a record number answer -1
// when nothing is found, counts answer 0; the cursor then stays where it was (or where the
// seek of a text operation left it). Page errors propagate. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/index/sorted_record_list.h"
#include "database/storage/btree_cursor.h"

namespace qx {

class DBRecord;
class RecordSet;

// Walks shorter than this are cheaper than a lookup in the leaf counts (whose first lookups
// read the list's leaves from the first one on).
inline constexpr int32_t kCountedWalkLimit = 1024;

class SortedRecordCursor {
public:
    // A cursor before the first item of the list (which may be null: then every operation
    // finds nothing).
    explicit SortedRecordCursor(SortedRecordList* list = nullptr);

    SortedRecordList* List() const { return m_list.Get(); }
    // The position, for saving (SetPosition) and for the grid lists.
    BTreeCursor& Position() { return m_cursor; }
    const BTreeCursor& Position() const { return m_cursor; }
    // The current item; empty when not on one.
    SortItem GetCurrentKey() const;
    // The record number of the current item; -1 when not on one.
    int32_t CurrentRecord() const;

    // Seeks the record's item; true when it is in the list.
    bool SeekRecord(const DBRecord& record);
    // SortedRecordList::SeekTextKey with the first match.
    bool SeekText(std::string_view text);

    // The n-th member (from 0) counted from the first item (forward) or the last (backward).
    int32_t MoveToNth(int32_t n, const RecordSet& set, bool forward);
    // For a caller whose every item is a member, without a walk (through the list's leaf
    // counts): the record of item n (from 0) counted from the first item (forward) or the
    // last, -1 past the end; and the number of items before the record's item counted that
    // way, -1 when the list has no item for it. The cursor is put on the item found.
    int32_t MoveToItem(uint32_t n, bool forward);
    int32_t ItemRowOf(const DBRecord& record, bool forward);
    // The first member after (forward) or before the current item.
    int32_t Step(const RecordSet& set, bool forward);
    // Counts the members of listSet after (before) the current item up to and including the
    // first that is also in targetSet, and rests there; 0 when there is none among the first
    // `most` members.
    int32_t StepToMember(const RecordSet& listSet, const RecordSet& targetSet, bool forward,
                         int32_t most = INT32_MAX);
    // "Go to Record": the row of the record a text leads to in the list shown ascending (or
    // descending), counting members only; the member count when no member follows the text.
    int32_t SeekTextRow(std::string_view text, const RecordSet& set, bool ascending);
    // The first member at or after the text.
    int32_t FindFromText(std::string_view text, const RecordSet& set);
    // The last member at or before the last item beginning with the text (or the first after it).
    int32_t FindBeforeText(std::string_view text, const RecordSet& set);
    // FindFromText, else FindBeforeText (forward); the other way round backward.
    int32_t FindNearest(std::string_view text, const RecordSet& set, bool forward);

    // Record-ID search operators, over a list whose first key is ascending: the records whose
    // first part compares equal, below, below or equal, above, above or equal to the text's.
    // Directions are not applied.
    void CollectEqual(std::string_view text, RecordSet& output);
    void CollectLess(std::string_view text, RecordSet& output);
    void CollectLessOrEqual(std::string_view text, RecordSet& output);
    void CollectGreater(std::string_view text, RecordSet& output);
    void CollectGreaterOrEqual(std::string_view text, RecordSet& output);

private:
    bool OnItem(const BTreeCursor& at) const;
    // One item on; false (and nothing useful in `at`) at the end.
    bool Move(BTreeCursor& at, bool forward) const;
    // From `at` (included) on, the first member: the cursor is put there.
    int32_t FirstMemberFrom(BTreeCursor at, const RecordSet& set, bool forward);
    int32_t RecordAt(const BTreeCursor& at) const;
    // The search item of a text (the list's first key).
    SortItem SearchItem(std::string_view text);
    // Adds the record numbers from the first (forward) or last item while keep(order) holds,
    // order being the item's first part against the search part.
    template <class Keep>
    void CollectWhile(std::string_view text, RecordSet& output, bool forward, Keep keep);

    SortedRecordListRef m_list;
    BTreeCursor m_cursor;
};

} // namespace qx
