#include "exchange/tagged/import_record_sink.h"

#include "database/db_document.h"
#include "database/fields/journal_title_upgrade.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "exchange/tagged/imported_record.h"
#include "foundation/messages/error_reports.h"
#include "foundation/settings_table.h"

namespace qx {

namespace {

class DocumentImportSink : public TaggedImportSink {
public:
    explicit DocumentImportSink(DBDocument* document) : m_hold(document), m_document(document) {}

    bool OpenDatabase(const std::filesystem::path& path) override
    {
        DBDocument* document =
            OpenDatabaseDocument(path, kOpenCreateIfMissing | kOpenRefuseReadOnly);
        if (!document)
            return false;
        m_hold = DocumentRef(document);
        m_document = document;
        return true;
    }

    bool SetOptions(bool discardDuplicates, bool markImported) override
    {
        if (!m_document)
            return false;
        m_discard = discardDuplicates && settings::DiscardDuplicates.Get() != 0;
        m_mark = markImported;
        if (m_mark)
            m_document->ClearMarkedSet();
        return true;
    }

    bool AddRecord(const ImportedRecord& imported, int32_t& recordNumber) override
    {
        recordNumber = kNewRecordNumber;
        if (!m_document)
            return false;
        DBRecord record(m_document);
        if (!record.InitNewRecord())
            return false;
        record.SetWorkform(imported.workform);
        if (!imported.recordId.empty())
            record.SetRecordIdText(imported.recordId);
        for (int n = 1; n <= kTaggedFieldCount; ++n)
            record.SetField(n, imported.Field(n));
        MoveJournalTitleFields(record, nullptr, TheWorkformList());
        record.SetMarkWhenSaved(m_mark);
        if (!record.SaveRecord(kNewRecordNumber, m_discard ? kSaveDiscardDuplicates : 0))
            return false;
        recordNumber = record.GetRecordNumber();
        return true;
    }

    bool Finish() override
    {
        if (!m_document)
            return false;
        bool written = true;
        try {
            m_document->GetDatabase().FlushHeader();
        } catch (const std::exception& e) {
            ReportException(e);
            written = false;
        }
        m_document->BroadcastUpdate(kHintRecordsChanged);
        return written;
    }

private:
    DocumentRef m_hold;
    DBDocument* m_document;
    bool m_discard = false;
    bool m_mark = false;
};

} // namespace

std::unique_ptr<TaggedImportSink> MakeDocumentImportSink(DBDocument* document)
{
    return std::make_unique<DocumentImportSink>(document);
}

} // namespace qx
