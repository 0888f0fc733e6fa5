// What the record passes over a database document share: the hold on the document and its
// database for the length of a pass, and one record opened without a window around the work
// on it. Both go through the document's session (document_session.h).
#pragma once

#include <cstdint>
#include <functional>

#include "database/db_busy_guard.h"
#include "foundation/file_based_document.h"

namespace qx {

class DBRecord;
class DocumentSession;

// Keeps the document alive and its database busy. The guard is released first, so the
// document's last release (which may close it) finds the database free.
struct RecordPassHold {
    explicit RecordPassHold(DocumentSession& session);
    DocumentRef document;
    DatabaseBusyGuard busy;
};

// Opens record `number` through the session (no window) and runs `work` on it between AddRef
// and Release. False when the record could not be opened (the template or the record has
// reported why) or `work` threw; with `report` the exception is reported (ReportException).
bool WithOpenRecord(DocumentSession& session, int32_t number, bool report,
                    const std::function<void(DBRecord&)>& work);

} // namespace qx
