// DateIndex: the dates of fields 12, 20 and 21 as packed keys (date_walk.h): the start-date
// tree keeps each date's start key, the end-date tree its end key (the start part again for a
// date that is not a range), each with the set of records that carry it.
//
// The lookups give candidates for the date search operators, which then test each record:
// they never leave out a record that the test accepts (so they take every key of the boundary
// year, every B.C. key and every end key of year 0), and every lookup gives all records when
// the query has no year.
//
// The index owns its trees; the database attaches them to its key file and stores their
// headers. Page errors and database damage propagate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/fields/date_value.h"
#include "database/index/field_index.h"
#include "database/index/record_set_cache.h"
#include "database/record_set.h"
#include "database/storage/number_key_tree.h"

namespace qx {

class DateIndex : public FieldIndex {
public:
    // Fields 12, 20 and 21.
    DateIndex();

    // The trees, with every pending set written.
    NumberKeyTree& StartTree()
    {
        WritePending();
        return m_startTree;
    }
    NumberKeyTree& EndTree()
    {
        WritePending();
        return m_endTree;
    }

    // Deferred writes of the record sets (record_set_cache.h): the database defers them and
    // writes them before it stores its header.
    void SetDeferredWrites(bool deferred)
    {
        m_startSets.SetDeferred(deferred);
        m_endSets.SetDeferred(deferred);
    }
    void JoinBudget(PendingSetBudget& budget)
    {
        m_startSets.JoinBudget(budget);
        m_endSets.JoinBudget(budget);
    }
    void WritePending()
    {
        m_startSets.WritePending();
        m_endSets.WritePending();
    }
    size_t PendingFileBound() const
    {
        return m_startSets.PendingFileBound() + m_endSets.PendingFileBound();
    }
    void DiscardPending()
    {
        m_startSets.DiscardPending();
        m_endSets.DiscardPending();
    }

    // Candidates for "=": start keys not after the query's upper bound, intersected with end
    // keys not before its start. Keys that lie in `workerLeaves` leaves or more are read on
    // worker threads from copies of the leaves (stored_set_range.h), here and below, with the
    // same answer.
    void FindOverlapping(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                         size_t workerLeaves = SIZE_MAX);
    // Candidates for "<" and "<=": start keys not after the query's start.
    void FindBefore(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                    size_t workerLeaves = SIZE_MAX);
    void FindBeforeOrSame(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                          size_t workerLeaves = SIZE_MAX)
    {
        FindBefore(query, allRecords, result, workerLeaves);
    }
    // Candidates for ">" and ">=": end keys not before the query's start.
    void FindAfter(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                   size_t workerLeaves = SIZE_MAX);
    void FindAfterOrSame(const DateValue& query, const RecordSet& allRecords, RecordSet& result,
                         size_t workerLeaves = SIZE_MAX)
    {
        FindAfter(query, allRecords, result, workerLeaves);
    }

    // The answers for a year alone, exact from the keys' years (a key's year whatever its era,
    // as the record test compares years). Keys that lie in `workerLeaves` leaves or more are
    // read on worker threads as above.
    // The records with a start key of a year below `bound`.
    RecordSet StartYearsBelow(uint32_t bound, size_t workerLeaves = SIZE_MAX);
    // Into `sure` the records with an end key of year `floor` or later; into `maybe` those
    // of the rest with an end key of year 0 (a range written end first, which the test
    // compares by its start).
    void EndYearsFrom(uint32_t floor, RecordSet& sure, RecordSet& maybe,
                      size_t workerLeaves = SIZE_MAX);

protected:
    // A text without a year is not indexed.
    void AddFieldText(int32_t number, const CStyledString& field) override;
    void RemoveFieldText(int32_t number, const CStyledString& field) override;

private:
    // The union of the sets of the start keys below limit.
    RecordSet StartKeysBelow(uint64_t limit, size_t workerLeaves);
    // The union of the sets of the end keys at or above floor and of those below
    // kDateFrontKeyLimit.
    RecordSet EndKeysFrom(uint32_t floor, size_t workerLeaves);

    NumberKeyTree m_startTree;
    NumberKeyTree m_endTree;
    NumberRecordSetCache m_startSets{m_startTree};
    NumberRecordSetCache m_endSets{m_endTree};
};

} // namespace qx
