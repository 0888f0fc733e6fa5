// Loading the record an in-text citation names. A record that cannot be loaded ends the whole
// citation run with CitedRecordException, which names the database and the record, so the
// word-processor link never receives a half-written reference list as a success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/exceptions.h"

namespace qx {

class DBRecord;
class DBRecordStore;
struct CitationEntry;

class CitedRecordException : public CException {
public:
    CitedRecordException(std::string databaseTitle, std::filesystem::path databasePath,
                         int32_t recordNumber);
    // The deleted-record message with the database's title, and the record number.
    std::string GetErrorMessage() const override;

    std::string m_databaseTitle;
    std::filesystem::path m_databasePath;
    int32_t m_recordNumber;
};

// The records of one citation run, each read once (LoadCitedRecord) on first use; the
// databases must stay open and unchanged while the cache is used.
class CitedRecordCache {
public:
    CitedRecordCache();
    ~CitedRecordCache();
    CitedRecordCache(const CitedRecordCache&) = delete;
    CitedRecordCache& operator=(const CitedRecordCache&) = delete;

    const DBRecord& Get(const CitationEntry& entry);
    const DBRecord& Get(DBRecordStore* database, int32_t recordNumber);

private:
    std::map<std::pair<const DBRecordStore*, int32_t>, std::unique_ptr<DBRecord>> m_records;
};

// Reads the entry's record into `record`. Throws CitedRecordException when the entry has no
// database, the database does not hold the record, or reading it fails (the database's own
// damage report has then been shown).
void LoadCitedRecord(const CitationEntry& entry, DBRecord& record);

} // namespace qx
