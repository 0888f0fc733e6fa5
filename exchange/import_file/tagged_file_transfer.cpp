/*
 * Carries a tagged import from its request to the closing message in one pass. A chain of set-up
 * calls prepares the engine, a loop steps it until the file ends or the user stops, and the counts
 * then go into the outcome and the report. The early returns leave the outcome at its defaults, so
 * succeeded stays false.
 */
#include "exchange/import_file/tagged_file_transfer.h"

#include <fstream>

#include "exchange/import/import_report.h"
#include "exchange/import/temporary_import_file.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/files/file_services.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "platform/prompt.h"
#include "resources/strings_import.h"

namespace qx {

namespace {

void ReportFailure(const TaggedTransferEngine& engine)
{
    DoMessageBox(engine.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

TaggedTransferOutcome RunTaggedFileTransfer(const TaggedTransferRequest& request)
{
    TaggedTransferOutcome outcome;
    // Declared before the engine, so it is destroyed after it: the temporary file outlasts its
    // reader on every return path.
    TemporaryImportFile copy;
    if (request.editedText && !copy.Write(*request.editedText))
        return outcome;
    const std::filesystem::path& source = request.editedText ? copy.Path() : request.source;

    TaggedTransferEngine engine;
    // The chain stops at the first step that returns false, so GetLastError still describes that
    // step.
    if (!(engine.Initialize() && engine.SetImportFile(source) &&
          engine.SetCharset(request.charset) && engine.SetImportFormat(request.configuration) &&
          engine.SetTargetDatabase(request.database) && engine.BeginImport())) {
        ReportFailure(engine);
        return outcome;
    }
    {
        const std::unique_ptr<ProgressReporter> progress =
            MakeProgress(0, engine.GetProgressMax(), IDS_IMPORTING_RECORDS);
        while (engine.ProcessFile())
            if (!progress->UpdateProgress(engine.GetProgressValue())) {
                outcome.stopped = true;
                break;
            }
    }
    engine.EndImport();
    outcome.imported = engine.GetImportedCount();
    outcome.discarded = engine.GetDiscardedCount();
    // Stop is no failure: stopped and succeeded can both be true.
    outcome.succeeded = !engine.HasFailed();
    if (engine.HasFailed())
        ReportFailure(engine);

    ReportImportCounts(request.source, FileNameToUtf8(GetFileTitle(request.database)),
                       engine.GetReport(), outcome.succeeded);
    return outcome;
}

} // namespace qx
