// Test and benchmark helper: a SortedListDatabase over a real key file (created at a given
// path) and records kept in memory as their archive images.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/index/sorted_list_database.h"
#include "database/record.h"
#include "database/record_set.h"
#include "database/storage/key_file.h"
#include "foundation/text/stop_word_list.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"

namespace qx::test {

// Records pass through their archive form on every Put and ReadRecord, so a reader gets a fresh
// copy and never shares an object with the writer. The key file is real, while the record sets and
// the stop lists live in memory.
class FakeSortedListDatabase : public SortedListDatabase {
public:
    explicit FakeSortedListDatabase(const std::filesystem::path& keyFilePath,
                                    int language = kSortLanguageGeneral)
        : m_sort(language), m_authorStops("van\nde\nvon"), m_genericStops("The\nA\nAn")
    {
        // The file must exist before it is opened for exclusive read and write. OpenFile reports
        // failure through its result, which is turned into an exception here so that no half-built
        // database reaches a test.
        m_keyFile.SetPath(keyFilePath);
        m_keyFile.Create();
        CFileException error;
        if (!m_keyFile.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error))
            CFileException::Throw(error.m_cause, error.m_lOsError, keyFilePath);
    }
    ~FakeSortedListDatabase() override
    {
        // A destructor that lets an exception out ends the process, so a failing Abort is
        // swallowed.
        try {
            m_keyFile.Abort();
        } catch (...) {
        }
    }

    // Stores the record under `number` (its own number is set to it), with the created time.
    void Put(DBRecord& record, int32_t number, uint32_t created = 0)
    {
        record.SetRecordNumber(number);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
        // The created time is patched into the finished image, so it is the caller's value
        // whatever Serialize wrote there. A second Put under the same number replaces the earlier
        // image.
        std::vector<uint8_t> bytes = file.Bytes();
        // The created time follows the marker and the version.
        std::memcpy(bytes.data() + 4, &created, 4);
        m_records[number] = std::move(bytes);
        m_all.Add(number);
    }
    void Erase(int32_t number)
    {
        m_records.erase(number);
        m_all.Remove(number);
    }

    const CLanguageSort& GetLanguageSort() const override { return m_sort; }
    const StopWordList& GetAuthorStopList() const override { return m_authorStops; }
    const StopWordList& GetGenericStopList() const override { return m_genericStops; }
    std::string GetWorkformName(int16_t id) const override
    {
        const auto found = workformNames.find(id);
        return found == workformNames.end() ? std::string() : found->second;
    }
    // An unknown number returns false and leaves the record untouched. Otherwise the image is
    // loaded first and the number set afterwards, so the number asked for wins over anything
    // loaded.
    bool ReadRecord(DBRecord& record, int32_t number) override
    {
        const auto found = m_records.find(number);
        if (found == m_records.end())
            return false;
        CMemFile file(found->second);
        CArchive ar(&file, CArchive::load);
        record.Serialize(ar);
        record.SetRecordNumber(number);
        return true;
    }
    KeyFile& GetKeyFile() override { return m_keyFile; }
    const RecordSet& GetAllRecords() const override { return m_all; }
    RecordSet& GetDuplicatesSet() override { return m_duplicates; }
    void FlushDatabase() override
    {
        // Counted so that tests can check how often the code under test asks for a flush.
        ++flushes;
        m_keyFile.FlushHeader();
    }
    // Keeps only the pointers, in closing order; a list may be gone by the time a test compares
    // them.
    void OnSortedListClosed(SortedRecordList* list) override { closedLists.push_back(list); }

    std::map<int16_t, std::string> workformNames;
    std::vector<SortedRecordList*> closedLists;
    int flushes = 0;

private:
    KeyFile m_keyFile;
    CLanguageSort m_sort;
    StopWordList m_authorStops;
    StopWordList m_genericStops;
    std::map<int32_t, std::vector<uint8_t>> m_records;
    RecordSet m_all;
    RecordSet m_duplicates;
};

} // namespace qx::test
