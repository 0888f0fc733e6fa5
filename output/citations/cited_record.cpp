/*
 * Loads cited records and keeps them for one run, turning failures into an exception that names
 * the database and record. Get looks in the map first and calls LoadCitedRecord on a miss.
 */
#include "output/citations/cited_record.h"

#include "database/db_record_template.h"
#include "database/record.h"
#include "foundation/messages/message_text.h"
#include "foundation/messages/messages.h"
#include "output/citations/citation_entry.h"

namespace qx {

CitedRecordException::CitedRecordException(std::string databaseTitle,
                                           std::filesystem::path databasePath, int32_t number)
    : m_databaseTitle(std::move(databaseTitle)), m_databasePath(std::move(databasePath)),
      m_recordNumber(number)
{
}

std::string CitedRecordException::GetErrorMessage() const
{
    const std::string database =
        m_databaseTitle.empty() ? FileNameArg(m_databasePath.filename()).ToUtf8() : m_databaseTitle;
    return LoadMessageText(IDS_RECORD_DELETED_FROM, {TextArg(database)}) + " (" +
           std::to_string(m_recordNumber) + ")";
}

// Defined here, where DBRecord is complete, because the map's unique_ptr has to be able to delete
// it.
CitedRecordCache::CitedRecordCache() = default;
CitedRecordCache::~CitedRecordCache() = default;

const DBRecord& CitedRecordCache::Get(const CitationEntry& entry)
{
    auto& slot = m_records[{entry.database, entry.recordNumber}];
    if (!slot) {
        // The record is stored after loading succeeds. If loading throws, the slot stays null and
        // the next Get tries again.
        auto record = std::make_unique<DBRecord>();
        LoadCitedRecord(entry, *record);
        slot = std::move(record);
    }
    return *slot;
}

const DBRecord& CitedRecordCache::Get(DBRecordStore* database, int32_t recordNumber)
{
    return Get(CitationEntry(database, recordNumber));
}

void LoadCitedRecord(const CitationEntry& entry, DBRecord& record)
{
    DBRecordStore* store = entry.database;
    if (store == nullptr)
        throw CitedRecordException({}, {}, entry.recordNumber);
    // Reads the title and path from the store, so it may be called only after the null check
    // above.
    const auto fail = [&] {
        return CitedRecordException(store->GetDocumentTitle(), store->GetDataFilePath(),
                                    entry.recordNumber);
    };
    if (entry.recordNumber < 0 || !store->ContainsRecord(entry.recordNumber))
        throw fail();
    try {
        store->ReadRecord(record, entry.recordNumber);
    } catch (const CitedRecordException&) {
        throw;
    } catch (const CException&) {
        throw fail();
    }
}

} // namespace qx
