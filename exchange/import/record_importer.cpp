#include "exchange/import/record_importer.h"

#include "database/db_document.h"
#include "database/fields/journal_title_upgrade.h"
#include "database/record.h"
#include "database/record_id.h"
#include "exchange/import/application_services.h"
#include "exchange/import/automation_errors.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"

namespace qx {

bool IsInvalidArgument(const std::exception& e)
{
    const auto* automation = dynamic_cast<const CAutomationException*>(&e);
    return automation && automation->m_status == kStatusInvalidArgument;
}

RecordImporter::RecordImporter(ApplicationServices& services) : m_services(services) {}

void RecordImporter::Attach(DBDocument* doc)
{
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
    m_discard = discardDuplicates && m_services.DiscardDuplicatesAllowed();
    m_mark = markImported;
    if (m_mark)
        doc.ClearMarkedSet();
}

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

RecordImporter::Result RecordImporter::Add(const std::function<void(DBRecord&)>& fill)
{
    DBDocument& doc = RequireDocument();
    // A record of its own, never shown: it closes when this call ends, whatever happens.
    DBRecord record(&doc);
    if (!record.InitNewRecord())
        return {};
    fill(record);
    MoveJournalTitleFields(record, nullptr, m_services.GetWorkforms());
    if (!CheckLengths(record))
        return {};
    if (m_discard && doc.HasDuplicate(record))
        return {Outcome::Discarded, -1};
    record.SetMarkWhenSaved(m_mark);
    // The duplicate rule ran above; the save itself neither drops nor asks.
    if (!record.SaveRecord(kNewRecordNumber, 0))
        return {};
    return {Outcome::Saved, record.GetRecordNumber()};
}

void RecordImporter::Finish()
{
    DBDocument& doc = RequireDocument();
    // The views hear of the records stored so far even when the commit fails.
    try {
        doc.GetDatabase().FlushHeader();
    } catch (...) {
        doc.BroadcastUpdate(kHintRecordsChanged);
        throw;
    }
    doc.BroadcastUpdate(kHintRecordsChanged);
}

} // namespace qx
