#include "database/index/date_index.h"

#include "database/index/date_walk.h"
#include "database/index/record_set_tree.h"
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

RecordSet DateIndex::StartKeysBelow(uint64_t limit)
{
    m_startSets.WritePending();
    RecordSet result;
    BTreeCursor cursor(&m_startTree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        const uint32_t key = cursor.GetNumberKey();
        if (key >= limit)
            break;
        UniteAtCursor(cursor, key, result);
    }
    return result;
}

RecordSet DateIndex::EndKeysFrom(uint32_t floor)
{
    m_endSets.WritePending();
    RecordSet result;
    BTreeCursor cursor(&m_endTree);
    for (bool on = cursor.MoveLast(); on; on = cursor.MovePrev()) {
        const uint32_t key = cursor.GetNumberKey();
        if (key < floor)
            break;
        UniteAtCursor(cursor, key, result);
    }
    // B.C. dates and the year-0 ends of inverted ranges sort before every other key.
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext()) {
        const uint32_t key = cursor.GetNumberKey();
        if (key >= kDateFrontKeyLimit || key >= floor)
            break;
        UniteAtCursor(cursor, key, result);
    }
    return result;
}

void DateIndex::FindOverlapping(const DateValue& query, const RecordSet& allRecords,
                                RecordSet& result)
{
    if (query.start.year == 0) {
        result = allRecords;
        return;
    }
    result = StartKeysBelow(DateStartKeyLimit(DateQueryUpperBound(query)));
    result.IntersectWith(EndKeysFrom(DateEndKeyFloor(query.start)));
}

void DateIndex::FindBefore(const DateValue& query, const RecordSet& allRecords, RecordSet& result)
{
    if (query.start.year == 0) {
        result = allRecords;
        return;
    }
    result = StartKeysBelow(DateStartKeyLimit(query.start));
}

void DateIndex::FindAfter(const DateValue& query, const RecordSet& allRecords, RecordSet& result)
{
    if (query.start.year == 0) {
        result = allRecords;
        return;
    }
    result = EndKeysFrom(DateEndKeyFloor(query.start));
}

} // namespace qx
