// WorkformIndex: the records of each workform, kept under the workform's name as the workform
// list gives it for the record's workform id (an unknown id gives the default workform's
// name). Keys compare byte by byte, so names order by their byte values, case included. Each
// set is named with its workform name.
//
// The index owns its tree; the database attaches it to its key file and stores its header.
// The workform list is referenced and must outlive the index. Page errors and database damage
// propagate.
#pragma once

#include <functional>
#include <string>

#include "database/index/record_set_cache.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"

namespace qx {

class DBRecord;
class WorkformListBase;

class WorkformIndex : public CachedSetTree {
public:
    explicit WorkformIndex(const WorkformListBase& workforms);
    WorkformIndex(const WorkformIndex&) = delete;
    WorkformIndex& operator=(const WorkformIndex&) = delete;

    // The record joins the set of its workform's name.
    void AddRecord(const DBRecord& record);
    // Nothing when the workform ids are equal; else the record leaves the old name's set and
    // joins the new one's.
    void UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord);
    // The record leaves the set of its workform's name; the key goes with its last record.
    void RemoveRecord(const DBRecord& record);

    // Searches "=", "<", ">", "<=" and ">=" on a workform name.
    void LookupRecordSet(const std::string& name, RecordSet& result);
    void RecordSetsBefore(const std::string& name, RecordSet& result);
    void RecordSetsAfter(const std::string& name, RecordSet& result);
    void RecordSetsBeforeOrSame(const std::string& name, RecordSet& result);
    void RecordSetsAfterOrSame(const std::string& name, RecordSet& result);

    // The union of the sets of the names `takes` accepts, each name as its key holds it.
    void RecordSetsNamed(const std::function<bool(const std::string& name)>& takes,
                         RecordSet& result);

    // The key of a workform id: its name.
    std::string NameOf(int16_t workform) const;
    // The list the names come from.
    const WorkformListBase& Workforms() const { return m_workforms; }

private:
    const WorkformListBase& m_workforms;
};

} // namespace qx
