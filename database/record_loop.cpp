/*
 * Drives one pass over a record set: Run brackets ProcessAll with Begin and End or Abort, and
 * ProcessAll reads each member into a fresh record for the derived ProcessRecord. Two levels of
 * exception handling divide the failures: one around each record, where the user may go on, and
 * one around the whole loop, which ends the pass.
 */
#include "database/record_loop.h"

#include <exception>
#include <memory>

#include "database/db_database.h"
#include "database/record.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "platform/prompt.h"
#include "resources/strings_passes.h"

namespace qx {

RecordLoop::RecordLoop(DBDatabase& database, const RecordSet& records, unsigned captionId)
    : m_database(database), m_records(records), m_captionId(captionId)
{
}

RecordLoop::~RecordLoop() = default;

bool RecordLoop::Begin()
{
    return true;
}

void RecordLoop::End()
{
    m_database.FlushHeader();
}

void RecordLoop::Abort()
{
    m_database.FlushHeader();
}

bool RecordLoop::ProcessAll()
{
    try {
        const std::unique_ptr<ProgressReporter> progress =
            MakeProgress(0, m_records.Count(), m_captionId);
        int32_t position = 0;
        // Starting from -1 finds the lowest member: {3, 7} visits 3, then 7, then gets -1. An
        // empty set succeeds at once, so End still runs.
        for (int32_t n = m_records.NextMember(-1); n != -1; n = m_records.NextMember(n)) {
            try {
                // A scratch record of no document: the loop never opens windows.
                DBRecord record;
                record.m_bAutoDelete = false;
                m_database.ReadRecord(record, n);
                if (!ProcessRecord(record))
                    return false;
            } catch (const std::exception&) {
                // A missing record has shown IDS_DATABASE_DAMAGED already; the user decides
                // whether to go on.
                if (MessageBoxById(IDS_CONTINUE_AFTER_DAMAGE, MB_YESNO | MB_ICONWARNING) != IDYES)
                    return false;
            }
            // Counts records visited, including skipped ones, to match the total from Count; the
            // record number n would overshoot it in a sparse set.
            if (!progress->UpdateProgress(++position))
                return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Caught here, a failure outside the record work still lets Run call Abort.
        ReportException(e);
        return false;
    }
}

bool RecordLoop::Run()
{
    // Declared outside the try, so the database stays busy while an exception is reported.
    const DatabaseBusyGuard busy(m_database);
    try {
        if (!Begin()) {
            Abort();
            return false;
        }
        if (ProcessAll()) {
            End();
            return true;
        }
        Abort();
        return false;
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
}

} // namespace qx
