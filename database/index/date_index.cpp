#include "database/index/date_index.h"

#include <algorithm>
#include <functional>
#include <span>

#include "database/index/date_walk.h"
#include "database/index/record_set_tree.h"
#include "database/index/stored_set_range.h"
#include "database/storage/btree_cursor.h"
#include "foundation/styled_string.h"

namespace qx {
namespace {

void UniteAtCursor(BTreeCursor& cursor, uint32_t key, RecordSet& result)
{
    RecordSet set;
    if (cursor.ReadNumberObject(set, key))
        result.UnionWith(set);
}

// Past every key: a range without an end.
constexpr uint64_t kKeysEnd = uint64_t{UINT32_MAX} + 1;

constexpr uint32_t kAnnoDomini = 0x80000000u;

uint32_t KeyYear(uint32_t key)
{
    return (key >> 16) & kLargestDateKeyYear;
}

// The sets of the keys in [first, end) united from copies of the leaves, each into
// unions[into(key)] (-1: none), by default all into the first; false when the copies do not
// serve (the caller walks the keys).
bool ReadKeys(NumberKeyTree& tree, uint32_t first, uint64_t end, size_t workerLeaves,
              std::span<StoredSetUnion> unions, std::function<int(uint32_t key)> into = {})
{
    if (end <= first)
        return true;
    StoredSetRange range;
    range.first = NumberKeyTree::MainKey(first);
    if (end < kKeysEnd)
        range.end = NumberKeyTree::MainKey(static_cast<uint32_t>(end));
    if (into)
        range.into = [&into](ItemBytes key) { return into(LoadNumberKey(key)); };
    else
        range.into = [](ItemBytes) { return 0; };
    return UniteRangeFromLeafCopies(tree, range, workerLeaves, unions);
}

} // namespace

DateIndex::DateIndex() : FieldIndex(kDateIndexFields) {}

void DateIndex::AddFieldText(int32_t number, const CStyledString& field)
{
    const DateValue date(field.GetText());
    if (date.start.year == 0)
        return;
    m_startSets.Add(DateIndexKey(date.start), number);
    m_endSets.Add(DateIndexKey(date.end), number);
}

void DateIndex::RemoveFieldText(int32_t number, const CStyledString& field)
{
    const DateValue date(field.GetText());
    if (date.start.year == 0)
        return;
    m_startSets.Remove(DateIndexKey(date.start), number);
    m_endSets.Remove(DateIndexKey(date.end), number);
}

RecordSet DateIndex::StartKeysBelow(uint64_t limit, size_t workerLeaves)
{
    m_startSets.WritePending();
    RecordSet result;
    StoredSetUnion sets;
    if (ReadKeys(m_startTree, 0, limit, workerLeaves, std::span(&sets, 1)))
        return sets.Take();
    BTreeCursor cursor(&m_startTree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        const uint32_t key = cursor.GetNumberKey();
        if (key >= limit)
            break;
        UniteAtCursor(cursor, key, result);
    }
    return result;
}

RecordSet DateIndex::EndKeysFrom(uint32_t floor, size_t workerLeaves)
{
    m_endSets.WritePending();
    RecordSet result;
    // The walk from the last key down to floor, then the front keys below both limits; read
    // from copies, the same two ranges.
    StoredSetUnion sets;
    if (ReadKeys(m_endTree, floor, kKeysEnd, workerLeaves, std::span(&sets, 1))) {
        result = sets.Take();
    } else {
        BTreeCursor cursor(&m_endTree);
        for (bool on = cursor.MoveLast(); on; on = cursor.MovePrev()) {
            const uint32_t key = cursor.GetNumberKey();
            if (key < floor)
                break;
            UniteAtCursor(cursor, key, result);
        }
    }
    // B.C. dates and the year-0 ends of inverted ranges sort before every other key.
    if (ReadKeys(m_endTree, 0, std::min(kDateFrontKeyLimit, floor), workerLeaves,
                 std::span(&sets, 1))) {
        result.UnionWith(sets.Take());
        return result;
    }
    BTreeCursor cursor(&m_endTree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        const uint32_t key = cursor.GetNumberKey();
        if (key >= kDateFrontKeyLimit || key >= floor)
            break;
        UniteAtCursor(cursor, key, result);
    }
    return result;
}

void DateIndex::FindOverlapping(const DateValue& query, const RecordSet& allRecords,
                                RecordSet& result, size_t workerLeaves)
{
    if (query.start.year == 0) {
        result = allRecords;
        return;
    }
    result = StartKeysBelow(DateStartKeyLimit(DateQueryUpperBound(query)), workerLeaves);
    result.IntersectWith(EndKeysFrom(DateEndKeyFloor(query.start), workerLeaves));
}

void DateIndex::FindBefore(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                           size_t workerLeaves)
{
    if (query.start.year == 0) {
        result = allRecords;
        return;
    }
    result = StartKeysBelow(DateStartKeyLimit(query.start), workerLeaves);
}

void DateIndex::FindAfter(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                          size_t workerLeaves)
{
    if (query.start.year == 0) {
        result = allRecords;
        return;
    }
    result = EndKeysFrom(DateEndKeyFloor(query.start), workerLeaves);
}

RecordSet DateIndex::StartYearsBelow(uint32_t bound, size_t workerLeaves)
{
    m_startSets.WritePending();
    const auto below = [bound](uint32_t key) { return KeyYear(key) < bound; };
    // B.C. keys come first, each taken by its year; then the A.D. keys, whose years rise, up to
    // the first of the bound's year.
    const uint64_t end = bound <= kLargestDateKeyYear ? kAnnoDomini | bound << 16 : kKeysEnd;
    StoredSetUnion sets;
    if (ReadKeys(m_startTree, 0, end, workerLeaves, std::span(&sets, 1),
                 [&](uint32_t key) { return below(key) ? 0 : -1; }))
        return sets.Take();
    BTreeCursor cursor(&m_startTree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        const uint32_t key = cursor.GetNumberKey();
        if (below(key))
            sets.AddAt(m_startTree, cursor);
        else if (key & kAnnoDomini)
            break;
    }
    return sets.Take();
}

void DateIndex::EndYearsFrom(uint32_t floor, RecordSet& sure, RecordSet& maybe, size_t workerLeaves)
{
    m_endSets.WritePending();
    StoredSetUnion unions[2]; // sure, maybe
    const auto from = [floor](uint32_t key) { return KeyYear(key) >= floor; };
    // The A.D. keys from the floor's year on, walked down from the last.
    if (floor <= kLargestDateKeyYear &&
        !ReadKeys(m_endTree, kAnnoDomini | floor << 16, kKeysEnd, workerLeaves, unions)) {
        BTreeCursor cursor(&m_endTree);
        for (bool on = cursor.MoveLast(); on; on = cursor.MovePrev()) {
            const uint32_t key = cursor.GetNumberKey();
            if (!(key & kAnnoDomini) || !from(key))
                break;
            unions[0].AddAt(m_endTree, cursor);
        }
    }
    // The front keys: B.C. keys by their years, the year-0 ends undecided.
    const auto front = [&](uint32_t key) { return KeyYear(key) == 0 ? 1 : from(key) ? 0 : -1; };
    if (!ReadKeys(m_endTree, 0, kDateFrontKeyLimit, workerLeaves, unions, front)) {
        BTreeCursor cursor(&m_endTree);
        for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
            const uint32_t key = cursor.GetNumberKey();
            if (key >= kDateFrontKeyLimit)
                break;
            if (const int to = front(key); to >= 0)
                unions[to].AddAt(m_endTree, cursor);
        }
    }
    sure = unions[0].Take();
    maybe = unions[1].Take();
    maybe.ToggleMembers(maybe.Intersection(sure));
}

} // namespace qx
