// How a record window steps through "its list": the records it was opened from, in the sort
// order it shows them. The window asks a RecordNavigator for the record a step leads to and
// keeps the five flags that enable its navigation commands (RecordNavigationState).
//
// SortedRecordNavigator is the navigator over a database: a set of records (the navigation
// set) in one of the database's sort orders, with the database's marked set.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "database/index/sorted_record_list.h"
#include "database/record_set.h"

namespace qx {

class DBDocument;
class DBRecord;

enum class RecordStep { First, Previous, Next, Last };

class RecordNavigator {
public:
    virtual ~RecordNavigator() = default;
    // The record number a step from `current` leads to, counting only marked records when
    // `markedOnly`; -1 when there is none. First and Last ignore `current`.
    virtual int32_t Find(RecordStep step, const DBRecord& current, bool markedOnly) = 0;
    // Some record of the list is marked.
    virtual bool HasMarked() = 0;
    // The record at or after `text` (UTF-8, the start of a sort key) in the list's order, else
    // the one before it; -1 when the list is empty or has no order.
    virtual int32_t FindNearest(std::string_view /*text*/) { return -1; }
};

// The enabling flags of the navigation commands. The marked flags are a hint: a marked step
// that finds nothing clears its flag.
struct RecordNavigationState {
    bool hasNext = false;
    bool hasPrevious = false;
    bool hasNextMarked = false;
    bool hasPreviousMarked = false;
    bool listHasMarked = false;
};

// All clear for a new record or without a navigator.
RecordNavigationState ComputeNavigationState(RecordNavigator* navigator, const DBRecord& record);

class SortedRecordNavigator : public RecordNavigator {
public:
    // `records` in sort order `sortIndex` of the document's database; the caller has prepared
    // the index (DocumentSorts::PrepareSortIndex). The document outlives the navigator.
    SortedRecordNavigator(DBDocument& document, const RecordSet& records, unsigned sortIndex);

    int32_t Find(RecordStep step, const DBRecord& current, bool markedOnly) override;
    bool HasMarked() override;
    int32_t FindNearest(std::string_view text) override;

private:
    RecordSet MarkedMembers();

    DBDocument& m_document;
    RecordSet m_records;
    SortedRecordListRef m_list;
};

} // namespace qx
