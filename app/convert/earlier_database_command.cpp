#include "app/convert/earlier_database_command.h"

#include "app/convert/rebuild_database_command.h"
#include "database/db_document.h"
#include "exchange/convert/earlier_database_conversion.h"
#include "exchange/convert/earlier_database_file.h"
#include "foundation/messages/error_reports.h"
#include "platform/exceptions.h"
#include "resources/string_table.h"

namespace qx {

std::optional<CDocument*> ConvertEarlierDatabaseFile(CQuillexApp& app,
                                                     const std::filesystem::path& path)
{
    try {
        if (!IsEarlierDatabaseFile(path))
            return std::nullopt;
    } catch (CException& e) {
        ReportFileException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    ProgramRebuildSteps steps(app);
    try {
        return ConvertEarlierDatabase(path, steps);
    } catch (CException& e) {
        ReportFileException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
    } catch (const std::exception& e) {
        ReportException(e);
    }
    return nullptr;
}

} // namespace qx
