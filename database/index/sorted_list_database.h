// SortedListDatabase: what sorted record lists and the duplicate index need of their database.
// DBDatabase implements it; tests and benchmarks use a small fake over a key file and records
// held in memory.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

class CLanguageSort;
class DBRecord;
class KeyFile;
class RecordSet;
class SortedRecordList;
class StopWordList;

class SortedListDatabase {
public:
    virtual ~SortedListDatabase() = default;

    // The collation of every collated key part.
    virtual const CLanguageSort& GetLanguageSort() const = 0;
    // The first word of a personal author is dropped when this list holds it.
    virtual const StopWordList& GetAuthorStopList() const = 0;
    // The first word of a title (or of a corporate author, "=...") is dropped when this list
    // holds it.
    virtual const StopWordList& GetGenericStopList() const = 0;
    // The name of a workform, for the workform sort key; empty when unknown.
    virtual std::string GetWorkformName(int16_t id) const = 0;

    // Loads stored record `number` into `record`: false when the number holds no record.
    // Page and file errors propagate as exceptions.
    virtual bool ReadRecord(DBRecord& record, int32_t number) = 0;

    // The key file that holds the sort indexes and the duplicate index.
    virtual KeyFile& GetKeyFile() = 0;
    // Every stored record.
    virtual const RecordSet& GetAllRecords() const = 0;
    // The records that share their duplicate key with another (record set 2).
    virtual RecordSet& GetDuplicatesSet() = 0;
    // Writes the dirty pages and the headers of both files.
    virtual void FlushDatabase() = 0;

    // A temporary sorted list is being destroyed: the database forgets it (its cache of open
    // lists must not hand it out again). Must not throw.
    virtual void OnSortedListClosed(SortedRecordList* list) = 0;
};

} // namespace qx
