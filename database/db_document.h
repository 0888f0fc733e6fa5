// DBDocument: the document of one open database. It owns the database (DBDatabase, which is
// its storage file) and the template of the database's record windows, through which every
// record is opened, with a window or without one (record passes). Records reach their
// database through it (it is their DBRecordStore).
//
// It is the command target of the database-wide commands (ids below): new record, copy and
// delete of the marked records, the marked-set commands, Configure Duplicates, Configure
// Sorts and Renumber Database; each command is an operation that tests and other windows
// call directly (CopyRecordsFrom, DeleteMarkedRecords, ApplyDuplicateSettings, ...), and the
// questions the commands ask go through the prompt service and the dialogs installed with
// database_services.h. It keeps the sort indexes few (the sort-index policy), and it
// holds the settings objects the database stores for itself (objects "Obj " 2000-2004),
// loaded on first use; their typed operations live with their classes (styles/).
//
// While a record pass holds the database busy (db_busy_guard.h) the document refuses to close
// or rename its file (message IDS_DATABASE_BUSY, Rename disabled): its frames stay, and Close,
// Save-and-close and the program's close-all leave it open.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/db_database.h"
#include "database/db_settings_values.h"
#include "foundation/file_based_document.h"
#include "resources/command_ids.h"

namespace qx {

class DBDocument;
class DBURLRecordTemplate;

// Update hints of the database document.
inline constexpr uint32_t kHintRecordsChanged = 0x8000; // added, changed or deleted
inline constexpr uint32_t kHintMarkedSetChanged = 0x8001;
inline constexpr uint32_t kHintDuplicatesChanged = 0x8002; // options changed, index rebuilt
// Sent to the document and every open record when the sort indexes changed.
inline constexpr uint32_t kHintSortIndexesChanged = 0x8007;
// Groups: created, renamed, deleted, members changed (object: the group, when it still exists).
inline constexpr uint32_t kHintGroupCreated = 0x8003;
inline constexpr uint32_t kHintGroupRenamed = 0x8004;
inline constexpr uint32_t kHintGroupDeleted = 0x8005;
inline constexpr uint32_t kHintGroupChanged = 0x8006;

// Captions, questions and messages of the commands.

// Ids of the settings objects a database stores for itself (tag "Obj ").
inline constexpr uint32_t kBibliographySettingsId = 2000;
inline constexpr uint32_t kSubjectBibliographySettingsId = 2001;
inline constexpr uint32_t kCopySpecialSettingsId = 2002;
inline constexpr uint32_t kPreviewSettingsId = 2003;
inline constexpr uint32_t kRecordListLayoutId = 2004;
inline constexpr int kStoredSettingsCount = 5;

// Opens a database document by path with the open flags of CFileBasedDocument (kOpenNoWindow,
// kOpenCreateIfMissing, kOpenRefuseReadOnly, kOpenReadOnly): an open document of that file is
// answered as it is. Null after a reported failure. The installed opener (database_services.h)
// does it: the program's goes through the application, tools' open without a window.
using DatabaseDocumentOpener =
    std::function<DBDocument*(const std::filesystem::path& path, unsigned openFlags)>;
DBDocument* OpenDatabaseDocument(const std::filesystem::path& path, unsigned openFlags);
// Every database document alive, in the order they were made.
std::vector<DBDocument*> GetLiveDatabaseDocuments();

// What the commands ask of the user beyond yes and no: the windows install these
// (database_services.h). Each answers false for Cancel; values come in loaded and go back
// edited. Tools install an empty set: there each command does nothing.
struct DatabaseCommandDialogs {
    // The database file to copy the marked records into (it may not exist yet).
    std::function<bool(DBDocument&, std::filesystem::path& target)> chooseCopyTarget;
    std::function<bool(DBDocument&, DuplicateSettings&)> configureDuplicates;
    std::function<bool(DBDocument&, SortSettings&)> configureSorts;
    std::function<bool(DBDocument&, RenumberSettings&)> renumber;
    // Drops the records of the document that no longer exist from a record list the clipboard
    // holds (the record transfer installs it).
    std::function<void(DBDocument&)> trimClipboardRecordList;
    // The name of a new group, proposed in `name` (the New Group dialog).
    std::function<bool(DBDocument&, std::string& name)> nameNewGroup;
    // Import Text File: a text file the user chooses opens in an import window with this
    // database as the target.
    std::function<void(DBDocument&)> importTextFile;
};
const DatabaseCommandDialogs& GetDatabaseCommandDialogs();

// Fills the maintained but empty sort indexes (and an empty duplicate index) of the database
// from `records` under a progress window titled by `captionId`: the sort index build of the
// key-file rebuild. False when it failed or was stopped; it then leaves the indexes it was
// building empty and not maintained.
using SortIndexBuildFunction =
    std::function<bool(DBDatabase& database, const RecordSet& records, unsigned captionId)>;
// Runs the installed build (database_services.h; the program and tools install the SortIndexBuild
// pass of key_file_rebuild.h, RunSortIndexBuild).
bool BuildSortIndexes(DBDatabase& database, const RecordSet& records, unsigned captionId);
bool RunSortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId);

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
    // Null after a message: IDS_RECORD_DELETED_FROM when the number is not in the database,
    // framework_msg::kFailedToCreateDoc when no document can be made, the record's own message when
    // it cannot be loaded.
    virtual DBRecord* OpenRecord(int32_t number, bool show);
    // Results of a remote search are a database document too; their records get new record IDs
    // when they are copied into a database.
    virtual bool IsSearchResultDocument() const { return false; }

    // --- Records (db_document_records.cpp).
    // Pulls the edits of every open record's views into the record and checks its record ID,
    // in the template's order; false at the first that refuses (it has shown its message).
    bool ValidateOpenRecords();
    // Copies the members of `records` of the database at `sourcePath` into this database as
    // new records, in ascending record number, under a progress window titled `captionId`.
    // `receiving` is emptied first and gets the new numbers. Records keep their record IDs,
    // except when the source is this document or a search-result document: they get new ones.
    // The source is opened read-only without a window (this document when it is the same
    // file) and its open records are validated first. True when every record was copied or
    // Stop was pressed; false (after a message saying how many were copied) when a record
    // could not be read or saved, and false when the source cannot be opened or validated.
    // The header is written and hint 0x8000 sent in every case that copied anything.
    bool CopyRecordsFrom(const std::filesystem::path& sourcePath, const RecordSet& records,
                         RecordSet& receiving, unsigned captionId);
    // Copy Marked Records to a database file (created when missing; a database open read-only
    // is refused): the target's marked set becomes exactly the copies.
    bool CopyMarkedRecordsTo(const std::filesystem::path& targetPath);
    // Deletes the marked records after question IDS_DELETE_MARKED (OK, Cancel) under progress
    // IDS_DELETING_MARKED (while busy: message IDS_DATABASE_BUSY, no question); a record open in a
    // window is closed once deleted, without asking. Then the clipboard's record list is trimmed,
    // the header written and hint 0x8000 sent. False when the user cancelled, Stop was pressed or a
    // deletion failed (reported).
    bool DeleteMarkedRecords();
    // Deletes the members of `records` in ascending record number under progress `captionId`:
    // the deletion the commands above and the record lists share (no question). While a record
    // pass holds the database busy nothing is deleted (message IDS_DATABASE_BUSY, false). A record
    // open in a window is closed once deleted, without asking; then the clipboard's record list is
    // trimmed, the header written and hint 0x8000 sent, also after Stop or a failure. False
    // when Stop was pressed or a deletion failed (reported).
    bool DeleteRecords(const RecordSet& records, unsigned captionId);
    // Delete Record of a record window: stored record `number` goes as one record of
    // DeleteRecords does (no question, no progress window), refused alike while busy. When the
    // deletion fails the record and its window stay (message IDS_RECORD_NOT_DELETED). False then,
    // or when the header could not be written.
    bool DeleteRecord(int32_t number);
    // Every record of the database, the marked set and the duplicates, to read; the commands
    // change them.
    const RecordSet& GetAllRecords() { return m_database.GetAllRecords(); }
    const RecordSet& GetMarkedRecords() { return m_database.GetMarkedRecords(); }
    const RecordSet& GetDuplicateRecords() { return m_database.GetDuplicateRecords(); }
    // Marked becomes every record that was not marked; hint 0x8001.
    void ExchangeMarkedSet();
    void ClearMarkedSet();
    // The members of `records` change sides: marked ones are unmarked, the others marked;
    // hint 0x8001.
    void ToggleMarks(const RecordSet& records);

    // --- Work left for idle time, driven by the windows' idle handler: one slice of about
    // `budget` (the word tables searches started building, word_table_build.h), true while more
    // remains. Nothing while a record pass holds the database: its progress window dispatches
    // idle time between records, which belongs to the pass. A slice that fails drops its work,
    // quietly: the search that wanted it reads the same records on its own path and reports.
    bool DoBackgroundWork(std::chrono::milliseconds budget);

    // --- What the windows read of the database, which stays behind the document.
    bool IsDatabaseOpen() const { return m_database.IsOpen(); }
    // Open, and records may be added to it (pasted, dropped).
    bool IsDatabaseWritable() const { return m_database.IsOpen() && m_database.IsWritable(); }
    // Open, and its records may be edited and deleted (never those of a search result).
    bool CanEditRecords() const { return m_database.IsOpen() && m_database.CanEdit(); }
    // A record pass holds the database: deletions are refused, so their commands are greyed.
    bool IsDatabaseBusy() const { return m_database.IsBusy(); }
    // The stored numbering values, the current sort order and direction among them.
    const DataHeaderNumbering& GetNumbering() const { return m_database.GetNumbering(); }
    // The keys of sort order `order` (0 to 53).
    const SortSpec& GetSortSpec(unsigned order) const
    {
        return m_database.GetIndexes().GetSortSpec(order);
    }

    // --- Groups (db_document_groups.cpp). Groups of a read-only database live in memory
    // until it closes; the user is told so once per open document.
    // On a read-only document with the warning pending: shows string `stringId` (OK), the
    // warning is no longer pending, and the box's answer comes back; otherwise 0.
    int WarnGroupsReadOnly(unsigned stringId);
    // The groups' names in the database's order (by name, letter case aside).
    std::vector<std::string> GetGroupNames() const;
    bool GroupExists(const std::string& name) const { return m_database.GroupExists(name); }
    // The group of that name, null when there is none: its members change through the group
    // operations (group_commands.h), which save it.
    RecordSet* FindGroup(const std::string& name) { return m_database.FindGroup(name); }
    // The key trees the term and group lists show.
    enum class TermTree { authors, journals, titles, keywords, workforms, groups };
    const TextKeyTree& GetTermTree(TermTree which);
    // "New Group", or "New Group 1", "New Group 2" ... : the first that names no group.
    std::string MakeUniqueGroupName();
    // New Group (ID_NEW_GROUP): the warning (IDS_GROUPS_READ_ONLY), the name dialog with the
    // proposed name, then the group is created and hint 0x8003 sent. Null when cancelled or the
    // name is taken.
    RecordSet* NewGroup();

    // --- Configure Duplicates and Configure Sorts (db_document_configure.cpp).
    // The values the dialogs start from.
    DuplicateSettings GetDuplicateSettings();
    SortSettings GetSortSettings();
    // Writes the two check boxes' settings; when the options differ from the database's, stores
    // them and rebuilds the duplicate index (caption IDS_UPDATING_DUPLICATES; no fields: the index
    // and the duplicates set are emptied), then hint 0x8002. A rebuild that fails or is stopped
    // puts the previous options back with an index rebuilt for them, and tells the user
    // (IDS_DUPLICATES_RESTORED): false.
    bool ApplyDuplicateSettings(const DuplicateSettings& values);
    // Applies a custom sort, stop lists and sort language as Configure Sorts does: a changed
    // custom sort whose index is not maintained is stored at once; anything more asks
    // IDS_UPDATE_AVAILABLE_SORTS (Cancel keeps only that); a custom sort alone rebuilds its index;
    // a stop list or the language rebuilds the key file (caption IDS_UPDATING_DATABASE). When that
    // rebuild fails or is stopped the previous key file, custom sort, stop lists and language come
    // back together (message IDS_SORT_SETTINGS_RESTORED). A current sort order whose index is no
    // longer maintained becomes 0; hint 0x8007 to the document and its open records. False when a
    // rebuild failed.
    bool ApplySortSettings(const SortSettings& values);

    // --- Renumbering (db_document_renumber.cpp).
    // The database's renumbering values (start, increment, sort code) and its record count.
    RenumberSettings GetRenumberSettings();
    // Stores the three values in the database (no check here).
    void SetRenumberSettings(const RenumberSettings& values);
    // Renumbers every record with the stored values: refused with a message when they fail
    // CheckNumbering for the record count; then the open records are validated, the order is
    // prepared (PrepareSortIndex) and every record gets start + increment x its position in
    // that order, under progress IDS_RENUMBERING_DATABASE. No two records ever share an ID, also
    // when Stop is pressed or a save fails part way (the records before keep their new IDs). Hint
    // 0x8000. True when every record was renumbered.
    bool RenumberDatabase();

    // --- Sort indexes (db_document_sorts.cpp).
    // A set is small when it is neither empty nor the whole database and has fewer than 250
    // records or the database holds more than ten times as many (integer quotient).
    bool IsSmallRecordSet(const RecordSet& records);
    // True when index n is maintained, or the set is small (it is sorted on its own).
    bool IsSortIndexReady(unsigned n, const RecordSet& records);
    // Makes sure sort index n can serve a list of `records`. A small set needs no index: true
    // at once. Otherwise the index is touched (TouchSortIndex); a
    // maintained index answers true; else it becomes maintained and is built over all records
    // (caption IDS_SORTING_DATABASE), and the document and every open record get hint 0x8007. False
    // when the build failed or was stopped (the index is then not maintained).
    bool PrepareSortIndex(unsigned n, const RecordSet& records);
    // The list to walk for `records` in order n: for a small set a sorted list of the set (the
    // caller takes a reference; DBIndexSet::GetSortedRecordList), else, after TouchSortIndex,
    // the database's sort index n (owned by the database). Call PrepareSortIndex first.
    SortedRecordList* GetSortIndex(unsigned n, const RecordSet& records);
    // Index n was used now. Then keeps the maintained indexes 1 to 53 few: with more than
    // three, those unused for over seven days are dropped (oldest first, until three remain);
    // then, while more than eight remain, the least recently used (before now) is dropped.
    // A dropped index is emptied and no longer maintained. Index 0 is never dropped.
    void TouchSortIndex(unsigned n);
    // The sort order and direction the database's lists open in (stored with the header).
    void SetCurrentSortOrder(unsigned order);
    void SetCurrentSortDirection(bool ascending);

    // CFileBasedDocument.
    CQFile& GetStorageFile() override { return m_database; }
    // The database's open command (db_open_command.h): asks and reports what the open finds.
    bool OpenStorageFile(unsigned fileFlags, CFileException* error) override;
    uint16_t GetFileKind() const override;
    uint16_t GetFileVersion() const override;
    uint16_t GetHeaderWord1() const override { return 0; }
    uint16_t GetHeaderWord2() const override { return 0; }
    // Busy: message IDS_DATABASE_BUSY, nothing closes. Otherwise the records close, then the
    // document.
    void OnCloseDocument() override;
    // Busy: message IDS_DATABASE_BUSY and false. Otherwise each modified open record is offered for
    // saving; false when the user cancels.
    bool SaveModified() override;
    // Busy: message IDS_DATABASE_BUSY, the file keeps its name. Otherwise the base's rename.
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

    // --- Settings objects stored in the database (ids 2000-2004). Each slot is filled on first
    // use with an object made by `make` and kept until the document is destroyed; with `load`
    // the first use reads it from the database (an object the database lacks or cannot read
    // keeps the made defaults; `*foundNone` is then set). The typed get and set operations of
    // the layouts build on these.
    using SettingsFactory = std::function<std::unique_ptr<CObject>()>;
    CObject& UseSettingsSlot(uint32_t id, const SettingsFactory& make, bool load,
                             bool* foundNone = nullptr);
    // Writes slot `id` into the database and flushes: 0. A read-only database keeps it in
    // memory only: non-zero.
    int StoreSettingsSlot(uint32_t id);

private:
    // While a record pass holds the database busy: message IDS_DATABASE_BUSY and true.
    bool RefusedWhileBusy();
    // One record leaves the database, then its window closes without offering to save it.
    void RemoveRecord(int32_t number);
    // The window of a record just deleted closes without offering to save it.
    void CloseDeletedRecordWindow(int32_t number);
    // After deletions: the clipboard's record list is trimmed, the header written and hint
    // 0x8000 sent. False when the header could not be written (reported).
    bool EndDeletions();
    // Empties sort index n and stops maintaining it.
    void DropSortIndex(unsigned n);
    // Command handlers: gather the input, call the operation.
    void RegisterCommands();
    void OnNewRecord();
    void OnCopyMarkedRecords();
    void OnConfigureDuplicates();
    void OnConfigureSorts();
    void OnRenumberDatabase();
    // The duplicate index rebuilt for the options in force; false when stopped.
    bool RebuildDuplicates();
    // Hint 0x8007 to the document and every open record.
    void BroadcastSortIndexesChanged();

    // The database first: the template (and the records it closes) go before it.
    DBDatabase m_database;
    std::unique_ptr<DBURLRecordTemplate> m_recordTemplate;
    std::array<std::unique_ptr<CObject>, kStoredSettingsCount> m_settings;
    bool m_groupWarningPending = true;
};

// The sort indexes TouchSortIndex drops after index `touched` was stamped `now`, in the order
// they go; `maintained` and `times` hold one entry per index (54).
std::vector<unsigned> SortIndexesToDrop(const std::vector<bool>& maintained,
                                        const std::vector<uint32_t>& times, unsigned touched,
                                        uint32_t now);

} // namespace qx
