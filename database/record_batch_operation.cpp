/*
 * Drives a pass over a record set, either whole in Run or one record per call in ProcessNext. Both
 * step with First and Next, work through ProcessCurrent and end in Finish, which commits before it
 * reports failures. They share the position and the counters, and both hold the session during the
 * work.
 */
#include "database/record_batch_operation.h"

#include <exception>

#include "database/document_session.h"
#include "database/record.h"
#include "database/record_pass_support.h"
#include "database/record_set.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "platform/prompt.h"
#include "resources/strings_passes.h"

namespace qx {

RecordBatchOperation::RecordBatchOperation(DocumentSession* session, const RecordSet* records)
    : m_session(session), m_records(records), m_memberCount(records->Count())
{
}

// Defined here because the header only declares RecordPassHold, and destroying m_hold needs the
// complete type.
RecordBatchOperation::~RecordBatchOperation() = default;

bool RecordBatchOperation::Run(bool progress, unsigned captionId)
{
    // Declared before the reporter, so it is released after the progress window has gone.
    const RecordPassHold hold(*m_session);
    m_failed = 0;
    std::unique_ptr<ProgressReporter> reporter;
    if (progress)
        reporter = MakeProgress(0, m_records->Count(), captionId);
    if (!First(m_startPosition))
        return !m_stopped;
    Begin();
    do {
        bool goOn = true;
        // The result is not needed: when ProcessRecord throws, goOn keeps its true and the pass
        // moves on.
        ProcessCurrent(goOn);
        if (!goOn) {
            m_stopped = true;
            break;
        }
        if (reporter) {
            // Counted only with a progress window, so the member limit in Next has no effect in a
            // Run without one.
            ++m_processed;
            if (!reporter->UpdateProgress(m_processed)) {
                m_stopped = true;
                break;
            }
        }
    } while (Next());
    const bool committed = Finish();
    return !m_stopped && m_failed == 0 && committed;
}

bool RecordBatchOperation::ProcessNext()
{
    switch (m_state) {
    case -1:
        m_failed = 0;
        // The hold is taken only after First succeeds, so an empty set never makes the database
        // busy.
        m_state = First(m_startPosition) ? 1 : 0;
        if (m_state == 0)
            return false;
        m_hold = std::make_unique<RecordPassHold>(*m_session);
        m_state = 2;
        Begin();
        break;
    case 0:
        return false;
    default:
        if (!Next()) {
            m_state = 0;
            Finish();
            m_hold.reset();
            return false;
        }
        break;
    }
    bool goOn = true;
    if (!ProcessCurrent(goOn)) {
        // The state is set before Finish, so a call made while its message is open answers false.
        // The hold goes last, to cover the commit.
        m_state = 0;
        Finish();
        m_hold.reset();
        return false;
    }
    ++m_processed;
    return true;
}

bool RecordBatchOperation::ProcessCurrent(bool& goOn)
{
    // A record deleted meanwhile (IDS_RECORD_DELETED_FROM), unreadable (reported by the record) or
    // whose work threw is counted and reported once, with the others, when the pass ends.
    if (WithOpenRecord(*m_session, m_current, false,
                       [&](DBRecord& record) { goOn = ProcessRecord(record); }))
        return true;
    ++m_failed;
    return false;
}

bool RecordBatchOperation::Finish()
{
    m_committed = true;
    try {
        Commit();
    } catch (const std::exception& e) {
        ReportException(e);
        m_committed = false;
    }
    if (m_failed > 0)
        DoMessageBox(StringTableToUtf8(FormatCountMessage(IDS_RECORDS_FAILED, m_failed)),
                     MB_OK | MB_ICONWARNING);
    return m_committed;
}

bool RecordBatchOperation::First(int32_t startPosition)
{
    m_current = -1;
    // For members 2, 5 and 9, position 2 steps from -1 to 2 to 5. Position 0 takes no step and
    // answers false.
    for (int32_t step = 0; step < startPosition; ++step) {
        m_current = m_records->NextMember(m_current);
        if (m_current == -1)
            return false;
    }
    return startPosition >= 1;
}

bool RecordBatchOperation::Next()
{
    if (m_processed >= m_memberCount)
        return false;
    m_current = m_records->NextMember(m_current);
    return m_current != -1;
}

void RecordBatchOperation::Begin() {}

void RecordBatchOperation::Commit()
{
    m_session->FlushHeader();
}

} // namespace qx
