/*
 * Works out which record a step through a sorted list leads to and which navigation commands to
 * enable. Every search opens a new cursor on the sort list and passes it the navigation set, or
 * the marked part of that set, so no position is kept between calls. The marked part is
 * intersected again each time it is needed, so it follows changes to the document's marks.
 */
#include "editing/record_navigation.h"

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/index/sorted_record_cursor.h"
#include "database/record.h"

namespace qx {

RecordNavigationState ComputeNavigationState(RecordNavigator* navigator, const DBRecord& record)
{
    RecordNavigationState state;
    if (!navigator || record.GetRecordNumber() == kNewRecordNumber)
        return state;
    state.listHasMarked = navigator->HasMarked();
    state.hasNext = navigator->Find(RecordStep::Next, record, false) >= 0;
    state.hasPrevious = navigator->Find(RecordStep::Previous, record, false) >= 0;
    // Marks are tested for the list as a whole, not for the side the step goes to: if the only
    // marked record lies behind the current one, hasNextMarked is still set when there is a next
    // record.
    state.hasNextMarked = state.hasNext && state.listHasMarked;
    state.hasPreviousMarked = state.hasPrevious && state.listHasMarked;
    return state;
}

SortedRecordNavigator::SortedRecordNavigator(DBDocument& document, const RecordSet& records,
                                             unsigned sortIndex)
    : m_document(document), m_list(document.Sorts().GetSortIndex(sortIndex, records))
{
    m_records.AssignMembers(records);
}

RecordSet SortedRecordNavigator::MarkedMembers()
{
    return m_records.Intersection(m_document.GetMarkedRecords());
}

bool SortedRecordNavigator::HasMarked()
{
    return MarkedMembers().Count() > 0;
}

int32_t SortedRecordNavigator::Find(RecordStep step, const DBRecord& current, bool markedOnly)
{
    if (!m_list)
        return -1;
    const RecordSet marked = markedOnly ? MarkedMembers() : RecordSet();
    // Both operands are lvalues, so the reference binds without copying either set.
    const RecordSet& set = markedOnly ? marked : m_records;
    SortedRecordCursor cursor(m_list.Get());
    switch (step) {
    case RecordStep::First:
        return cursor.MoveToNth(0, set, true);
    case RecordStep::Last:
        return cursor.MoveToNth(0, set, false);
    case RecordStep::Next:
    case RecordStep::Previous:
        // Next and Previous start from the current record's place in the list; a record that
        // cannot be found there has no neighbours.
        if (!cursor.SeekRecord(current))
            return -1;
        return cursor.Step(set, step == RecordStep::Next);
    }
    return -1;
}

int32_t SortedRecordNavigator::FindNearest(std::string_view text)
{
    if (!m_list)
        return -1;
    SortedRecordCursor cursor(m_list.Get());
    return cursor.FindNearest(text, m_records, true);
}

} // namespace qx
