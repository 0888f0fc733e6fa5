// RecordBatchOperation: a pass over the records of a set that opens each record through its
// database document's session (DocumentSession::OpenRecord, no window), as the user's own
// edits do: a record open in a window is the same object, with the window's edits pulled in
// first. Global edit, find and replace, change workform, move field and the delimited export
// derive from it.
//
// Run (progress flag, caption): nothing at all (neither Begin nor Commit) for an empty set;
// otherwise Begin, each member in ascending order (ProcessRecord between AddRef and Release),
// then Commit, also after a stop. A ProcessRecord answering false, or Stop in the progress
// window, stops the pass after the current record. A record that cannot be opened or whose
// ProcessRecord throws is counted as failed and the pass goes on; the failures are reported
// once, after Commit (IDS_RECORDS_FAILED with the count). Run answers true only when the pass was
// neither stopped nor had a failure, and Commit succeeded (a Commit that throws is reported).
//
// With a progress window the pass visits at most as many records as the set held at
// construction (records added to the set meanwhile are not reached); without one it runs to
// the set's last member.
//
// For its whole length a pass holds its document (a reference) and keeps the database busy
// (db_busy_guard.h): the progress window dispatches events, and no command may close or
// restructure the database in the middle. ProcessNext holds both from its first step to its
// last. Main thread only.
#pragma once

#include "resources/strings_passes.h"

#include <cstdint>
#include <memory>

namespace qx {

class DBRecord;
class DocumentSession;
struct RecordPassHold;
class RecordSet;

class RecordBatchOperation {
public:
    // Neither is owned; both must outlive the operation. The member count is taken now.
    RecordBatchOperation(DocumentSession* session, const RecordSet* records);
    virtual ~RecordBatchOperation();
    RecordBatchOperation(const RecordBatchOperation&) = delete;
    RecordBatchOperation& operator=(const RecordBatchOperation&) = delete;

    // The whole pass (see above).
    virtual bool Run(bool progress, unsigned captionId);
    // One record per call, for callers that drive the pass themselves: true after a record
    // was processed (ProcessRecord's answer is not used), false when the pass is over (Commit
    // has run then, and further calls answer false). A record that cannot be opened or that
    // throws ends the pass (counted and reported as failed).
    virtual bool ProcessNext();
    // Current = the member at the 1-based position; false when the set has fewer members.
    virtual bool First(int32_t startPosition);
    // Current = the next member; false when there is none or the processed count has reached
    // the member count.
    virtual bool Next();
    // Before the first record; empty.
    virtual void Begin();
    // After the last record: flushes the document's database (FlushHeader).
    virtual void Commit();
    // The work on one record; false stops the pass.
    virtual bool ProcessRecord(DBRecord& record) = 0;

    DocumentSession* GetSession() const { return m_session; }
    const RecordSet* GetRecordSet() const { return m_records; }
    bool IsStopped() const { return m_stopped; }
    int32_t GetCurrentRecordNumber() const { return m_current; }
    int32_t GetProcessedCount() const { return m_processed; }
    // Records that could not be opened or whose processing threw, in the last pass.
    int32_t GetFailedCount() const { return m_failed; }
    // False after a Commit that threw (a full disk): nothing the pass changed was kept, as the
    // database's journal puts its files back as they were before the pass.
    bool IsCommitted() const { return m_committed; }

protected:
    DocumentSession* m_session;
    const RecordSet* m_records;
    bool m_stopped = false;
    int32_t m_startPosition = 1;
    int32_t m_memberCount;
    int32_t m_current = -1;
    int m_state =
        -1; // ProcessNext: -1 not started, 0 nothing (more) to visit, 1 on the first, 2 under way
    int32_t m_processed = 0;
    int32_t m_failed = 0;
    bool m_committed = true;

private:
    // Opens the current record (no window) and runs ProcessRecord on it between AddRef and
    // Release. Answers false when the record could not be opened or threw (counted).
    bool ProcessCurrent(bool& goOn);
    // Commit, then the failure report; false when Commit threw (reported).
    bool Finish();

    std::unique_ptr<RecordPassHold>
        m_hold; // the document and the busy guard across ProcessNext calls
};

} // namespace qx
