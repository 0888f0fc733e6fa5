/*
 * Turns an earlier-version block database into a current one, walking the old file's record blocks
 * and saving each record as a new one. ConvertEarlierDatabase drives it: the user's consent and
 * the target name come first, then the workforms, the journal-title choices and the records. The
 * workform step fills a table of ids by the workforms' position in the settings file; the remap
 * and the record walk both read that table, so it must be filled before them. The new database is
 * built under a working name, closed, moved to the chosen name and opened again for display.
 */
#include "exchange/convert/earlier_database_conversion.h"

#include <exception>

#include "database/database_opener.h"
#include "database/db_busy_guard.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "database/unfinished_copy.h"
#include "exchange/convert/earlier_database_file.h"
#include "exchange/convert/earlier_file_kinds.h"
#include "exchange/convert/earlier_record_reader.h"
#include "exchange/convert/earlier_settings.h"
#include "foundation/file_kind_folders.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/code_pages.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_conversion.h"
#include "resources/strings_database.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

// Marks a slot that got no workform; StoredWorkform hands it out like any other id, so records of
// such a slot are stored under 1.
constexpr int16_t kNoUserWorkform = 1;

// The settings file beside the data file, whatever the case of its name.
fs::path SettingsPathFor(const fs::path& dataPath)
{
    fs::path exact = dataPath;
    exact.replace_extension(".QMT");
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    // A bare file name has no parent, and an empty path cannot be listed, so the current folder is
    // searched instead.
    const fs::path folder = exact.has_parent_path() ? exact.parent_path() : fs::path(".");
    const std::string wanted = exact.filename().string();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (EqualsNoCase(it->path().filename().string(), wanted))
            return exact.parent_path() / it->path().filename();
    // With no match, or a folder that cannot be listed, the .QMT name still goes back, so the
    // caller has a definite path to read and report.
    return exact;
}

std::string ToAnsi(std::string text, bool macintosh)
{
    if (macintosh)
        ConvertMacToAnsi(text);
    else
        ConvertDosToAnsi(text);
    return text;
}

// The id a record of the file's workform number is stored with.
int16_t StoredWorkform(int workform, const EarlierUserWorkforms& ids)
{
    if (workform < EarlierSettingsDocument::kFirstUserWorkform)
        return static_cast<int16_t>(workform);
    // Slot 0 is the first user workform; a number past the table gets the default workform instead
    // of reading outside the array.
    const auto slot = static_cast<size_t>(workform - EarlierSettingsDocument::kFirstUserWorkform);
    return slot < ids.size() ? ids[slot] : kDefaultWorkformId;
}

// A failure after the new database was made: what went wrong reading the old one, and where
// the records read before it are.
void ReportRecordsKept(const fs::path& source, const fs::path& target, CException& e)
{
    // By MFC convention this exception means the user has already been told.
    if (dynamic_cast<CUserException*>(&e))
        return;
    const unsigned id = ConversionExceptionMessageId(&e, framework_msg::kFailedIoErrorRead);
    std::string text;
    // An exception that carries its own text is quoted; when that text is empty, the general
    // message for its id stands in.
    if (const auto* own = dynamic_cast<CFileMessageException*>(&e))
        text = ValidUtf8(own->GetErrorMessage());
    if (text.empty())
        text = LoadMessageText(id, {FileNameArg(GetFileTitle(source))});
    DoMessageBox(
        text + "\n\n" +
            LoadMessageText(IDS_CONVERTED_RECORDS_KEPT, {FileNameArg(GetFileTitle(target))}),
        MB_OK | MB_ICONEXCLAMATION, id);
}

} // namespace

std::string EarlierDatabaseDisplayName(const fs::path& path)
{
    std::string name = path.filename().string();
    if (EndsWithNoCase(name, ".dat"))
        name.resize(name.size() - 4);
    return name;
}

bool MakeEarlierUserWorkforms(const EarlierSettingsDocument& settings, bool macintosh,
                              EarlierUserWorkforms& ids)
{
    // Filled before any block is looked at, so slots past the settings' block count hold the
    // marker too, and settings with no blocks still succeed.
    ids.fill(kNoUserWorkform);
    WorkformList& workforms = TheWorkformList();
    for (int b = 0; b < settings.GetBlockCount() && b < static_cast<int>(ids.size()); ++b) {
        // Names are compared as they are stored now, so a second conversion finds the first's.
        const std::string name = ToAnsi(settings.GetWorkformName(b), macintosh);
        const WorkformDefinition* known = workforms.FindByName(name);
        // A match with the default definition does not count: a user workform of that name gets a
        // definition of its own.
        if (known && known != workforms.GetDefaultDefinition()) {
            ids[static_cast<size_t>(b)] = known->GetId();
            continue;
        }
        CWorkformDoc doc;
        if (!doc.OnNewDocument())
            return false;
        doc.SetTitleString(name);
        doc.m_fieldSet.Clear();
        const int workform = EarlierSettingsDocument::kFirstUserWorkform + b;
        for (int n = 1; n <= 45; ++n) {
            if (!settings.UsesField(workform, n))
                continue;
            doc.m_fieldSet.Set(n);
            // Field numbers start at 1 and labels at 0: the name of field 10 goes into
            // m_labels[9].
            doc.m_labels[static_cast<size_t>(n - 1)] =
                ToAnsi(settings.GetFieldLabel(b, n), macintosh);
        }
        const fs::path file =
            GetFileKindFolders(FileKind::Workform).MakeUniqueFileName(name, ".QWF");
        if (file.empty()) {
            MessageBoxById(IDS_NO_WORKFORM_FILE_NAME, {StoredArg(name)},
                           MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (!doc.OnSaveDocument(file))
            return false;
        // Taken only after a successful save, so the table never names a workform whose file was
        // not written.
        ids[static_cast<size_t>(b)] = doc.m_workformId;
    }
    return true;
}

WorkformRemapMap CollectEarlierWorkformRemap(const EarlierUserWorkforms& ids)
{
    WorkformRemapMap map;
    const WorkformList& workforms = TheWorkformList();
    for (int16_t id : ids) {
        if (id == kNoUserWorkform || !workforms.Exists(id))
            continue;
        // Offered are workforms with a remembered choice and those that use field 9 but not field
        // 10. The 0 is a starting value that ChooseWorkformRemap may replace; two slots sharing an
        // id make one entry.
        if (IsWorkformRemapChosen(id) ||
            (workforms.IsFieldUsed(id, 9) && !workforms.IsFieldUsed(id, 10)))
            map[id] = 0;
    }
    return map;
}

EarlierRecordsResult ConvertEarlierRecords(EarlierDatabaseFile& file,
                                           const EarlierSettingsDocument& settings,
                                           const EarlierUserWorkforms& ids,
                                           const WorkformRemapMap& remap, DBDocument& target)
{
    const auto end = static_cast<int32_t>(std::min<uint32_t>(file.GetBlockCount(), INT32_MAX));
    const std::unique_ptr<ProgressReporter> progress =
        MakeProgress(0, end, IDS_CONVERTING_DATABASE);
    if (file.IsDosFormat())
        file.ReadFreeBlockList();
    DBRecord record(&target);
    EarlierRecordsResult result;
    bool finished = true;
    for (uint32_t block = file.FindFirstRecordBlock(); block != 0;
         block = file.FindNextRecordBlock(block)) {
        // Progress counts blocks, not records. Stop only ends the walk: the result does not say
        // so, and the caller keeps the records stored up to here as a finished database.
        if (!progress->UpdateProgress(static_cast<int32_t>(std::min<uint32_t>(block, end)))) {
            finished = false;
            break;
        }
        // One record object serves the whole walk; without this, fields of the previous record
        // could carry over.
        record.DeleteContents();
        ReadEarlierRecord(file, block, settings, record);
        // The file's workform number must become the stored id before the titles move, because the
        // remap is keyed by stored ids.
        record.SetWorkform(StoredWorkform(record.GetWorkform(), ids));
        MoveJournalTitleFields(record, &remap, TheWorkformList());
        if (!record.SaveRecord(kNewRecordNumber, 0)) {
            result.storeFailed = true;
            return result;
        }
        ++result.stored;
    }
    // Skipped after Stop, so the bar does not jump to its end for a walk that was cut short.
    if (finished)
        progress->UpdateProgress(end);
    return result;
}

bool EarlierConversionSteps::AskToConvert(const fs::path& source)
{
    return MessageBoxById(IDS_CONVERT_DATABASE, {FileNameArg(EarlierDatabaseDisplayName(source))},
                          MB_YESNO | MB_ICONQUESTION) == IDYES;
}

DBDocument* ConvertEarlierDatabase(const fs::path& path, EarlierConversionSteps& steps)
{
    if (!steps.AskToConvert(path))
        return nullptr;
    EarlierDatabaseFile file;
    file.SetPath(path);
    if (!file.Open())
        return nullptr;

    const std::optional<fs::path> targetPath =
        ChooseRebuildTarget(steps, path, path.stem().string());
    if (!targetPath)
        return nullptr;
    // Declared before the hold, so on an early return the hold is released first and the
    // unfinished files are cleaned up after it.
    UnfinishedDatabaseCopy work(*targetPath);
    DBDocument* target = OpenDatabaseDocument(work.Path(), kOpenNoWindow | kOpenCreateIfMissing |
                                                               kOpenRefuseReadOnly);
    if (!target)
        return nullptr;
    DocumentRef hold(target);
    DBDatabase& database = target->GetDatabase();

    EarlierSettingsDocument settings;
    EarlierUserWorkforms ids;
    WorkformRemapMap remap;
    // Holds a failure from the record walk until the database has its final name, since the
    // message tells the user where the records are.
    std::exception_ptr readError;
    try {
        const fs::path settingsPath = SettingsPathFor(path);
        // Settings that cannot be read are reported but do not end the conversion; it goes on with
        // whatever the settings document holds.
        try {
            settings.Read(settingsPath);
        } catch (CException& e) {
            ReportFileException(settingsPath, &e, false, framework_msg::kFailedToOpenDoc);
        }
        if (!MakeEarlierUserWorkforms(settings, file.GetHeader().macintosh, ids)) {
            DiscardNewDatabase(*target);
            return nullptr;
        }
        remap = CollectEarlierWorkformRemap(ids);
        if (!remap.empty() && !steps.ChooseWorkformRemap(remap)) {
            DiscardNewDatabase(*target);
            return nullptr;
        }
        {
            const DatabaseBusyGuard busy(database);
            // A CException here ends the walk but keeps the new database; anything else reaches
            // the outer handler, which discards it.
            try {
                // A record that cannot be stored (it says why) fails the new database itself:
                // nothing of it is kept.
                if (ConvertEarlierRecords(file, settings, ids, remap, *target).storeFailed) {
                    DiscardNewDatabase(*target);
                    return nullptr;
                }
            } catch (CException&) {
                // The records converted so far stay.
                readError = std::current_exception();
            }
            // Reached after a full walk, a Stop and a read error alike, so the header is written
            // for however many records arrived.
            database.FlushHeader();
        }
        file.Close();
        // Both files on disk and closed before the copy takes the chosen name.
        database.Close();
        hold.Reset();
        work.PutInPlace();
    } catch (...) {
        // After the reset above, target must not be used any more; a failure in PutInPlace
        // therefore skips the discard.
        if (hold)
            DiscardNewDatabase(*target);
        throw;
    }
    // The earlier document was closed with its working file, so this is a fresh one. Without
    // kOpenCreateIfMissing, a missing file is not replaced by an empty database.
    target = OpenDatabaseDocument(*targetPath, kOpenNoWindow | kOpenRefuseReadOnly);
    if (!target)
        return nullptr;
    const DocumentRef shown(target);
    if (readError) {
        try {
            // Thrown again to get back the exception's real type, which ReportRecordsKept tests to
            // choose its text. This is outside the outer try, so nothing is discarded.
            std::rethrow_exception(readError);
        } catch (CException& e) {
            ReportRecordsKept(path, *targetPath, e);
        }
    }
    // Shown, the window keeps the document; not shown, releasing the hold closes it.
    return steps.ShowDocument(*target) ? target : nullptr;
}

} // namespace qx
