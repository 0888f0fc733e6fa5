// DBDocument: the document of one open database. It owns the database (DBDatabase, which is
// its storage file) and the template of the database's record windows, through which every
// record is opened, with a window or without one (record passes). Records reach their
// database through it (it is their DBRecordStore). The database-wide commands, the stored
// settings objects and the rest of the database window's document come with the application
// shell, which completes this class.
//
// While a record pass holds the database busy (db_busy_guard.h) the document refuses to close
// or rename its file (message 4190, Rename disabled): its frames stay, and Close,
// Save-and-close and the program's close-all leave it open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/db_database.h"
#include "foundation/file_based_document.h"

namespace qx {

class DBURLRecordTemplate;

// Sent to the document and every open record when the sort indexes changed.
inline constexpr uint32_t kHintSortIndexesChanged = 0x8007;

// Fills the maintained but empty sort indexes (and an empty duplicate index) of the database
// from `records` under a progress window titled by `captionId`: the sort index build of the
// key-file rebuild. False when it failed or was stopped; it then leaves the indexes it was
// building empty and not maintained.
using SortIndexBuildFunction =
    std::function<bool(DBDatabase& database, const RecordSet& records, unsigned captionId)>;
// Installs the build; the default is the SortIndexBuild pass (key_file_rebuild.h). An empty
// function removes it: no index can then be built and PrepareSortIndex answers false for an
// index that is not maintained.
void SetSortIndexBuild(SortIndexBuildFunction build);

class DBDocument : public CQDocument, public DBRecordStore {
    QX_DECLARE_SERIAL(DBDocument)
public:
    DBDocument();
    // Deletes the record-window template (closing its records), then the database.
    ~DBDocument() override;

    DBDatabase& GetDatabase() { return m_database; }
    DBURLRecordTemplate& GetRecordTemplate() { return *m_recordTemplate; }

    // The record document of stored record `number` (-1: a new record), made or found through
    // the record-window template (DBRecordTemplate::OpenRecordWindow, no frame, no set).
    // With `show` it is shown in its window (made or activated); without, no window is made.
    // Null after a message: 4137 when the number is not in the database, 61700 when no
    // document can be made, the record's own message when it cannot be loaded.
    virtual DBRecord* OpenRecord(int32_t number, bool show);

    // Makes sure sort index n can serve a list of `records`. A set that is neither empty nor
    // the whole database and is small (under 250 records, or under a tenth of the database)
    // needs no index: true at once. Otherwise the index is touched (TouchSortIndex); a
    // maintained index answers true; else it becomes maintained and is built over all records
    // (caption 5264), and the document and every open record get hint 0x8007. False when the
    // build failed or was stopped (the index is then not maintained).
    bool PrepareSortIndex(unsigned n, const RecordSet& records);
    // Index n was used now. Then keeps the maintained indexes 1 to 53 few: with more than
    // three, those unused for over seven days are dropped (oldest first, until three remain);
    // then, while more than eight remain, the least recently used (before now) is dropped.
    // A dropped index is emptied and no longer maintained. Index 0 is never dropped.
    void TouchSortIndex(unsigned n);

    // CFileBasedDocument.
    CQFile& GetStorageFile() override { return m_database; }
    // The database's open command (db_open_command.h): asks and reports what the open finds.
    bool OpenStorageFile(unsigned fileFlags, CFileException* error) override;
    uint16_t GetFileKind() const override;
    uint16_t GetFileVersion() const override;
    uint16_t GetHeaderWord1() const override { return 0; }
    uint16_t GetHeaderWord2() const override { return 0; }
    // Busy: message 4190, nothing closes. Otherwise the records close, then the document.
    void OnCloseDocument() override;
    // Busy: message 4190 and false. Otherwise each modified open record is offered for saving;
    // false when the user cancels.
    bool SaveModified() override;
    // Busy: message 4190, the file keeps its name. Otherwise the base's rename.
    void OnFileRename() override;

    // DBRecordStore: the database, except for the title (the document's), the open records
    // and the record numbers (the template's) and update hints (the document's views and
    // listeners).
    std::string GetDocumentTitle() const override { return GetTitle(); }
    std::filesystem::path GetDataFilePath() const override { return m_database.GetPath(); }
    bool ContainsRecord(int32_t number) const override { return m_database.ContainsRecord(number); }
    void ReadRecord(DBRecord& record, int32_t number) override
    {
        m_database.ReadRecord(record, number);
    }
    void AddRecord(DBRecord& record, int32_t number) override
    {
        m_database.AddRecord(record, number);
    }
    void UpdateRecord(DBRecord& record) override { m_database.UpdateRecord(record); }
    int32_t NextFreeRecordNumber() override { return m_database.NextFreeRecordNumber(); }
    std::string NextRecordId() override { return m_database.NextRecordId(); }
    void IncrementRecordId(std::string& id) override { m_database.IncrementRecordId(id); }
    bool HasDuplicate(DBRecord& record) override { return m_database.HasDuplicate(record); }
    void MarkRecord(int32_t number) override { m_database.MarkRecord(number); }
    void NoteNewRecord(int32_t number) override;
    std::vector<DBRecord*> GetOpenRecords() override;
    uint64_t GetFreeDiskSpace() override { return m_database.GetFreeDiskSpace(); }
    void FlushHeader() override { m_database.FlushHeader(); }
    void BroadcastUpdate(uint32_t hint) override
    {
        CFileBasedDocument::BroadcastUpdate(nullptr, hint, nullptr);
    }
    using CFileBasedDocument::BroadcastUpdate;

private:
    // Empties sort index n and stops maintaining it.
    void DropSortIndex(unsigned n);

    // The database first: the template (and the records it closes) go before it.
    DBDatabase m_database;
    std::unique_ptr<DBURLRecordTemplate> m_recordTemplate;
};

// The sort indexes TouchSortIndex drops after index `touched` was stamped `now`, in the order
// they go; `maintained` and `times` hold one entry per index (54).
std::vector<unsigned> SortIndexesToDrop(const std::vector<bool>& maintained,
                                        const std::vector<uint32_t>& times, unsigned touched,
                                        uint32_t now);

} // namespace qx
