// The database document's record commands: validating open records, copying records between
// databases, deleting records and the marked-set commands.
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/marked_set_changes.h"
#include "database/record_pass_support.h"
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

// An empty path matches nothing, not even another empty one, so two documents without a file are
// never taken for the same database.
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
        // The inner block ends the archive's life before the bytes are detached. Close writes out
        // what its buffer still holds; without it the image could be cut short.
        CArchive store(&image, CArchive::store, 4096);
        from.Serialize(store);
        store.Close();
    }
    CMemFile source(image.Detach());
    CArchive load(&source, CArchive::load, 4096);
    to.Serialize(load);
    load.Close();
}

} // namespace

bool DBDocument::ValidateOpenRecords()
{
    // A record's own check of its views ends with the record ID check.
    for (DBRecord* record : m_recordTemplate->GetOpenRecords())
        if (!record->UpdateAllViewsData(true))
            return false;
    return true;
}

bool DBDocument::CopyRecordsFrom(const std::filesystem::path& sourcePath, const RecordSet& records,
                                 RecordSet& receiving, unsigned captionId)
{
    // The copy is pulled in by the receiving document: `this` is the target, and the source may be
    // the same document when both paths name one file.
    DBDocument* source = SameDatabase(sourcePath, GetPathName())
                             ? this
                             : OpenDatabaseDocument(sourcePath, kOpenNoWindow | kOpenReadOnly);
    if (!source)
        return false;
    // Keeps the source for the whole copy and lets go on every way out, exceptions included.
    const DocumentRef sourceHold(source);
    // The copy reads record objects, not the file, so edits still sitting in open views must reach
    // their records first.
    if (!source->ValidateOpenRecords())
        return false;
    const RecordPassHold targetHold(this);
    const DatabaseBusyGuard sourceBusy(source->m_database);
    // Within one database the originals' IDs are already taken, so the copies need new ones.
    // Records from any other database that is not a search result keep theirs.
    const bool newIds = source == this || source->IsSearchResultDocument();

    const RecordSet toCopy(records); // `receiving` may be the very set given
    const std::unique_ptr<ProgressReporter> progress = MakeProgress(0, toCopy.Count(), captionId);
    // The previous content is gone from here on, even if the copy ends early; the set then holds
    // just the records that were copied.
    receiving.Clear();
    int32_t copied = 0;
    int32_t position = 0;
    bool incomplete = false;
    try {
        // NextMember gives the member after its argument, so -1 starts the walk and a negative
        // result ends it. Zero would still count as a member.
        for (int32_t n = toCopy.NextMember(-1); n >= 0; n = toCopy.NextMember(n)) {
            if (!progress->UpdateProgress(++position))
                break;
            DBRecord* original = source->OpenRecord(n, false);
            if (!original) {
                incomplete = true;
                break;
            }
            original->AddRef();
            // Holds the original until the end of this turn of the loop, so it cannot go away
            // while its values are read.
            const DBRecordRef originalHold(original);
            DBRecord copy(this);
            CopyRecordValues(*original, copy);
            if (newIds)
                copy.SetRecordIdText(m_database.NextRecordId());
            if (!copy.SaveRecord(kNewRecordNumber, 0)) {
                incomplete = true;
                break;
            }
            // The number is read after saving because the copy went in as a new record and had
            // none of its own before.
            receiving.Add(copy.GetRecordNumber());
            ++copied;
        }
    } catch (const std::exception& e) {
        // Records copied before the failure are in the database, so the header is still written if
        // possible. A second failure is dropped, so that the first, the cause, is the one
        // reported.
        try {
            m_database.FlushHeader();
        } catch (const std::exception&) {
        }
        BroadcastUpdate(kHintRecordsChanged);
        ReportException(e);
        return false;
    }
    m_database.FlushHeader();
    BroadcastUpdate(kHintRecordsChanged);
    if (incomplete) {
        // A copy that ended early must not pass for a whole one: say how far it got.
        DoMessageBox(StringTableToUtf8(FormatCountMessage(IDS_COPY_INCOMPLETE, copied)),
                     MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool DBDocument::CopyMarkedRecordsTo(const std::filesystem::path& targetPath)
{
    DBDocument* target =
        SameDatabase(targetPath, GetPathName())
            ? this
            : OpenDatabaseDocument(targetPath,
                                   kOpenNoWindow | kOpenCreateIfMissing | kOpenRefuseReadOnly);
    if (!target)
        return false;
    const DocumentRef targetHold(target);
    // A copy is needed because the target may be this very document, whose marked set is then
    // cleared and refilled as the receiving one. Afterwards the target's marked set is the new
    // copies.
    const RecordSet marked(m_database.GetMarkedRecords());
    return target->CopyRecordsFrom(GetPathName(), marked, target->m_database.GetMarkedRecords(),
                                   IDS_COPYING_MARKED);
}

void DBDocument::OnCopyMarkedRecords()
{
    const auto& choose = GetDatabaseCommandDialogs().chooseCopyTarget;
    std::filesystem::path target;
    if (!choose || !choose(*this, target))
        return;
    CopyMarkedRecordsTo(target);
}

bool DBDocument::DeleteMarkedRecords()
{
    if (RefusedWhileBusy())
        return false;
    // Taken before the question, so the number the user confirms and the records deleted agree
    // even if the marks change meanwhile.
    const RecordSet toDelete(m_database.GetMarkedRecords());
    if (DoMessageBox(StringTableToUtf8(FormatCountMessage(IDS_DELETE_MARKED, toDelete.Count())),
                     MB_OKCANCEL | MB_ICONQUESTION, ID_DELETE_RECORD) != IDOK)
        return false;
    return DeleteRecords(toDelete, IDS_DELETING_MARKED);
}

bool DBDocument::DeleteRecords(const RecordSet& records, unsigned captionId)
{
    // Tested again here because this can also be called without going through the marked-set
    // command.
    if (RefusedWhileBusy())
        return false;
    const RecordPassHold hold(this);
    const std::unique_ptr<ProgressReporter> progress = MakeProgress(0, records.Count(), captionId);
    bool done = true;
    int32_t position = 0;
    RecordSet deleted;
    try {
        // The callback's answer is both kept in `done` and returned to the database. `deleted`
        // collects what was really removed, so after a stop or an exception the loop below closes
        // the windows of those records and no others.
        m_database.DeleteRecords(
            records, deleted, [&](int32_t) { return done = progress->UpdateProgress(++position); });
    } catch (const std::exception& e) {
        ReportException(e);
        done = false;
    }
    for (int32_t n = deleted.NextMember(-1); n >= 0; n = deleted.NextMember(n))
        CloseDeletedRecordWindow(n);
    // EndDeletions stands first so that it runs even when `done` is false; the other way round, a
    // stopped deletion would skip the header write and the update of the views.
    return EndDeletions() && done;
}

bool DBDocument::DeleteRecord(int32_t number)
{
    if (RefusedWhileBusy())
        return false;
    const RecordPassHold hold(this);
    bool done = true;
    try {
        RemoveRecord(number);
    } catch (const std::exception&) {
        DoMessageBox(LoadMessageText(IDS_RECORD_NOT_DELETED), MB_OK | MB_ICONEXCLAMATION);
        done = false;
    }
    return EndDeletions() && done;
}

void DBDocument::RemoveRecord(int32_t number)
{
    // Deleted first: a record that cannot be deleted keeps its window.
    m_database.DeleteRecord(number);
    CloseDeletedRecordWindow(number);
}

void DBDocument::CloseDeletedRecordWindow(int32_t number)
{
    if (DBRecord* open = m_recordTemplate->FindRecordWindow(number)) {
        // With the flag cleared, closing has no changes to offer for saving, which would make no
        // sense for a record that is gone.
        open->SetModifiedFlag(false);
        open->OnCloseDocument();
    }
}

bool DBDocument::EndDeletions()
{
    if (const auto& trim = GetDatabaseCommandDialogs().trimClipboardRecordList)
        trim(*this);
    bool written = true;
    try {
        m_database.FlushHeader();
    } catch (const std::exception& e) {
        ReportException(e);
        written = false;
    }
    // Sent even when the write failed, because the records have already left the sets that the
    // views show.
    BroadcastUpdate(kHintRecordsChanged);
    return written;
}

void DBDocument::ExchangeMarkedSet()
{
    // Toggling against every record turns the set over: with records 1 to 4 and marks {1, 3}, the
    // marks become {2, 4}.
    m_database.GetMarkedRecords().ToggleMembers(m_database.GetAllRecords());
    BroadcastUpdate(kHintMarkedSetChanged);
}

void DBDocument::ClearMarkedSet()
{
    m_database.GetMarkedRecords().Clear();
    BroadcastUpdate(kHintMarkedSetChanged);
}

// Records in the given set change sides and the others keep their mark. The three functions below
// each work out such a set of changes and pass it here, so one call makes one broadcast.
void DBDocument::ToggleMarks(const RecordSet& records)
{
    m_database.GetMarkedRecords().ToggleMembers(records);
    BroadcastUpdate(kHintMarkedSetChanged);
}

void MarkRecords(DBDocument& doc, const RecordSet& records)
{
    // The members not yet marked change sides.
    RecordSet change = records.Intersection(doc.GetMarkedRecords());
    // With marks {1, 2} and records {2, 3}, the intersection {2} toggled by {2, 3} leaves {3};
    // toggling that gives {1, 2, 3}. Toggling `records` directly would have unmarked 2.
    change.ToggleMembers(records);
    doc.ToggleMarks(change);
}

void UnmarkRecords(DBDocument& doc, const RecordSet& records)
{
    // The intersection leaves out records that are not marked, which a toggle would otherwise
    // mark: marks {1, 2} less {2, 3} toggles {2} and leaves {1}.
    doc.ToggleMarks(records.Intersection(doc.GetMarkedRecords()));
}

void ReplaceMarkedSet(DBDocument& doc, const RecordSet& records)
{
    // Every record in exactly one of the two sets changes sides.
    RecordSet change = records;
    // With marks {1, 2} and new records {2, 3}, the change is {1, 3}, and toggling it leaves
    // exactly {2, 3}.
    change.ToggleMembers(doc.GetMarkedRecords());
    doc.ToggleMarks(change);
}

} // namespace qx
