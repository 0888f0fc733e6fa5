#include "exchange/import/import_interface.h"

#include <algorithm>

#include "database/record.h"
#include "foundation/transfer/object_variant.h"

namespace qx {

namespace {

// No ID, or the number 0 written out: the client left the ID to the database. A text ID such
// as "A12" also has the number 0 but is the client's choice and stays.
bool LeavesIdToDatabase(const DBRecord& record)
{
    const std::string& text = record.GetRecordIdText();
    return text.empty() ||
           (record.GetRecordIdNumber() == 0 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

} // namespace

ImportInterface::ImportInterface(ApplicationServices& services) : m_importer(services) {}

void ImportInterface::AttachDocument(DBDocument* doc)
{
    m_importer.Attach(doc);
}

bool ImportInterface::BeginImport(bool discardDuplicates, bool markImported)
{
    m_importer.SetOptions(discardDuplicates, markImported);
    return true;
}

bool ImportInterface::AddRecord(const VariantBlob& record, int32_t& recordNumber)
{
    recordNumber = -1;
    const RecordImporter::Result result = m_importer.Add([&record](DBRecord& target) {
        const int32_t automatic = target.GetRecordIdNumber();
        VariantToObject(record, target);
        if (LeavesIdToDatabase(target))
            target.SetRecordIdNumber(automatic);
    });
    recordNumber = result.recordNumber;
    return result.outcome != RecordImporter::Outcome::Failed;
}

void ImportInterface::EndImport()
{
    m_importer.Finish();
}

} // namespace qx
