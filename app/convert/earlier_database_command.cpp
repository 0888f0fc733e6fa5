/*
 * Converts an earlier block database and reports the failures it catches. Recognition comes first,
 * in a try block of its own; the conversion then asks its questions through ProgramEarlierSteps,
 * which passes them to the steps of Rebuild Database.
 */
#include "app/convert/earlier_database_command.h"

#include "app/convert/conversion_entries.h"
#include "app/convert/rebuild_database_command.h"
#include "database/db_document.h"
#include "exchange/convert/earlier_database_conversion.h"
#include "exchange/convert/earlier_database_file.h"
#include "exchange/convert/earlier_file_kinds.h"
#include "foundation/messages/error_reports.h"
#include "platform/exceptions.h"
#include "platform/framework_messages.h"

namespace qx {

namespace {

// Rebuild Database's dialogs and window; the question through the prompt service.
class ProgramEarlierSteps : public EarlierConversionSteps {
public:
    explicit ProgramEarlierSteps(CQuillexApp& app) : m_rebuild(app) {}
    std::optional<std::filesystem::path> ChooseTarget(const std::filesystem::path& source,
                                                      const std::string& proposed) override
    {
        return m_rebuild.ChooseTarget(source, proposed);
    }
    bool ChooseWorkformRemap(WorkformRemapMap& map) override
    {
        return m_rebuild.ChooseWorkformRemap(map);
    }
    bool ShowDocument(DBDocument& document) override { return m_rebuild.ShowDocument(document); }

private:
    // One object answers all three steps, so anything it keeps between them lasts for one
    // conversion.
    ProgramRebuildSteps m_rebuild;
};

} // namespace

std::optional<CDocument*> ConvertEarlierDatabaseFile(CQuillexApp& app,
                                                     const std::filesystem::path& path)
{
    try {
        if (!IsEarlierDatabaseFile(path))
            return std::nullopt;
    } catch (CException& e) {
        // A file that cannot be read is answered with null, not with nothing, which would mean
        // that it is of another kind.
        ReportConversionException(path, e, framework_msg::kFailedToOpenDoc);
        return nullptr;
    }
    ProgramEarlierSteps steps(app);
    try {
        return ConvertEarlierDatabase(path, steps);
    } catch (CException& e) {
        // This report names the file; the one for standard exceptions below gets the exception
        // alone.
        ReportConversionException(path, e, framework_msg::kFailedToOpenDoc);
    } catch (const std::exception& e) {
        ReportException(e);
    }
    return nullptr;
}

CDocument* ConvertEarlierDatabaseEntry(ConversionContext& context,
                                       const std::filesystem::path& path)
{
    // The dispatch has already recognised the file, and the call tests it again; should that test
    // now fail, the empty answer becomes null as well.
    return ConvertEarlierDatabaseFile(context.app, path).value_or(nullptr);
}

} // namespace qx
