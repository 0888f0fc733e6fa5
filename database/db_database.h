// DBDatabase: the record store of one database, seen by its document as one storage file. It
// owns the data file (.qdt, a paged file of kind 0x8002, version 1030, db_header.h gives its
// header; the database fills the header's fields and keeps its title and comment), the key file
// (.qdx, the same path with ".qdx", found whatever the case of its name: DBFileSet) with the
// indexes it holds (DBIndexSet), and a scratch index-cache key file on a temporary file, opened on
// first use and deleted at Close.
//
// Named objects of the data file (tags in db_header.h): RSET 0-2 the all-records, marked and
// duplicates sets; STR# 1000/1001 the author and generic stop lists; SORT 0 the 54 sort
// indexes (u16 54, then each 22-byte tree header and its 26-byte SortSpec); SMOD 0 their time
// stamps (u16 54, then u32 each); DUPE 0 the duplicate options; LSRT 0 the collation;
// Obj n the objects the database document stores by number.
//
// Opening (Open) checks versions and the key file and answers what it found; it never asks
// or reports: the command that opens a database does (OpenDatabase, db_open_command.h). A data
// file below 1024 needs conversion and is never opened; 1024-1029 is updated, and a missing,
// damaged or outdated key file rebuilt, only with the consent passed in. Every finding other
// than `opened` leaves both files closed and unwritten. Another kind or a newer version raises
// the paged file's badSchema archive exception before anything else. Before anything is read,
// an open for writing puts back the last completed flush when a process died while writing
// the database (its journal, "<data file>-journal", journal_rollback.h); a journal that cannot
// be applied in full refuses the open, and a read-only open refuses while a journal waits.
// The key file is checked as it opens (tree headers and roots, sort index counts against the
// all-records set) without reading whole trees.
//
// Records, numbering, objects by number and groups: db_records.cpp, db_groups.cpp. None of
// the record operations flushes; callers run FlushHeader after an edit or at the end of a
// pass. The index record sets they change are kept decoded and written once each when the
// header is stored (FlushHeader, Close); Abort drops them with the pages. Group changes flush at
// once. Open sorted lists must be released before the database is destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/database_defaults.h"
#include "database/db_busy_guard.h"
#include "database/db_file_set.h"
#include "database/db_header.h"
#include "database/db_index_set.h"
#include "database/fields/workform_list.h"
#include "database/index/sorted_list_database.h"
#include "database/record.h"
#include "database/record_set.h"
#include "database/storage/journal_rollback.h"
#include "database/storage/journal_writer.h"
#include "database/storage/key_file.h"
#include "database/storage/named_object_tree.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/paged_file.h"
#include "database/storage/text_key_tree.h"
#include "foundation/files/free_space_gauge.h"
#include "foundation/text/stop_word_list.h"
#include "resources/strings_database.h"

namespace qx {

class DBDatabase;

// What opening a database found (DBDatabase::Open).
struct DatabaseOpenResult {
    enum Status {
        opened,
        dataFileError,          // the data file could not be opened: fileError
        needsConversion,        // a version below 1024 (IDS_CONVERT_DATABASE)
        needsUpdate,            // a version from 1024 to 1029 (IDS_UPDATE_DATABASE)
        keyFileMissing,         // (IDS_KEY_FILE_MISSING)
        keyFileOutdated,        // a key file of version 1046 or earlier (IDS_UPDATE_KEY_FILE)
        keyFileSortingOutdated, // another collation version (IDS_UPDATE_KEY_FILE_SORTING)
        keyFileDamaged,         // the key file fails its checks: detail (IDS_KEY_FILE_DAMAGED)
        keyFileError,           // the key file could not be opened: fileError or archiveError
        damaged,                // the data file is damaged: detail (IDS_DATABASE_DAMAGED)
        journalDamaged,         // a journal not applied in full: journal (IDS_JOURNAL_DAMAGED)
        journalPending,         // read-only while a journal waits (IDS_JOURNAL_PENDING_READ_ONLY)
    };
    Status status = opened;
    CFileException fileError;
    CArchiveException archiveError; // keyFileError: another kind or a newer version
    std::string detail;             // what was wrong, for logs and tests
    RollbackOutcome journal;        // what the journal's rollback found
};

// The two findings every open answers alike: true when opened; false when the data file could
// not be opened, its error copied to *error when given; none for a finding that needs a
// question or a message.
std::optional<bool> OpenedOrFileError(const DatabaseOpenResult& result, CFileException* error);

// Raised by DBDatabase::OpenFile for a finding that needs a question or a message; its text
// is the message the open command shows for it.
class DatabaseOpenException : public CException {
public:
    DatabaseOpenException(DatabaseOpenResult found, std::filesystem::path path)
        : result(std::move(found)), m_path(std::move(path))
    {
    }
    std::string GetErrorMessage() const override;

    DatabaseOpenResult result;

private:
    std::filesystem::path m_path;
};

// Answers given before Open runs the step they allow; each allows one finding's remedy.
enum DatabaseOpenConsent : unsigned {
    kConsentNone = 0,
    kConsentUpdateDatabase = 1,        // needsUpdate: update and rebuild the key file
    kConsentRebuildMissingKeyFile = 2, // keyFileMissing
    kConsentRebuildDamagedKeyFile = 4, // keyFileDamaged
    kConsentUpdateKeyFile = 8,         // keyFileOutdated, keyFileSortingOutdated
};

// What opening needs of the rebuild and conversion passes, which live elsewhere. The program
// installs its own; until then the default converts nothing (CNotSupportedException) and
// rebuilds a key file with DBDatabase::RecreateKeyFile (a KeyFileRebuild pass).
class DatabaseRebuilder {
public:
    virtual ~DatabaseRebuilder() = default;
    // Copies the database at the path into a new database file chosen by the user; with
    // `conversion` the file is of a version below 1024.
    virtual void RebuildDatabase(const std::filesystem::path& path, unsigned captionId,
                                 bool conversion) = 0;
    // Rebuilds the key file of the database from its records and leaves it open. On failure
    // the database is aborted and the exception goes on.
    virtual void RebuildKeyFile(DBDatabase& database, unsigned captionId) = 0;
};
// Installs a rebuilder (not owned; nullptr restores the default); answers the previous one.
DatabaseRebuilder* SetDatabaseRebuilder(DatabaseRebuilder* rebuilder);
DatabaseRebuilder& GetDatabaseRebuilder();

class DBDatabase : public DBRecordStore, public DatabaseBusyState {
public:
    // Closed; collation language 1, 54 empty sort indexes, the duplicate options of
    // `defaults`. The workform index and the sorted lists name workforms from `workforms` (not
    // owned; it outlives the database); a new database (Create) takes its stop lists,
    // collation, sort definitions and numbering from `defaults`, and opening completes sort
    // definitions with its custom sort. Both files cache their pages in `cache` (the program's
    // by default), which outlives the database.
    explicit DBDatabase(const WorkformListBase& workforms = TheWorkformList(),
                        DatabaseDefaults defaults = DatabaseDefaults::FromSettings(),
                        PageCache& cache = PageCache::Instance());
    ~DBDatabase() override;
    DBDatabase(const DBDatabase&) = delete;
    DBDatabase& operator=(const DBDatabase&) = delete;

    // The database as its document's storage file (file_based_document.h): its whole-file
    // operations are the database's below, and as a stream it is the data file, whose leading
    // bytes (kind and version) the document reads and writes.
    CQFile& GetStorageFile() { return m_storage; }

    // --- Files. Every operation acts on the data file, then on the key file.
    // Close, Delete, Rename, RenameAndSetPath and RebuildKeyFile refuse (message IDS_DATABASE_BUSY
    // and CUserException, nothing changed) while a record pass holds the database busy. Adopts the
    // data file's path and finds the files beside it (DBFileSet::Find).
    void SetPath(const std::filesystem::path& path);
    const std::filesystem::path& GetPath() const { return m_storage.GetPath(); }
    // The files found for the path: by SetPath, again by every open of an existing
    // database, and as new names by Create.
    const DBFileSet& GetFiles() const { return m_files; }
    // Both files closed without writing; pending changes are lost. Deletes the index-cache file.
    void Abort();
    // Writes both files back (when writable) and closes them; deletes the index-cache file.
    // After a failed write (GetWriteFailure) nothing more is written: both files are closed
    // as by Abort and that failure is raised.
    void Close();
    // Creates both files with the exact names (DBFileSet::New).
    void Create();
    // Closes, then removes the data file, its journal and the key file (a missing key file is
    // no error).
    void Delete();
    // Copies both files as they stand on disk to the destination and its ".qdx", replacing a
    // database there only once the copy is whole and on disk (database/unfinished_copy.h).
    void CopyTo(const std::filesystem::path& destination);
    // Moves both files (RenameDatabaseFiles: refused when a data file stands at the new path;
    // a stray key file there is replaced) and adopts the new path.
    void RenameAndSetPath(const std::filesystem::path& newPath);
    // As RenameAndSetPath, but the stored path stays.
    void Rename(const std::filesystem::path& newPath);
    // Opens the database with the CFile flags, running the steps the consent allows (see
    // above). Raises what the rebuild passes raise, and badSchema for another kind or version.
    DatabaseOpenResult Open(unsigned flags, unsigned consent = kConsentNone);
    // Open without consent: true when opened, false (with *error) when the data file could not
    // be opened; any other finding raises DatabaseOpenException, the database closed.
    bool OpenFile(unsigned flags, CFileException* error);
    // Writes the named objects, groups and both headers, then syncs both files to disk; the
    // index-cache file too when it is open. Read-only: flushes the index-cache file only, and
    // raises the read-only error (CFileException accessDenied) when pages of the database's
    // own files were changed. After a failed write, raises that failure and writes nothing.
    void FlushHeader() override;
    bool IsOpen() const;
    bool IsWritable() const;
    // Both the data file and the key file found for it stand on disk.
    bool Exists() const;
    // The commands that change a database are enabled by it.
    virtual bool CanEdit() const { return IsWritable(); }
    // The header's title and comment (the document's file properties).
    const std::string& GetTitle() const { return m_storage.GetTitle(); }
    void SetTitle(const std::string& title) { m_storage.SetTitle(title); }
    const std::string& GetComment() const { return m_storage.GetComment(); }
    void SetComment(const std::string& comment) { m_storage.SetComment(comment); }

    // Rebuilds the key file through the installed rebuilder (it stays open).
    void RebuildKeyFile(unsigned captionId);
    // The default key-file rebuild (key_file_rebuild.cpp): sort indexes 0 and 1 maintained and
    // the others not, all stamped now, sort index 1 ascending, the current collation version,
    // then a KeyFileRebuild over every record under a progress window titled by the caption.
    // A rebuild that fails or is stopped leaves the previous key file (if any) in place, aborts
    // the database (nothing written) and throws the user exception after its message.
    void RecreateKeyFile(unsigned captionId = IDS_REBUILDING_KEY_FILE);

    // --- Records (db_records.cpp). A record number the record tree lacks: message
    // IDS_DATABASE_DAMAGED and the user exception, nothing changed. Adding, updating and deleting
    // raise the read-only error on a read-only database; reading works at any size. Every change
    // goes on to every index (DBIndexSet) and, for a deletion, to the marked set and the groups.
    void ReadRecord(DBRecord& record, int32_t number) override;
    // Refuses (IDS_DATABASE_DAMAGED, nothing written) a number that the record tree already holds.
    // Adding, updating and deleting raise CFileCapacityException (file_capacity.h), nothing
    // changed, when either file is within two changes (perChange each) of the largest size its
    // format allows once its pages are written back; the same after a reopen.
    void AddRecord(DBRecord& record, int32_t number) override;
    void UpdateRecord(DBRecord& record) override;
    void DeleteRecord(int32_t number);
    int32_t NextFreeRecordNumber() override;
    // The record ID after the highest one sort index 0 holds (record_numbering.h), with the
    // numbering's starting ID and increment.
    std::string NextRecordId() override;
    void IncrementRecordId(std::string& id) override;

    bool HasDuplicate(DBRecord& record) override { return m_indexes.HasDuplicate(record); }
    // The marked set changes only through these and the index door (none flushes or tells the
    // views).
    void MarkRecord(int32_t number) override { m_marked.Add(number); }
    void ReplaceMarks(const RecordSet& records) { m_marked.AssignMembers(records); }

    // --- Objects stored by number under the tag "Obj " (neither flushes; StoreObject raises
    // the read-only error on a read-only database).
    bool LoadObject(CObject& object, uint32_t id);
    void StoreObject(CObject& object, uint32_t id);

    // --- Groups (db_groups.cpp). A group is a RecordSet named with the group's name. Groups
    // are the same when the key texts of their names (collation and generic stop list) are.
    bool GroupExists(const std::string& name) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    const RecordSet& GetGroup(int index) const
    {
        return *m_groups.at(static_cast<size_t>(index)).set;
    }
    void GetGroupNames(std::vector<std::string>& names, int maximum) const;
    // A new empty group, stored and flushed; nullptr (nothing changed) when a group with the
    // same key text exists.
    RecordSet* CreateGroup(const std::string& name);
    // First group whose name equals the name ignoring ASCII case; nullptr when none. Its
    // members change in place, then SaveGroup stores them.
    RecordSet* FindGroup(const std::string& name);
    // Group `index` in the database's order, as FindGroup; nullptr when there is none.
    RecordSet* FindGroup(int index);
    // Stores the group again (its members changed) and flushes.
    bool SaveGroup(RecordSet& group);
    bool DeleteGroup(const std::string& name);
    // False (nothing changed) when the group is not found or another group has the new name's
    // key text.
    bool RenameGroup(RecordSet& group, const std::string& newName);

    // --- Members the document and the passes read. The indexes change with the records; the
    // document's modules change their definitions through DatabaseIndexDoor.
    // The key-file indexes, the sort indexes and the open sorted lists of record sets.
    const DBIndexSet& GetIndexes() const { return m_indexes; }
    // Header fields 12 to 17: current sort index, ascending flag, starting record ID, record
    // ID increment, renumber sort index and the reserved word (db_header.h).
    const DataHeaderNumbering& GetNumbering() const { return m_numbering; }
    // Not flushed.
    void SetNumbering(const DataHeaderNumbering& numbering) { m_numbering = numbering; }
    const RecordSet& GetAllRecords() const { return m_allRecords; }
    const RecordSet& GetMarkedRecords() const { return m_marked; }
    // For a database that holds no records yet (a copy being filled): the duplicate options
    // and the custom sort definition its indexes are to be built with. Not flushed.
    void DefineIndexes(const DuplicateOptions& duplicates, const SortSpec& customSort);
    // The bytes the indexes' held-back record sets may take before they are written.
    size_t GetPendingSetLimit() const;
    void SetPendingSetLimit(size_t bytes);
    // Keys made ahead for a record (DBIndexSet::KeyMaker, on an import's workers): the duplicate
    // test answers from them, and the next add files them instead of making its own.
    bool HasDuplicate(DBRecord& record, const DBIndexSet::RecordKeys* keys)
    {
        return m_indexes.HasDuplicate(record, keys);
    }
    void UseKeysForNextAdd(const DBIndexSet::RecordKeys* keys)
    {
        m_indexes.UseKeysForNextAdd(keys);
    }

    // --- The rules term, sort and group keys are made with.
    const StopWordList& GetAuthorStopList() const { return m_authorStops; }
    const StopWordList& GetGenericStopList() const { return m_genericStops; }
    const CLanguageSort& GetLanguageSort() const { return m_collation; }
    struct KeyRules {
        StopWordList authorStops, genericStops;
        int language = 0;
        // The collation tables the key file was made with; none: the language's present ones.
        std::optional<uint32_t> storedVersion;
    };
    // Takes the rules (not flushed): the key file must then be rebuilt to match. False when
    // the collation lacks the language, which then selects none (CLanguageSort::SetLanguage).
    bool SetKeyRules(const KeyRules& rules);
    // The workforms its records name.
    const WorkformListBase& GetWorkforms() const { return m_workforms; }

private:
    // The commit written ahead and the key-file and sort-index builds work on the files and
    // the journal.
    friend class DatabaseFlushAhead;
    friend class KeyFileRebuild;
    friend class SortIndexBuild;
    friend class DatabaseIndexDoor;
    // Tests that fake damage reach the members through a door of their own.
    friend class DBDatabaseTestAccess;

    // The document's storage file: the database's file operations, the data file's stream.
    class StorageFile : public CQFile {
    public:
        explicit StorageFile(DBDatabase& db) : m_db(db) {}
        void SetPath(const std::filesystem::path& path) override { m_db.SetPath(path); }
        void Abort() override { m_db.Abort(); }
        void Close() override { m_db.Close(); }
        void Create() override { m_db.Create(); }
        void Delete() override { m_db.Delete(); }
        void CopyTo(const std::filesystem::path& destination) override { m_db.CopyTo(destination); }
        void RenameAndSetPath(const std::filesystem::path& newPath) override
        {
            m_db.RenameAndSetPath(newPath);
        }
        void Rename(const std::filesystem::path& newPath) override { m_db.Rename(newPath); }
        bool OpenFile(unsigned flags, CFileException* error) override
        {
            return m_db.OpenFile(flags, error);
        }
        void FlushHeader() override { m_db.FlushHeader(); }
        bool IsOpen() const override { return m_db.IsOpen(); }
        bool IsWritable() const override { return m_db.IsWritable(); }
        bool Exists() const override { return m_db.Exists(); }
        bool AnyFileExists() const override { return m_db.AnyFileExists(); }

        uint64_t GetPosition() const override { return m_db.m_data.GetPosition(); }
        uint64_t Seek(int64_t offset, unsigned from) override
        {
            return m_db.m_data.Seek(offset, from);
        }
        uint64_t GetLength() const override { return m_db.m_data.GetLength(); }
        void SetLength(uint64_t length) override { m_db.m_data.SetLength(length); }
        unsigned Read(void* buffer, unsigned count) override
        {
            return m_db.m_data.Read(buffer, count);
        }
        void Write(const void* buffer, unsigned count) override
        {
            m_db.m_data.Write(buffer, count);
        }
        void Flush() override { m_db.m_data.Flush(); }
        void LockRange(uint64_t position, uint64_t count) override
        {
            m_db.m_data.LockRange(position, count);
        }
        void UnlockRange(uint64_t position, uint64_t count) override
        {
            m_db.m_data.UnlockRange(position, count);
        }

    private:
        DBDatabase& m_db;
    };

    // The data file: a paged file whose header hooks fill and read the database's members.
    class DataFile : public BTPagedFile {
    public:
        DataFile(DBDatabase& db, PageCache& cache);
        void InitHeader() override { m_db.InitDataHeader(); }
        void ReadHeader() override { m_db.ReadDataHeader(); }
        void WriteHeader() override { m_db.WriteDataHeader(); }
        void SerializeHeader(CArchive& ar) override { m_db.SerializeDataHeader(ar); }
        void OnClosed() override { m_db.OnDataClosed(); }
        void OnAborted() override { m_db.OnDataAborted(); }

    private:
        DBDatabase& m_db;
    };

    struct Group {
        std::unique_ptr<RecordSet> set;
        std::optional<std::string> storedKey; // the key it is stored under in the group tree
    };
    // SortedListDatabase over this database (its ReadRecord answers instead of raising): what
    // the sorted lists and the duplicate index use of it.
    class ListSite : public SortedListDatabase {
    public:
        explicit ListSite(DBDatabase& db) : m_db(db) {}
        const CLanguageSort& GetLanguageSort() const override { return m_db.m_collation; }
        const StopWordList& GetAuthorStopList() const override { return m_db.m_authorStops; }
        const StopWordList& GetGenericStopList() const override { return m_db.m_genericStops; }
        std::string GetWorkformName(int16_t id) const override;
        bool ReadRecord(DBRecord& record, int32_t number) override;
        KeyFile& GetKeyFile() override { return m_db.m_keyFile; }
        const RecordSet& GetAllRecords() const override { return m_db.m_allRecords; }
        RecordSet& GetDuplicatesSet() override { return m_db.m_duplicates; }
        void FlushDatabase() override { m_db.FlushHeader(); }
        void OnSortedListClosed(SortedRecordList* list) override
        {
            m_db.m_indexes.RemoveSortedRecordList(list);
        }

    private:
        DBDatabase& m_db;
    };

    // The data file's header hooks: each runs the paged file's own part (m_data.BTPagedFile::)
    // and the database's fields.
    void InitDataHeader();
    void ReadDataHeader();
    void WriteDataHeader();
    void SerializeDataHeader(CArchive& ar);
    void OnDataClosed();
    void OnDataAborted();
    // Every member as constructed: sets, lists and groups empty, 54 empty sort indexes.
    void ResetMembers();
    class HeaderFields; // the header walk's view of the members
    // Calls visit(member, tag, id) for the three record sets and the two stop lists.
    template <class Visit> void VisitSetsAndStopLists(Visit&& visit);
    void LoadNamedObjects();
    void LoadGroups();
    void StoreNamedObjects();
    void StoreGroups();
    // Both files closed without writing; the result says why.
    void AbortWith(DatabaseOpenResult& result, DatabaseOpenResult::Status status);
    void AbortDamaged(DatabaseOpenResult& result, const CArchiveException& e);
    // The key-file steps of Open.
    void OpenKeyFile(unsigned flags, unsigned consent, DatabaseOpenResult& result);
    // Rebuilds the key file when the consent allows, else closes with the status.
    void RebuildKeyFileWith(bool allowed, DatabaseOpenResult& result,
                            DatabaseOpenResult::Status status);
    // "" when the open key file's trees have sound headers and roots and every maintained
    // sort index holds one item per record; else what is wrong. Reads only root pages.
    std::string CheckKeyFile();
    // The index-cache file, created and opened on first use (CFileException with the
    // temporary file's name when it cannot be).
    KeyFile& GetIndexCacheFile();
    void CloseIndexCache();
    bool IsIndexCacheOpen() const { return m_indexCache.IsOpen(); }
    const std::filesystem::path& GetIndexCachePath() const { return m_indexCachePath; }
    // A storage made of several files is not missing while any of them is there.
    bool AnyFileExists() const;
    // The read-only error unless the database is closed or writable. Record changes and
    // StoreObject raise it before changing anything.
    void RequireWritable();
    // The first write of either file (or of the journal) that failed since the database was
    // opened, null when none did. What the session changed since the last completed flush can
    // then no longer be stored soundly: the database writes nothing more, and the next open
    // puts the last completed flush back from the journal.
    const CFileException* GetWriteFailure() const;
    // The data file's format version: as opened (an earlier one until it is updated), or the
    // version a new file is written with.
    uint16_t GetVersion() const { return m_data.GetVersion(); }
    void SetVersion(uint16_t version) { m_data.SetVersion(version); }
    // The key file writes through the journal again (after a key-file rebuild replaced it),
    // when the database is journalled.
    void ReattachKeyFileJournal();

    // DBRecordStore, for records used without a database document.
    std::string GetDocumentTitle() const override;
    std::filesystem::path GetDataFilePath() const override { return GetPath(); }
    bool ContainsRecord(int32_t number) const override { return m_allRecords.Contains(number); }
    void NoteNewRecord(int32_t) override {}
    std::vector<DBRecord*> GetOpenRecords() override { return {}; }
    uint64_t GetFreeDiskSpace() override;
    void BroadcastUpdate(uint32_t) override {}

    // The marked set's changes of the document's commands and record list (index door).
    void ToggleMark(int32_t number);
    void ToggleMarks(const RecordSet& records) { m_marked.ToggleMembers(records); }
    void ClearMarks() { m_marked.Clear(); }
    // Empties the duplicate index and the duplicates set, as turning detection off leaves them
    // (not flushed; the options stay).
    void ClearDuplicates();
    KeyRules GetKeyRules() const;
    // The members of `records` go as DeleteRecord of each in ascending number would take them,
    // in one pass (record_deletion.cpp): each record is read once, and the sort indexes lose
    // their items in key order once the records are out (each leaf changed once). `goOn`, when
    // given, is asked before each record; false stops the pass there. Each record deleted joins
    // `deleted`. When a record fails, its error goes on once the records before it have left
    // every index.
    void DeleteRecords(const RecordSet& records, RecordSet& deleted,
                       const std::function<bool(int32_t)>& goOn = {});
    // The key text a group name is stored under.
    std::string GroupKey(const std::string& name) const;

    // --- What a key-file rebuild changes (key_file_rebuild.cpp).
    // Kept aside before a rebuild, so that a failed one puts every member that points into the
    // key file back before anything is flushed.
    struct KeyFileState {
        DBIndexSet::SavedTrees indexes;
        uint32_t storedCollationVersion = 0;
        RecordSet duplicates;
        uint16_t currentSortIndex = 0;
        uint16_t ascending = 0;
    };
    KeyFileState SaveKeyFileState();
    // Binds every key-file tree, sort index and the duplicate tree to the key file with the
    // kept headers (the key file is the one they came from, reopened or still open).
    void RestoreKeyFileState(const KeyFileState& state);

    // How near the key file's limit the pending sets may no longer take all but writeThrough of
    // the room left, only half of it above the refusal margin (writeThrough), and the
    // room the largest change of one record may take (perChange): changes are refused 32 MB
    // before the format's end. Tests narrow them.
    struct CapacityMargins {
        uint64_t writeThrough = uint64_t{256} << 20;
        uint64_t perChange = uint64_t{16} << 20;
    };
    // Throws CFileCapacityException when a file may lack room for one more record change.
    void EnsureRoomForChange();

    bool RecordTreeHolds(int32_t number);
    void LoadStoredRecord(DBRecord& record, int32_t number);
    // The key part of the item just before twenty nines in sort index 0, unless there is
    // none or the seek finds the twenty nines themselves.
    std::optional<std::string> LastRecordIdKey();

    // Groups (db_groups.cpp).
    void InsertGroupInOrder(Group group);
    void FlushGroupTree();
    std::vector<Group>::iterator FindGroupEntry(const std::string& name);

    void AttachJournal();
    void DetachJournal();
    void RemoveStaleJournal();

    const WorkformListBase& m_workforms;
    const DatabaseDefaults m_defaults;
    StorageFile m_storage{*this}; // its path, title and comment are the database's
    DBFileSet m_files;
    // The journal of a database open for writing ("<data file>-journal", journal_writer.h):
    // every write of either file first saves what it overwrites; FlushHeader and Close end it;
    // Abort leaves it, and the next open for writing puts the files back as they were at the
    // last completed flush. It outlives the files that point to it.
    JournalWriter m_journal;
    bool m_journalling = false;
    // The files come first: the trees bound to them are destroyed before them.
    DataFile m_data;
    KeyFile m_keyFile;
    KeyFile m_indexCache;
    std::filesystem::path m_indexCachePath;
    std::vector<Group> m_groups;
    RecordSet m_allRecords, m_marked, m_duplicates;
    StopWordList m_authorStops, m_genericStops;
    CLanguageSort m_collation; // before the indexes, which refer to it
    TermKeyContext m_termContext{m_collation, m_authorStops, m_genericStops};
    ListSite m_listSite{*this};
    DBIndexSet m_indexes{m_keyFile, m_termContext, m_listSite, m_workforms};
    DataHeaderNumbering m_numbering;
    NumberKeyTree m_records;
    TextKeyTree m_groupTree;
    NamedObjectTree m_namedObjects;
    CapacityMargins m_capacityMargins;
    FreeSpaceGauge m_freeSpace;
};

// The door through which the document's modules change a database's index definitions, sort
// indexes and duplicate index, and through which searches read the indexes (their readers
// keep caches, so reading is not const). The document, its commands and record list reach
// here too what only they use: the marked set's changes, deletion passes, the duplicates set,
// the key rules, a failed write, and the trees the record reader and the group terms read.
// Code outside database/ has no door.
class DatabaseIndexDoor {
    friend class DBDocument;
    friend class DocumentConfigure;
    friend class DocumentGroups;
    friend class DocumentRecords;
    friend class DocumentSorts;
    friend class RecordListModel;
    friend class SearchSource;
    friend class StoredRecordReader;

    static DBIndexSet& Indexes(DBDatabase& database) { return database.m_indexes; }
    static const RecordSet& DuplicateRecords(const DBDatabase& database)
    {
        return database.m_duplicates;
    }
    static void ToggleMark(DBDatabase& database, int32_t number) { database.ToggleMark(number); }
    static void ToggleMarks(DBDatabase& database, const RecordSet& records)
    {
        database.ToggleMarks(records);
    }
    static void ClearMarks(DBDatabase& database) { database.ClearMarks(); }
    static void ClearDuplicates(DBDatabase& database) { database.ClearDuplicates(); }
    static DBDatabase::KeyRules KeyRules(const DBDatabase& database)
    {
        return database.GetKeyRules();
    }
    static void DeleteRecords(DBDatabase& database, const RecordSet& records, RecordSet& deleted,
                              const std::function<bool(int32_t)>& goOn)
    {
        database.DeleteRecords(records, deleted, goOn);
    }
    static const CFileException* WriteFailure(const DBDatabase& database)
    {
        return database.GetWriteFailure();
    }
    static const BTPagedFile& DataFile(const DBDatabase& database) { return database.m_data; }
    static const NumberKeyTree& RecordTree(const DBDatabase& database)
    {
        return database.m_records;
    }
    static const TextKeyTree& GroupTree(const DBDatabase& database) { return database.m_groupTree; }
};

} // namespace qx
