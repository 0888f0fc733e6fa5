/*
 * Copies, deletes and marks records for a document's commands and windows. Copies between
 * databases go through CopyRecords, which saves into a target session and hands each new number to
 * a receiver. Deletions refuse a busy database, hold it during the pass, close the windows of the
 * records that went, and finish in EndDeletions. Several marking methods work out which records
 * must change sides and leave the rest to ToggleMarks. Sets that may change during a pass are
 * copied before it starts.
 */
#include "database/document_records.h"

#include <optional>

#include "database/database_command_dialogs.h"
#include "database/database_opener.h"
#include "database/db_database.h"
#include "database/db_file_set.h"
#include "database/document_session.h"
#include "database/record_pass_support.h"
#include "database/unfinished_copy.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge.h"
#include "platform/archive.h"
#include "platform/docview/doc_host.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_database_document.h"
#include "resources/strings_record_edit.h"

namespace qx {

namespace {

// An empty path matches nothing, not even another empty one, so a document without a path is not
// taken for the source of a copy.
bool SameDatabase(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return !a.empty() && !b.empty() && IsSameFile(a, b);
}

// The copy takes the record's values through its archive form, so the source record (which
// may be open in a window) is never changed by the copy.
void CopyRecordValues(DBRecord& from, DBRecord& to)
{
    CMemFile image;
    {
        CArchive store(&image, CArchive::store, 4096);
        from.Serialize(store);
        // Closing writes out what the archive still buffers; without it Detach could take an
        // incomplete image.
        store.Close();
    }
    CMemFile source(image.Detach());
    CArchive load(&source, CArchive::load, 4096);
    to.Serialize(load);
    load.Close();
}

} // namespace

void DocumentRecords::RegisterCommands()
{
    DBDatabase& database = m_session.GetDatabase();
    // These conditions are locals, so the Delete Marked Records condition captures them by value
    // and only the database by reference; references to the lambdas would dangle once this method
    // returns.
    const auto writable = [&database] { return database.IsWritable(); };
    const auto records = [&database] { return database.GetAllRecords().Count() > 0; };
    const auto marked = [&database] { return database.GetMarkedRecords().Count() > 0; };
    m_session.RegisterCommand(
        ID_NEW_RECORD,
        [this] {
            CWaitCursor wait;
            m_session.OpenRecord(kNewRecordNumber, true);
        },
        writable);
    m_session.RegisterCommand(
        ID_COPY_MARKED_RECORDS, [this] { OnCopyMarkedRecords(); }, marked);
    // Greyed while a record pass holds the database; the deletion refuses it anyway.
    m_session.RegisterCommand(
        ID_DELETE_MARKED_RECORDS, [this] { DeleteMarkedRecords(); },
        [=, &database] { return writable() && marked() && !database.IsBusy(); });
    m_session.RegisterCommand(
        ID_EXCHANGE_MARKED_SET, [this] { ExchangeMarkedSet(); }, records);
    m_session.RegisterCommand(
        ID_CLEAR_MARKED_SET, [this] { ClearMarkedSet(); }, marked);
}

bool DocumentRecords::CopyRecordsFrom(const std::filesystem::path& sourcePath,
                                      const RecordSet& records, RecordSet& receiving,
                                      unsigned captionId)
{
    // The receiver's lambdas refer to `receiving`, which is fine because CopyRecords is finished
    // with them when it returns.
    return CopyRecords(
        m_session, sourcePath, records,
        {[&receiving] { receiving.Clear(); }, [&receiving](int32_t n) { receiving.Add(n); }},
        captionId);
}

bool DocumentRecords::CopyRecordsIntoMarked(const std::filesystem::path& sourcePath,
                                            const RecordSet& records, unsigned captionId)
{
    return CopyRecords(m_session, sourcePath, records, IntoMarkedSet(m_session.GetDatabase()),
                       captionId);
}

DocumentRecords::CopyReceiver DocumentRecords::IntoMarkedSet(DBDatabase& database)
{
    return {[&database] { DatabaseIndexDoor::ClearMarks(database); },
            [&database](int32_t n) { database.MarkRecord(n); }};
}

// Opens or reuses the source, holds both databases, then reads, duplicates and saves one record at
// a time. Records saved before a stop or a failure stay in the target, so the header is written
// and the hint sent even when the loop ends early.
bool DocumentRecords::CopyRecords(DocumentSession& target, const std::filesystem::path& sourcePath,
                                  const RecordSet& records, const CopyReceiver& receiving,
                                  unsigned captionId, CopyEnd* end)
{
    CopyEnd ignored;
    CopyEnd& ended = end ? *end : ignored;
    // Set first so that the early returns, a failed save and an exception all report `failed`
    // without doing anything more; only an unreadable record or a normal end changes it.
    ended = CopyEnd::failed;
    DocumentSession* source = SameDatabase(sourcePath, target.GetPathName())
                                  ? &target
                                  : OpenDatabaseSession(sourcePath, kOpenNoWindow | kOpenReadOnly);
    if (!source)
        return false;
    // Declared before the busy guards, so it is released after them and the source document
    // outlives the guard on its database.
    const DocumentRef sourceHold = source->Hold();
    // Checked before receiving.clear(), so a refusal leaves the receiving set as it was.
    if (!source->ValidateOpenRecords())
        return false;
    const RecordPassHold targetHold(target);
    const DatabaseBusyGuard sourceBusy(source->GetDatabase());
    // A copy within one database would repeat a record ID that is already there.
    const bool newIds = source == &target || source->IsSearchResultDocument();
    DBDatabase& database = target.GetDatabase();

    const RecordSet toCopy(records); // `receiving` may be the very set given
    const std::unique_ptr<ProgressReporter> progress = MakeProgress(0, toCopy.Count(), captionId);
    receiving.clear();
    int32_t copied = 0;
    int32_t position = 0;
    bool incomplete = false;
    try {
        // Walks the fixed set, so records added to the same database by this loop are not copied
        // again. For members 3 and 7, NextMember gives 3 from -1, then 7, then a negative number
        // that ends the loop.
        for (int32_t n = toCopy.NextMember(-1); n >= 0; n = toCopy.NextMember(n)) {
            // Stop leaves `incomplete` false and so counts as success: stopped at the fourth of
            // ten records, three copies are kept and the result is true.
            if (!progress->UpdateProgress(++position))
                break;
            DBRecord* original = source->OpenRecord(n, false);
            if (!original) {
                incomplete = true;
                ended = CopyEnd::unreadable;
                break;
            }
            // The extra reference keeps the source record alive while its values are read;
            // originalHold is scoped to one pass of the loop.
            original->AddRef();
            const DBRecordRef originalHold(original);
            DBRecord copy(&target.GetRecordStore());
            CopyRecordValues(*original, copy);
            // Must follow CopyRecordValues, which would overwrite the new ID with the source's.
            if (newIds)
                copy.SetRecordIdText(database.NextRecordId());
            if (!copy.SaveRecord(kNewRecordNumber, 0)) {
                incomplete = true;
                break;
            }
            // The copy has its number only once it is saved, so it is reported after SaveRecord
            // succeeds.
            receiving.add(copy.GetRecordNumber());
            ++copied;
        }
    } catch (const std::exception& e) {
        // A second failure while writing the header is swallowed, so that the hint is still sent
        // and the first exception is the one reported.
        try {
            database.FlushHeader();
        } catch (const std::exception&) {
        }
        target.BroadcastUpdate(kHintRecordsChanged);
        ReportException(e);
        return false;
    }
    database.FlushHeader();
    target.BroadcastUpdate(kHintRecordsChanged);
    if (incomplete) {
        // A copy that ended early must not pass for a whole one: say how far it got (unless
        // the caller drops a copy whose record could not be saved).
        if (ended == CopyEnd::unreadable || !end)
            DoMessageBox(StringTableToUtf8(FormatCountMessage(IDS_COPY_INCOMPLETE, copied)),
                         MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ended = CopyEnd::copied;
    return true;
}

// Either way the copies end up as the target's marked set; for this same database they replace the
// marks that chose the records.
bool DocumentRecords::CopyMarkedRecordsTo(const std::filesystem::path& targetPath)
{
    const RecordSet marked(m_session.GetDatabase().GetMarkedRecords());
    if (SameDatabase(targetPath, m_session.GetPathName()))
        return CopyRecordsIntoMarked(m_session.GetPathName(), marked, IDS_COPYING_MARKED);
    return CopyRecordsToDatabase(m_session.GetPathName(), marked, targetPath, IDS_COPYING_MARKED);
}

bool DocumentRecords::CopyRecordsToDatabase(const std::filesystem::path& sourcePath,
                                            const RecordSet& records,
                                            const std::filesystem::path& targetPath,
                                            unsigned captionId)
{
    const DBFileSet files = DBFileSet::Find(targetPath);
    // One of the three files is enough to count as an existing database. A key file or journal
    // standing alone therefore leads to the open route, not to a new database being put over it.
    if (CFile::GetStatus(files.data) || CFile::GetStatus(files.key) ||
        CFile::GetStatus(files.journal)) {
        DocumentSession* target = OpenDatabaseSession(
            targetPath, kOpenNoWindow | kOpenCreateIfMissing | kOpenRefuseReadOnly);
        if (!target)
            return false;
        const DocumentRef hold = target->Hold();
        return CopyRecords(*target, sourcePath, records, IntoMarkedSet(target->GetDatabase()),
                           captionId);
    }
    // Optional, so that it can be built inside the try block and still live to the end. Being
    // declared before `hold`, it is destroyed after the session's hold has gone.
    std::optional<UnfinishedDatabaseCopy> work;
    try {
        work.emplace(targetPath);
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
    DocumentSession* target = OpenDatabaseSession(
        work->Path(), kOpenNoWindow | kOpenCreateIfMissing | kOpenRefuseReadOnly);
    if (!target)
        return false;
    DocumentRef hold = target->Hold();
    DBDatabase& database = target->GetDatabase();
    CopyEnd end = CopyEnd::failed;
    try {
        // The return value is not needed, as `end` says more: `unreadable` goes on to keep the
        // partial copy, while `failed` drops it.
        CopyRecords(*target, sourcePath, records, IntoMarkedSet(database), captionId, &end);
        if (end == CopyEnd::failed) {
            // Closed without writing: a full disk would only be met again.
            database.Abort();
            return false;
        }
        // Both files on disk and closed before the copy takes the chosen name.
        database.Close();
        // Releases the document before the files are moved, and tells the catch block below that
        // `database` must not be touched any more.
        hold.Reset();
        work->PutInPlace();
    } catch (const std::exception& e) {
        // A hold still in place means that the copying or the closing failed, so the database is
        // aborted. Once it is reset, the failure came from a later step and is only reported.
        if (hold)
            database.Abort();
        ReportException(e);
        return false;
    }
    // If the third of five records is unreadable, the new database is put in place with two
    // records and the result is still false.
    return end == CopyEnd::copied;
}

void DocumentRecords::OnCopyMarkedRecords()
{
    const auto& choose = GetDatabaseCommandDialogs().chooseCopyTarget;
    std::filesystem::path target;
    if (!choose || !choose(target))
        return;
    CopyMarkedRecordsTo(target);
}

bool DocumentRecords::DeleteMarkedRecords()
{
    // Asked before the question so that the user does not confirm a deletion that would then be
    // refused; DeleteRecords checks again.
    if (m_session.RefusedWhileBusy())
        return false;
    // A copy of the marked set: the number in the question and the records deleted come from the
    // same set. The second button, Cancel, is the default, so pressing Enter deletes nothing.
    const RecordSet toDelete(m_session.GetDatabase().GetMarkedRecords());
    if (DoMessageBox(StringTableToUtf8(FormatCountMessage(IDS_DELETE_MARKED, toDelete.Count())),
                     MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, ID_DELETE_RECORD) != IDOK)
        return false;
    return DeleteRecords(toDelete, IDS_DELETING_MARKED);
}

bool DocumentRecords::DeleteRecords(const RecordSet& records, unsigned captionId)
{
    if (m_session.RefusedWhileBusy())
        return false;
    // Taken only after the busy check, since the hold itself marks the database as busy.
    const RecordPassHold hold(m_session);
    const std::unique_ptr<ProgressReporter> progress = MakeProgress(0, records.Count(), captionId);
    bool done = true;
    int32_t position = 0;
    // Declared outside the try block so that it still names the records already gone when an
    // exception ends the pass; their windows are closed in every case.
    RecordSet deleted;
    try {
        DatabaseIndexDoor::DeleteRecords(m_session.GetDatabase(), records, deleted, [&](int32_t) {
            // Assigns and returns at once: false stops the pass and also stays in `done` as the
            // result.
            return done = progress->UpdateProgress(++position);
        });
    } catch (const std::exception& e) {
        ReportException(e);
        done = false;
    }
    for (int32_t n = deleted.NextMember(-1); n >= 0; n = deleted.NextMember(n))
        CloseDeletedRecordWindow(n);
    // EndDeletions stands first on purpose: with the operands swapped, a stopped or failed pass
    // would skip trimming, the header and the hint.
    return EndDeletions() && done;
}

bool DocumentRecords::DeleteRecord(int32_t number)
{
    if (m_session.RefusedWhileBusy())
        return false;
    const RecordPassHold hold(m_session);
    bool done = true;
    try {
        // Deleted first: a record that cannot be deleted keeps its window.
        m_session.GetDatabase().DeleteRecord(number);
        CloseDeletedRecordWindow(number);
    } catch (const std::exception&) {
        DoMessageBox(LoadMessageText(IDS_RECORD_NOT_DELETED), MB_OK | MB_ICONEXCLAMATION);
        done = false;
    }
    return EndDeletions() && done;
}

void DocumentRecords::CloseDeletedRecordWindow(int32_t number)
{
    if (DBRecord* open = m_session.FindOpenRecord(number)) {
        // Cleared before closing, so the document has no changes to offer for saving.
        open->SetModifiedFlag(false);
        open->OnCloseDocument();
    }
}

bool DocumentRecords::EndDeletions()
{
    // Runs after the deletions, so the set of all records it is given holds just those that
    // remain.
    if (const auto& trim = GetDatabaseCommandDialogs().trimClipboardRecordList)
        trim(m_session.GetPathName(), m_session.GetDatabase().GetAllRecords());
    bool written = true;
    try {
        // A failed write is caught here so that the hint below still goes out: the records are
        // gone from the database whether or not the header was written.
        m_session.GetDatabase().FlushHeader();
    } catch (const std::exception& e) {
        ReportException(e);
        written = false;
    }
    m_session.BroadcastUpdate(kHintRecordsChanged);
    return written;
}

void DocumentRecords::ExchangeMarkedSet()
{
    DBDatabase& database = m_session.GetDatabase();
    // Toggling against all records inverts the marks: with records 1 to 5 and marks {2, 4}, the
    // marks become {1, 3, 5}.
    DatabaseIndexDoor::ToggleMarks(database, database.GetAllRecords());
    m_session.BroadcastUpdate(kHintMarkedSetChanged);
}

void DocumentRecords::ClearMarkedSet()
{
    DatabaseIndexDoor::ClearMarks(m_session.GetDatabase());
    m_session.BroadcastUpdate(kHintMarkedSetChanged);
}

bool DocumentRecords::MarkDuplicates(bool bySize)
{
    DBDatabase& database = m_session.GetDatabase();
    DuplicateIndex& index = DatabaseIndexDoor::Indexes(database).GetDuplicateIndex();
    // Collected apart from the marks, which are replaced only after a finished run; that is what
    // leaves them alone when the user stops.
    RecordSet result;
    const bool done = bySize ? index.MarkBySize(result) : index.MarkByDate(result);
    if (!done)
        return false;
    database.ReplaceMarks(result);
    m_session.BroadcastUpdate(kHintMarkedSetChanged);
    return true;
}

void DocumentRecords::ToggleMarks(const RecordSet& records)
{
    DatabaseIndexDoor::ToggleMarks(m_session.GetDatabase(), records);
    m_session.BroadcastUpdate(kHintMarkedSetChanged);
}

// With `records` {1, 2, 3} and marks {2, 5}, the intersection {2} toggled with `records` gives {1,
// 3}, and the marks become {1, 2, 3, 5}. Toggling `records` directly would unmark 2.
void DocumentRecords::MarkRecords(const RecordSet& records)
{
    // The members not yet marked change sides.
    RecordSet change = records.Intersection(m_session.GetDatabase().GetMarkedRecords());
    change.ToggleMembers(records);
    ToggleMarks(change);
}

void DocumentRecords::UnmarkRecords(const RecordSet& records)
{
    // Only members that are marked may be toggled, or the others would become marked: {1, 2, 3}
    // against marks {2, 5} toggles {2} and leaves {5}.
    ToggleMarks(records.Intersection(m_session.GetDatabase().GetMarkedRecords()));
}

void DocumentRecords::ReplaceMarkedSet(const RecordSet& records)
{
    // Every record in exactly one of the two sets changes sides.
    RecordSet change = records;
    // With `records` {1, 2, 3} and marks {2, 5} the change is {1, 3, 5}; toggling it marks 1 and
    // 3, unmarks 5 and leaves 2 alone. An empty `records` makes the change equal to the marks,
    // which clears them.
    change.ToggleMembers(m_session.GetDatabase().GetMarkedRecords());
    ToggleMarks(change);
}

} // namespace qx
