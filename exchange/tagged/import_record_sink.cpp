/*
 * Feeds imported records to a database through one RecordImporter, attached to the document given
 * at construction or to one opened later by path. A record may be prepared ahead: the function
 * from MakePreparer stores its result in the record, and AddRecord passes that to the importer
 * along with the same field filling. SetOptions, AddRecord and Finish return false while no
 * document is attached.
 */
#include "exchange/tagged/import_record_sink.h"

#include "database/db_document.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "exchange/import/record_importer.h"
#include "exchange/tagged/imported_record.h"
#include "foundation/messages/error_reports.h"

namespace qx {

namespace {

void FillRecord(DBRecord& record, const ImportedRecord& imported)
{
    record.SetWorkform(imported.workform);
    // An empty id leaves the record's id untouched. The fields below are numbered from 1, and each
    // is set, even from an empty value.
    if (!imported.recordId.empty())
        record.SetRecordIdText(imported.recordId);
    for (int n = 1; n <= kTaggedFieldCount; ++n)
        record.SetField(n, imported.Field(n));
}

// Records go in the one way records from outside enter a database (RecordImporter).
class DocumentImportSink : public TaggedImportSink {
public:
    explicit DocumentImportSink(DBDocument* document) : m_importer(m_services)
    {
        m_importer.Attach(document);
    }

    bool OpenDatabase(const std::filesystem::path& path) override
    {
        DBDocument* document = m_services.OpenDatabase(path);
        // On failure the importer keeps the document it had.
        if (!document)
            return false;
        m_importer.Attach(document);
        return true;
    }

    bool SetOptions(bool discardDuplicates, bool markImported) override
    {
        if (!m_importer.GetDocument())
            return false;
        m_importer.SetOptions(discardDuplicates, markImported);
        return true;
    }

    bool AddRecord(const ImportedRecord& imported, int32_t& recordNumber) override
    {
        // Set first, so the caller gets a defined number even when no document is attached.
        recordNumber = kNewRecordNumber;
        if (!m_importer.GetDocument())
            return false;
        // The prepared part is null for a record that was not prepared; the fill function is
        // passed in either case.
        const RecordImporter::Result result = m_importer.Add(
            [&](DBRecord& record) { FillRecord(record, imported); }, imported.prepared.get());
        recordNumber = result.recordNumber;
        return result.outcome != RecordImporter::Outcome::Failed;
    }

    std::function<void(ImportedRecord&)> MakePreparer() override
    {
        RecordImporter::Preparer prepare = m_importer.MakePreparer();
        // The caller must test the returned function, which is empty when the importer offers no
        // preparer.
        if (!prepare)
            return {};
        return [prepare = std::move(prepare)](ImportedRecord& imported) {
            imported.prepared = prepare([&](DBRecord& record) { FillRecord(record, imported); });
        };
    }

    bool Finish() override
    {
        if (!m_importer.GetDocument())
            return false;
        try {
            m_importer.Finish();
            return true;
        } catch (const std::exception& e) {
            ReportException(e);
            return false;
        }
    }

private:
    // Declared before m_importer, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    DefaultApplicationServices m_services;
    RecordImporter m_importer;
};

} // namespace

std::unique_ptr<TaggedImportSink> MakeDocumentImportSink(DBDocument* document)
{
    return std::make_unique<DocumentImportSink>(document);
}

} // namespace qx
