/*
 * Holds a document and its database for a pass, and runs work on one record at a time.
 */
#include "database/record_pass_support.h"

#include <exception>

#include "database/db_database.h"
#include "database/document_session.h"
#include "database/record.h"
#include "foundation/messages/error_reports.h"

namespace qx {

RecordPassHold::RecordPassHold(DocumentSession& session)
    : document(session.Hold()), busy(session.GetDatabase())
{
}

bool WithOpenRecord(DocumentSession& session, int32_t number, bool report,
                    const std::function<void(DBRecord&)>& work)
{
    DBRecord* record = session.OpenRecord(number, false);
    if (!record)
        return false;
    // This reference keeps the record in use during the work; it is released below whether the
    // work returns or throws a standard exception.
    record->AddRef();
    bool done = true;
    try {
        work(*record);
    } catch (const std::exception& e) {
        if (report)
            ReportException(e);
        done = false;
    }
    record->Release();
    return done;
}

} // namespace qx
