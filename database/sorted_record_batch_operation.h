// SortedRecordBatchOperation: a pass over the records of a set in the order of a sorted list
// (renumbering, bibliography output). Each record is opened through the database document's
// session (DocumentSession::OpenRecord, no window) and handed to Process between AddRef and
// Release.
//
// Run: Begin; the members in list order (or reversed); End, always, so the database is
// flushed. The pass fails (Run answers false) at the first record that cannot be opened, a
// Process answering 0 or throwing (reported once), or Stop in the progress window.
//
// For its whole length a pass holds its document and keeps its database busy
// (db_busy_guard.h); ProcessNext holds both from the Begin it runs to the End it runs. The
// operation's cursor holds the list. Process must not change the list being walked: a
// cursor position is lost when its list changes. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "database/index/sorted_record_cursor.h"
#include "database/record_set.h"

namespace qx {

class DBRecord;
class DocumentSession;
struct RecordPassHold;

class SortedRecordBatchOperation {
public:
    // Non-zero: go on (the value is handed back by ProcessNext).
    using Result = intptr_t;

    // Copies the set; `ascending` false walks the list backwards. The session is not owned
    // and must outlive the operation.
    SortedRecordBatchOperation(DocumentSession* session, SortedRecordList* list,
                               const RecordSet& records, bool ascending);
    virtual ~SortedRecordBatchOperation();
    SortedRecordBatchOperation(const SortedRecordBatchOperation&) = delete;
    SortedRecordBatchOperation& operator=(const SortedRecordBatchOperation&) = delete;

    // The whole pass (see above); true when every member was processed.
    virtual bool Run(bool progress, unsigned captionId);
    // The next record for callers that drive the pass themselves: Process's result for it,
    // or 0 at the end. End has run then, and the next call starts again from the first
    // member; a record that cannot be opened, or whose Process answers 0 or throws, ends the
    // pass the same way.
    virtual Result ProcessNext();
    // The next ProcessNext starts from the first member again (a pass under way is left
    // without its End).
    virtual void Reset();
    // Before the first record; nothing.
    virtual void Begin();
    // After the pass, failed or not: flushes the document's database.
    virtual void End();
    // The work on one record; 0 ends the pass as failed.
    virtual Result Process(DBRecord& record) = 0;

    // Replaces the session and the set of records to visit.
    void SetRecords(DocumentSession* session, const RecordSet& records);

    DocumentSession* GetSession() const { return m_session; }
    const RecordSet& GetRecords() const { return m_records; }
    SortedRecordCursor& GetCursor() { return m_cursor; }
    int32_t GetCurrentRecordNumber() const { return m_current; }
    int32_t GetDoneCount() const { return m_done; }

protected:
    DocumentSession* m_session;
    RecordSet m_records;
    SortedRecordCursor m_cursor;
    bool m_ascending;
    int32_t m_current = -1;
    int32_t m_done = 0;

private:
    // Opens record n and runs Process on it; `failed` when it cannot be opened or throws.
    Result ProcessRecordNumber(int32_t number, bool& failed);
    // End, reported when it throws; answers false then.
    bool RunEnd();

    std::unique_ptr<RecordPassHold> m_hold; // across ProcessNext calls
};

} // namespace qx
