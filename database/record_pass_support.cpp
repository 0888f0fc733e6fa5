#include "database/record_pass_support.h"

#include <exception>

#include "database/db_document.h"
#include "database/record.h"
#include "foundation/messages/error_reports.h"

namespace qx {

RecordPassHold::RecordPassHold(DBDocument* document)
    : document(document), busy(document->GetDatabase())
{
}

bool WithOpenRecord(DBDocument& document, int32_t number, bool report,
                    const std::function<void(DBRecord&)>& work)
{
    DBRecord* record = document.OpenRecord(number, false);
    if (!record)
        return false;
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
