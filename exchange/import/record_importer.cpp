/*
 * Stores records in an attached database document one at a time: a caller's function fills a new
 * record, which is then checked for length and duplicates and saved. A preparer can fill a record
 * free of the document beforehand and make its index keys, which Add uses if the values still
 * agree. While records are added the database's pending set limit is raised, and it is put back on
 * Finish, on a change of document or on destruction. A failed write closes and detaches the
 * document, after which operations that need one throw.
 */
#include "exchange/import/record_importer.h"

#include <algorithm>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/db_index_set.h"
#include "database/fields/journal_title_upgrade.h"
#include "database/record.h"
#include "database/record_id.h"
#include "exchange/import/application_services.h"
#include "exchange/import/automation_errors.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_import.h"

namespace qx {

struct PreparedRecord {
    DBRecord record; // free: values only
    DBIndexSet::RecordKeys keys;
};

namespace {

// Decides whether prepared keys fit the record about to be saved. The record ID is not compared,
// so a difference there alone does not reject the keys.
bool SameValues(const DBRecord& a, const DBRecord& b)
{
    if (a.GetWorkform() != b.GetWorkform())
        return false;
    for (int n = 1; n <= kRecordFieldCount; ++n)
        if (!(a.GetField(n) == b.GetField(n)))
            return false;
    return true;
}

// The keys the database's next add files, forgotten however the save ends.
class NextAddKeys {
public:
    // `keys` may be null, for a save without prepared keys. The database is given a bare pointer,
    // so the keys must live as long as this object.
    NextAddKeys(DBDatabase& database, const DBIndexSet::RecordKeys* keys) : m_database(database)
    {
        m_database.UseKeysForNextAdd(keys);
    }
    ~NextAddKeys() { m_database.UseKeysForNextAdd(nullptr); }
    NextAddKeys(const NextAddKeys&) = delete;
    NextAddKeys& operator=(const NextAddKeys&) = delete;

private:
    DBDatabase& m_database;
};

} // namespace

bool IsInvalidArgument(const std::exception& e)
{
    // The pointer form of the cast answers null for another kind of exception, which then counts
    // as no match.
    const auto* automation = dynamic_cast<const CAutomationException*>(&e);
    return automation && automation->m_status == kStatusInvalidArgument;
}

RecordImporter::RecordImporter(ApplicationServices& services) : m_services(services) {}

RecordImporter::~RecordImporter()
{
    // The members still exist here, so the document can be reached to put its limit back.
    RestorePendingBudget();
}

void RecordImporter::Attach(DBDocument* doc)
{
    // Before the reference goes: releasing it may close the document.
    RestorePendingBudget();
    m_document = DocumentRef(doc);
}

DBDocument* RecordImporter::GetDocument() const
{
    return static_cast<DBDocument*>(m_document.Get());
}

DBDocument& RecordImporter::RequireDocument() const
{
    DBDocument* doc = GetDocument();
    if (!doc)
        throw InvalidArgumentError(LoadMessageText(IDS_IMPORT_NO_DATABASE));
    return *doc;
}

void RecordImporter::SetOptions(bool discardDuplicates, bool markImported)
{
    DBDocument& doc = RequireDocument();
    // The request alone is not enough: where the application does not allow discarding, duplicates
    // are saved without a word.
    m_discard = discardDuplicates && m_services.DiscardDuplicatesAllowed();
    m_mark = markImported;
    // Clears earlier marks so that the set starts empty for this import. Without marking, the
    // user's set is left alone.
    if (m_mark)
        doc.Records().ClearMarkedSet();
}

// Stops at the first value that is too long and tells the user. A length equal to the limit
// passes.
bool RecordImporter::CheckLengths(const DBRecord& record) const
{
    const std::string& id = record.GetRecordIdText();
    if (id.size() > kMaxRecordIdLength) {
        MessageBoxById(IDS_IMPORT_ID_TOO_LONG, {StoredArg(id)}, MB_OK | MB_ICONWARNING);
        return false;
    }
    for (int n = 1; n <= kRecordFieldCount; ++n)
        if (record.GetField(n).GetText().size() > kMaxFieldLength) {
            MessageBoxById(IDS_IMPORT_FIELD_TOO_LONG, {TextArg(std::to_string(n)), StoredArg(id)},
                           MB_OK | MB_ICONWARNING);
            return false;
        }
    return true;
}

void RecordImporter::RaisePendingBudget(DBDocument& doc)
{
    // Non-zero means already raised. Raising again would save the raised limit as the one to go
    // back to.
    if (m_budgetRaised != 0)
        return;
    DBDatabase& database = doc.GetDatabase();
    m_budgetBefore = database.GetPendingSetLimit();
    // Takes the larger of the two, so a database with a higher limit keeps it.
    m_budgetRaised = std::max(m_budgetBefore, kImportPendingSetBytes);
    database.SetPendingSetLimit(m_budgetRaised);
}

void RecordImporter::RestorePendingBudget()
{
    if (m_budgetRaised == 0)
        return;
    if (DBDocument* doc = GetDocument()) {
        DBDatabase& database = doc->GetDatabase();
        // Another importer of the same database may have put it back already.
        if (database.GetPendingSetLimit() == m_budgetRaised)
            database.SetPendingSetLimit(m_budgetBefore);
    }
    m_budgetRaised = 0;
}

RecordImporter::Result RecordImporter::Add(const std::function<void(DBRecord&)>& fill)
{
    return Add(fill, nullptr);
}

RecordImporter::Result RecordImporter::Add(const std::function<void(DBRecord&)>& fill,
                                           const PreparedRecord* prepared)
{
    DBDocument& doc = RequireDocument();
    RaisePendingBudget(doc);
    DBDatabase& database = doc.GetDatabase();
    Result result;
    {
        // A record of its own, never shown: it closes when this block ends, whatever happens.
        DBRecord record(&doc);
        // This return and the one after CheckLengths skip AbandonAfterFailedWrite, as no save was
        // tried yet.
        if (!record.InitNewRecord())
            return {};
        fill(record);
        // Must come before the length check, the comparison and the save, so that all of them see
        // the fields as they will be stored. The preparer makes the same move, or SameValues could
        // not match.
        MoveJournalTitleFields(record, nullptr, m_services.GetWorkforms());
        if (!CheckLengths(record))
            return {};
        // `fill` may give other values than it did for the preparer. Keys made from those would
        // file the record wrongly, so on any difference they are dropped.
        const DBIndexSet::RecordKeys* keys =
            prepared && SameValues(record, prepared->record) ? &prepared->keys : nullptr;
        if (m_discard && database.HasDuplicate(record, keys))
            return {Outcome::Discarded, -1};
        record.SetMarkWhenSaved(m_mark);
        // Declared after `record`, so it goes first: the database forgets the keys before the
        // record closes.
        const NextAddKeys next(database, keys);
        // The duplicate rule ran above; the save itself neither drops nor asks.
        if (record.SaveRecord(kNewRecordNumber, 0))
            result = {Outcome::Saved, record.GetRecordNumber()};
    }
    // Outside the block on purpose: the record is closed before its document may be.
    if (result.outcome == Outcome::Failed)
        AbandonAfterFailedWrite();
    return result;
}

// Answers an empty Preparer without a document, so test it before calling.
RecordImporter::Preparer RecordImporter::MakePreparer()
{
    DBDocument* doc = GetDocument();
    if (!doc)
        return {};
    std::shared_ptr<const DBIndexSet::KeyMaker> maker =
        doc->GetDatabase().GetIndexes().MakeKeyMaker();
    const WorkformList& workforms = m_services.GetWorkforms();
    // Shares ownership of the key maker but only refers to the workforms, so the services must
    // outlive the preparer.
    return [maker = std::move(maker), &workforms](const std::function<void(DBRecord&)>& fill) {
        auto prepared = std::make_shared<PreparedRecord>();
        fill(prepared->record);
        MoveJournalTitleFields(prepared->record, nullptr, workforms);
        prepared->keys.maker = maker;
        maker->Make(prepared->record, prepared->keys);
        return prepared;
    };
}

void RecordImporter::AbandonAfterFailedWrite()
{
    DBDocument* doc = GetDocument();
    // A save that failed for another reason leaves the document open and attached, and the import
    // can go on.
    if (!doc || !doc->HasWriteFailed())
        return;
    // Its windows would show records that never reached the file; the next open shows the
    // last completed save.
    doc->CloseWithoutWriting();
    Attach(nullptr);
}

void RecordImporter::Finish()
{
    DBDocument& doc = RequireDocument();
    // The commit writes every pending set, whatever the limit.
    RestorePendingBudget();
    // The views hear of the records stored so far even when the commit fails, unless it
    // failed to write: then the database closes (AbandonAfterFailedWrite).
    try {
        doc.FlushHeader();
    } catch (...) {
        // Asked before the call, because AbandonAfterFailedWrite gives up the reference and `doc`
        // must not be used after it.
        if (doc.HasWriteFailed())
            AbandonAfterFailedWrite();
        else
            doc.BroadcastUpdate(kHintRecordsChanged);
        throw;
    }
    doc.BroadcastUpdate(kHintRecordsChanged);
}

} // namespace qx
