/*
 * Walks a set of records in list order and hands each one, opened, to the virtual Process. Run
 * drives the whole pass in one call, while ProcessNext does one record per call and keeps its
 * state in m_current and m_hold between calls. Both go through ProcessRecordNumber and finish with
 * RunEnd.
 */
#include "database/sorted_record_batch_operation.h"

#include <exception>

#include "database/document_session.h"
#include "database/record.h"
#include "database/record_pass_support.h"
#include "foundation/messages/error_reports.h"
#include "foundation/tasks/progress.h"

namespace qx {

SortedRecordBatchOperation::SortedRecordBatchOperation(DocumentSession* session,
                                                       SortedRecordList* list,
                                                       const RecordSet& records, bool ascending)
    : m_session(session), m_records(records), m_cursor(list), m_ascending(ascending)
{
}

SortedRecordBatchOperation::~SortedRecordBatchOperation() = default;

void SortedRecordBatchOperation::SetRecords(DocumentSession* session, const RecordSet& records)
{
    m_session = session;
    m_records = records;
}

bool SortedRecordBatchOperation::Run(bool progress, unsigned captionId)
{
    const RecordPassHold hold(*m_session);
    Begin();
    std::unique_ptr<ProgressReporter> reporter;
    if (progress)
        reporter = MakeProgress(0, m_records.Count(), captionId);
    bool complete = false;
    try {
        int32_t n = m_cursor.MoveToNth(0, m_records, m_ascending);
        for (;;) {
            m_current = n;
            // Only running out of records counts as complete. If the first move already answers
            // -1, no record is processed and the pass still succeeds.
            if (n == -1) {
                complete = true;
                break;
            }
            bool failed = false;
            if (ProcessRecordNumber(n, failed) == 0 || failed)
                break;
            if (reporter) {
                ++m_done;
                // A false answer from the reporter leaves the loop with complete still false, so a
                // stopped pass is reported as failed.
                if (!reporter->UpdateProgress(m_done))
                    break;
            }
            n = m_cursor.Step(m_records, m_ascending);
        }
    } catch (const std::exception& e) {
        // A page that cannot be read: the pass fails, and End still flushes.
        ReportException(e);
        complete = false;
    }
    // This stands outside the try block so that End also runs after a failure or a stop. A pass
    // that visited every record still fails when End throws.
    const bool ended = RunEnd();
    return complete && ended;
}

SortedRecordBatchOperation::Result SortedRecordBatchOperation::ProcessNext()
{
    int32_t n;
    // Here -1 means that no pass is under way, so the hold is taken and Begin runs before the
    // first move.
    if (m_current == -1) {
        m_hold = std::make_unique<RecordPassHold>(*m_session);
        Begin();
        n = m_cursor.MoveToNth(0, m_records, m_ascending);
    } else {
        n = m_cursor.Step(m_records, m_ascending);
    }
    m_current = n;
    bool failed = false;
    const Result result = n == -1 ? 0 : ProcessRecordNumber(n, failed);
    if (n == -1 || failed || result == 0) {
        // The end, or a record that ends the pass: End runs, and the next call starts over.
        m_current = -1;
        RunEnd();
        // The hold is released only after End has used the session.
        m_hold.reset();
        return 0;
    }
    ++m_done;
    return result;
}

SortedRecordBatchOperation::Result SortedRecordBatchOperation::ProcessRecordNumber(int32_t number,
                                                                                   bool& failed)
{
    Result result = 0;
    // The result stays 0 when the record cannot be opened, because Process then never assigns it.
    failed = !WithOpenRecord(*m_session, number, true,
                             [&](DBRecord& record) { result = Process(record); });
    return result;
}

bool SortedRecordBatchOperation::RunEnd()
{
    try {
        End();
        return true;
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
}

void SortedRecordBatchOperation::Reset()
{
    m_current = -1;
    m_hold.reset();
}

void SortedRecordBatchOperation::Begin() {}

void SortedRecordBatchOperation::End()
{
    m_session->FlushHeader();
}

} // namespace qx
