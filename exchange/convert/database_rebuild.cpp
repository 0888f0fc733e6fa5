#include "exchange/convert/database_rebuild.h"

#include "database/archived_object.h"
#include "database/database_header_reader.h"
#include "database/database_opener.h"
#include "database/db_busy_guard.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/db_file_set.h"
#include "database/db_header.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "database/sort_index_definitions.h"
#include "database/unfinished_copy.h"
#include "foundation/files/file_services.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_host.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "resources/string_table.h"
#include "resources/strings_conversion.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyOfPrefix = "Copy of ";

// The source read as it stood at its journal's checkpoint, removed when the copy is done.
struct CheckpointCopy {
    ~CheckpointCopy()
    {
        if (!path.empty()) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }
    fs::path path;
};

// Whether `target` would write over a file of the database at `source`.
bool IsSourceFile(const fs::path& target, const fs::path& source)
{
    const DBFileSet files = DBFileSet::Find(source);
    const fs::path targetKey = DBFileSet::New(target).key;
    std::error_code ec;
    // A source without a key file (an earlier block database) has only its data file to lose.
    for (const fs::path& own : {files.data, files.key})
        if (!own.empty() && fs::exists(own, ec) &&
            (IsSameFile(target, own) || IsSameFile(targetKey, own)))
            return true;
    return false;
}

bool IsOpenDatabase(const fs::path& target)
{
    for (DBDocument* doc : GetLiveDatabaseDocuments())
        if (!doc->GetPathName().empty() && IsSameFile(doc->GetPathName(), target))
            return true;
    return false;
}

void ShowCountMessage(unsigned id, long count)
{
    DoMessageBox(StringTableToUtf8(FormatCountMessage(id, count)), MB_OK | MB_ICONEXCLAMATION);
}

// How many records of the source did not reach the copy: by the source's own list of its
// records when that reads, else by its record tree's count; never fewer than the damaged
// places the walk passed.
int32_t RecordsLeftOut(DatabaseHeaderReader& source, const DBDatabase& target,
                       const RebuildRecordsResult& copied)
{
    int32_t left = 0;
    try {
        ArchivedValue<RecordSet> all;
        if (source.GetNamedObjects().ReadObject(all, kTagRecordSet, kIdAllRecords)) {
            RecordSet arrived(target.GetAllRecords());
            arrived.IntersectWith(all.value);
            all.value.ToggleMembers(arrived);
            left = all.value.Count();
        } else {
            left = static_cast<int32_t>(
                       std::min<uint32_t>(source.GetRecordTree().ObjectCount(), INT32_MAX)) -
                   copied.copied;
        }
    } catch (const CException&) {
        left = 0;
    }
    return std::max(left, copied.skipped);
}

} // namespace

// The save dialog until it names a file the copy may create, or Cancel.
std::optional<fs::path> ChooseRebuildTarget(RebuildSteps& steps, const fs::path& source,
                                            const std::string& proposed)
{
    for (;;) {
        std::optional<fs::path> target = steps.ChooseTarget(source, proposed);
        if (!target)
            return std::nullopt;
        if (IsSourceFile(*target, source))
            MessageBoxById(IDS_REBUILD_TARGET_IS_SOURCE, {FileNameArg(GetFileTitle(source))},
                           MB_OK | MB_ICONEXCLAMATION);
        else if (IsOpenDatabase(*target))
            MessageBoxById(IDS_REBUILD_TARGET_OPEN, {FileNameArg(GetFileTitle(*target))},
                           MB_OK | MB_ICONEXCLAMATION);
        else
            return target;
    }
}

// Without writing: a full disk, among the reasons a copy did not finish, would only be met
// again by a last write.
void DiscardNewDatabase(DBDocument& doc)
{
    doc.GetDatabase().Abort();
}

std::string ProposedRebuildName(const fs::path& source, bool conversion)
{
    std::string name = source.filename().string();
    if (EndsWithNoCase(name, ".qdt"))
        name.resize(name.size() - 4);
    return conversion ? name : kCopyOfPrefix + name;
}

void CopyDatabaseSettings(DatabaseHeaderReader& source, DBDatabase& target)
{
    if (target.GetTitle().empty() && target.GetComment().empty()) {
        target.SetTitle(source.GetTitle());
        target.SetComment(source.GetComment());
    }
    // The key file is built as the records are added: its tables are the language's present ones.
    target.SetKeyRules({source.GetAuthorStopList(), source.GetGenericStopList(),
                        source.GetLanguageSort().GetLanguage(), std::nullopt});
    DataHeaderNumbering numbering = target.GetNumbering();
    numbering.startingRecordId = source.startingRecordId;
    numbering.recordIdIncrement = source.recordIdIncrement;
    target.SetNumbering(numbering);
    target.DefineIndexes(source.GetDuplicateOptions(), source.GetSortSpec(kCustomSortDefinition));
}

RebuildRecordsResult CopyDatabaseRecords(DatabaseHeaderReader& source, DBDocument& target,
                                         unsigned captionId, const WorkformRemapMap* remap,
                                         const WorkformList* workforms)
{
    RebuildRecordsResult result;
    NumberKeyTree& tree = source.GetRecordTree();
    const auto total = static_cast<int32_t>(std::min<uint32_t>(tree.ObjectCount(), INT32_MAX));
    const std::unique_ptr<ProgressReporter> progress = MakeProgress(0, total, captionId);
    DBRecord record(&target);
    BTreeCursor cursor(&tree);
    int32_t position = 0;
    for (bool on = cursor.MoveFirst(); on && cursor.Page() != 0;) {
        record.DeleteContents();
        // Straight into the emptied record: one that does not load is not stored.
        ChunkedObjectTree::Bytes mainKey;
        if (tree.SalvageObjectInto(record, cursor, mainKey)) {
            const auto number = static_cast<int32_t>(LoadNumberKey(mainKey));
            if (remap && workforms)
                MoveJournalTitleFields(record, remap, *workforms);
            if (number < 0 || target.ContainsRecord(number)) {
                result.endedAtRepeat = true;
                break;
            }
            record.SetRecordNumber(number);
            if (!record.SaveAsNewRecord(number)) {
                result.storeFailed = true;
                break;
            }
            ++result.copied;
        } else {
            ++result.skipped;
        }
        if (!progress->UpdateProgress(std::min(++position, total))) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

int CopyDatabaseGroups(DatabaseHeaderReader& source, DBDatabase& target)
{
    TextKeyTree& tree = source.GetGroupTree();
    BTreeCursor cursor(&tree);
    int copied = 0;
    uint32_t steps = 0;
    // At most as many steps as the tree says it holds groups: a damaged chain cannot run on.
    for (bool on = cursor.MoveFirst(); on && steps < tree.ObjectCount();
         on = cursor.MoveNext(), ++steps) {
        ArchivedValue<RecordSet> group;
        if (!cursor.ReadObject(group))
            break;
        RecordSet* made = target.CreateGroup(group.value.GetName().GetText());
        if (!made)
            continue;
        // Members that are not in the new database would name deleted records.
        RecordSet members(group.value);
        members.IntersectWith(target.GetAllRecords());
        made->AssignMembers(members);
        target.SaveGroup(*made);
        ++copied;
    }
    return copied;
}

DBDocument* RebuildDatabase(const fs::path& sourcePath, unsigned captionId, bool conversion,
                            RebuildSteps& steps, WorkformList* workforms)
{
    DatabaseHeaderReader source;
    source.SetPath(sourcePath);
    CheckpointCopy checkpoint;
    try {
        // A journal stands beside a database whose last save did not finish (a kill, a full
        // disk, a refused open): what the data file holds past the journal's checkpoint was
        // never committed, so the records are read from the data file as it stood there.
        if (const fs::path copy = MakeTempFilePath(); CopyCommittedDataFile(sourcePath, copy)) {
            checkpoint.path = copy;
            source.SetPath(copy);
        }
        CFileException error;
        if (!source.OpenFile(CFile::modeRead | CFile::shareExclusive, &error)) {
            ReportFileException(sourcePath, &error, false, framework_msg::kFailedToOpenDoc);
            return nullptr;
        }
    } catch (CException& e) {
        ReportFileException(sourcePath, &e, false, framework_msg::kFailedToOpenDoc);
        return nullptr;
    }

    const std::optional<fs::path> targetPath =
        ChooseRebuildTarget(steps, sourcePath, ProposedRebuildName(sourcePath, conversion));
    if (!targetPath)
        return nullptr;
    UnfinishedDatabaseCopy work(*targetPath);
    DBDocument* target = OpenDatabaseDocument(work.Path(), kOpenNoWindow | kOpenCreateIfMissing |
                                                               kOpenRefuseReadOnly);
    if (!target)
        return nullptr;
    DocumentRef hold(target);
    DBDatabase& database = target->GetDatabase();
    RebuildRecordsResult copied;
    int32_t leftOut = 0;
    try {
        CopyDatabaseSettings(source, database);
        database.FlushHeader();

        WorkformRemapMap remap;
        if (conversion) {
            if (!steps.ImportEarlierWorkforms()) {
                DiscardNewDatabase(*target);
                return nullptr;
            }
            if (workforms) {
                CollectWorkformRemap(remap, *workforms);
                if (!remap.empty() && !steps.ChooseWorkformRemap(remap)) {
                    DiscardNewDatabase(*target);
                    return nullptr;
                }
            }
        }

        {
            const DatabaseBusyGuard busy(database);
            copied = CopyDatabaseRecords(source, *target, captionId, conversion ? &remap : nullptr,
                                         workforms);
            database.FlushHeader();
            CopyDatabaseGroups(source, database);
            database.FlushHeader();
        }
        // After Stop or an early end the records not copied were not lost to damage.
        leftOut = copied.stopped || copied.endedAtRepeat || copied.storeFailed
                      ? copied.skipped
                      : RecordsLeftOut(source, database, copied);
        source.Close();
        // Both files on disk and closed before the copy takes the chosen name.
        database.Close();
        hold.Reset();
        work.PutInPlace();
    } catch (...) {
        if (hold)
            DiscardNewDatabase(*target);
        throw;
    }
    target = OpenDatabaseDocument(*targetPath, kOpenNoWindow | kOpenRefuseReadOnly);
    if (!target)
        return nullptr;
    DocumentRef shown(target);
    // An early end or a left-out record must not pass for a whole copy.
    if (copied.endedAtRepeat || copied.storeFailed)
        ShowCountMessage(IDS_COPY_INCOMPLETE, copied.copied);
    if (leftOut > 0)
        ShowCountMessage(IDS_REBUILD_RECORDS_SKIPPED, leftOut);
    // Shown, the window keeps the document; not shown, releasing the hold closes it.
    return steps.ShowDocument(*target) ? target : nullptr;
}

} // namespace qx
