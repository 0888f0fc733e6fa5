/*
 * Lets a converter library drive one RecordImporter through plain calls that answer 1 or 0.
 * OpenDatabase attaches the document that the later calls work on, AddRecord copies one foreign
 * record into a new database record, and Finish commits. The importer holds the document and the
 * options between calls.
 */
#include "exchange/import/converter_import_sink.h"

#include "database/record.h"
#include "exchange/import/application_services.h"
#include "foundation/messages/error_reports.h"
#include "foundation/styled_string.h"

namespace qx {

ConverterImportSink::ConverterImportSink(ApplicationServices& services) : m_importer(services) {}

ConverterImportSink::~ConverterImportSink() = default;

int ConverterImportSink::OpenDatabase(const char* path)
{
    if (!path)
        return 0;
    try {
        DBDocument* doc = m_importer.GetServices().OpenDatabase(path);
        if (!doc)
            return 0;
        // Reached only with a document in hand, so a failed open leaves the one attached before in
        // place.
        m_importer.Attach(doc);
        return 1;
    } catch (const std::exception& e) {
        ReportException(e);
        return 0;
    }
}

int ConverterImportSink::SetOptions(int discardDuplicates, int markImported)
{
    if (!GetDocument())
        return 0;
    m_importer.SetOptions(discardDuplicates != 0, markImported != 0);
    return 1;
}

int ConverterImportSink::AddRecord(const ConverterRecord& record, int32_t* recordNumber)
{
    // Set before the first return, so a refusal or an exception also leaves -1.
    if (recordNumber)
        *recordNumber = -1;
    if (!GetDocument())
        return 0;
    try {
        const RecordImporter::Result result = m_importer.Add([&record](DBRecord& target) {
            target.SetWorkform(record.GetWorkformId());
            // A text ID wins over a number. With no text and the number 0, the ID the new record
            // already has stays.
            const char* idText = record.GetRecordIdText();
            if (idText && *idText)
                target.SetRecordIdText(idText);
            else if (record.GetRecordIdNumber() != 0)
                target.SetRecordIdNumber(record.GetRecordIdNumber());
            for (int n = 1; n <= kRecordFieldCount; ++n)
                target.SetField(n, record.GetField(n));
        });
        if (recordNumber)
            *recordNumber = result.recordNumber;
        return result.outcome == RecordImporter::Outcome::Failed ? 0 : 1;
    } catch (const std::exception& e) {
        ReportException(e);
        return 0;
    }
}

int ConverterImportSink::Finish()
{
    if (!GetDocument())
        return 0;
    try {
        m_importer.Finish();
        return 1;
    } catch (const std::exception& e) {
        ReportException(e);
        return 0;
    }
}

} // namespace qx
