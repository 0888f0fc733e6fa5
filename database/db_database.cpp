#include "database/db_database.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>

#include "database/sort_index_definitions.h"
#include "database/storage/storage_damage.h"
#include "database/unfinished_copy.h"
#include "foundation/files/file_services.h"
#include "foundation/files/paths.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

class DefaultRebuilder : public DatabaseRebuilder {
public:
    void RebuildDatabase(const fs::path&, unsigned, bool) override
    {
        CNotSupportedException::Throw();
    }
    void RebuildKeyFile(DBDatabase& database, unsigned captionId) override
    {
        database.RecreateKeyFile(captionId);
    }
};

DefaultRebuilder g_defaultRebuilder;
DatabaseRebuilder* g_rebuilder = &g_defaultRebuilder;

} // namespace

DatabaseRebuilder* SetDatabaseRebuilder(DatabaseRebuilder* rebuilder)
{
    DatabaseRebuilder* previous = g_rebuilder == &g_defaultRebuilder ? nullptr : g_rebuilder;
    g_rebuilder = rebuilder ? rebuilder : &g_defaultRebuilder;
    return previous;
}

DatabaseRebuilder& GetDatabaseRebuilder()
{
    return *g_rebuilder;
}

DBDatabase::DBDatabase(const WorkformListBase& workforms, DatabaseDefaults defaults,
                       PageCache& cache)
    : m_workforms(workforms), m_defaults(std::move(defaults)), m_data(*this, cache),
      m_keyFile(kKeyFileKind, kKeyFileVersion, cache),
      m_indexCache(kKeyFileKind, kKeyFileVersion, cache), m_collation(1)
{
    ResetMembers();
}

DBDatabase::DataFile::DataFile(DBDatabase& db, PageCache& cache)
    : BTPagedFile(kDatabaseFileKind, kDatabaseVersion, cache), m_db(db)
{
    // Records are read and added in runs, so the data file recycles its own few buffers and
    // leaves the rest of the shared cache to the key file's index pages.
    SetPageLimit(kDatabasePageLimit);
}

void DBDatabase::EnsureRoomForChange()
{
    // Near the end of the key file's format the pending sets are written first, so that the
    // file's end is known, and a change that might not fit is refused before anything is
    // touched. Only the index with the largest bound of what its sets add to the file is
    // written at a time, until the rest fit: with writeThrough to spare, or, within
    // writeThrough of the end, in half the room above the refusal margin. (Writing
    // every set at every change there made adding fifty times slower for the last quarter
    // gigabyte; the bound, which the file's growth stays well within, keeps the end known.)
    // A change goes through only while room for two is left after the write-back: the one
    // under way, and the write-back of it that comes before the next refusal. The estimate
    // counts an overflow slot for every cached page; when it falls short, the dirty pages are
    // written so that the decision rests on where the file really ends, which is where it
    // ends after a reopen too: a refused database stays refused.
    const uint64_t refuseBelow = 2 * m_capacityMargins.perChange;
    const auto pendingRoom = [&] {
        const uint64_t room = m_keyFile.RoomAfterWriteBack();
        const uint64_t spared =
            room > m_capacityMargins.writeThrough ? room - m_capacityMargins.writeThrough : 0;
        return std::max(spared, room > refuseBelow ? (room - refuseBelow) / 2 : 0);
    };
    while (m_indexes.PendingFileBound() > pendingRoom() && m_indexes.WriteLargestPending()) {
    }
    for (BTPagedFile* file :
         {static_cast<BTPagedFile*>(&m_data), static_cast<BTPagedFile*>(&m_keyFile)}) {
        if (file->RoomAfterWriteBack() >= refuseBelow)
            continue;
        file->WriteDirtyPages();
        if (file->Room() < refuseBelow)
            file->ThrowAtLimit();
    }
}

DBDatabase::~DBDatabase()
{
    // The document closes or aborts first; a database still open here loses its changes.
    if (IsOpen() || m_keyFile.IsOpen() || m_indexCache.IsOpen())
        Abort();
}

void DBDatabase::SetPath(const fs::path& path)
{
    m_storage.CQFile::SetPath(path);
    m_storage.SetFilePath(path); // the name archive errors give
    m_data.SetPath(path);
    m_files = DBFileSet::Find(path);
    // The key file keeps the exact name until an open looks for it: Create makes that name.
    m_keyFile.SetPath(DBFileSet::New(path).key);
    m_journal.SetPaths(path, m_keyFile.GetPath());
}

void DBDatabase::RemoveStaleJournal()
{
    // New files replace whatever stood there: a journal of those must never be applied to them.
    std::error_code ignored;
    fs::remove(m_files.journal, ignored);
}

void DBDatabase::AttachJournal()
{
    m_journal.SetPaths(m_files.data, m_keyFile.GetPath());
    m_data.SetJournal(&m_journal, 0);
    m_keyFile.SetJournal(&m_journal, 1);
    m_journalling = true;
}

void DBDatabase::DetachJournal()
{
    m_data.SetJournal(nullptr, 0);
    m_keyFile.SetJournal(nullptr, 0);
    m_journalling = false;
}

void DBDatabase::ReattachKeyFileJournal()
{
    if (m_journalling)
        m_keyFile.SetJournal(&m_journal, 1);
}

void DBDatabase::Abort()
{
    m_indexes.DiscardPending();
    // What was written since the last flush is put back at the next open for writing.
    DetachJournal();
    m_journal.Leave();
    CloseIndexCache();
    m_data.Abort();
    m_keyFile.Abort();
}

void DBDatabase::Close()
{
    CheckNotBusy();
    if (const CFileException* failure = GetWriteFailure()) {
        // Taken before Abort, which ends the files that hold the failure.
        std::exception_ptr raised;
        try {
            ThrowKeptFailure(*failure);
        } catch (...) {
            raised = std::current_exception();
        }
        Abort();
        std::rethrow_exception(raised);
    }
    CloseIndexCache();
    m_data.Close();
    m_keyFile.Close();
    DetachJournal();
    m_journal.Checkpoint();
}

void DBDatabase::Create()
{
    m_files = DBFileSet::New(GetPath());
    m_keyFile.SetPath(m_files.key);
    RemoveStaleJournal();
    m_data.Create();
    m_keyFile.Create();
}

void DBDatabase::Delete()
{
    Close();
    CFile::Remove(m_files.data);
    std::error_code ignored;
    fs::remove(m_files.journal, ignored);
    if (CFile::GetStatus(m_files.key))
        CFile::Remove(m_files.key);
}

void DBDatabase::CopyTo(const fs::path& destination)
{
    UnfinishedDatabaseCopy copy(destination);
    m_data.CopyTo(copy.Path());
    m_keyFile.CopyTo(DBFileSet::New(copy.Path()).key);
    copy.PutInPlace();
}

void DBDatabase::RenameAndSetPath(const fs::path& newPath)
{
    CheckNotBusy();
    RenameDatabaseFiles(m_files, newPath);
    SetPath(newPath);
}

void DBDatabase::Rename(const fs::path& newPath)
{
    CheckNotBusy();
    RenameDatabaseFiles(m_files, newPath);
}

bool DBDatabase::IsOpen() const
{
    return m_data.IsOpen();
}

bool DBDatabase::IsWritable() const
{
    return m_data.IsWritable() && m_keyFile.IsWritable();
}

bool DBDatabase::Exists() const
{
    return m_data.Exists() && CFile::GetStatus(m_files.key);
}

bool DBDatabase::AnyFileExists() const
{
    return m_data.Exists() || CFile::GetStatus(m_files.key);
}

void DBDatabase::RequireWritable()
{
    if (IsOpen() && !IsWritable())
        CFileException::Throw(CFileException::accessDenied, EROFS, GetPath());
}

const CFileException* DBDatabase::GetWriteFailure() const
{
    if (const CFileException* failure = m_data.GetWriteFailure())
        return failure;
    return m_keyFile.GetWriteFailure();
}

void DBDatabase::FlushHeader()
{
    if (const CFileException* failure = GetWriteFailure())
        ThrowKeptFailure(*failure);
    if (IsOpen() && !m_data.IsWritable()) {
        // Only the index-cache file (and a key file rebuilt beside the read-only data file)
        // take changes; one waiting for a read-only file cannot be stored.
        m_keyFile.FlushHeader();
        if (m_indexCache.IsOpen())
            m_indexCache.FlushHeader();
        if (m_data.DirtyPageCount() > 0 ||
            (!m_keyFile.IsWritable() && m_keyFile.DirtyPageCount() > 0))
            CFileException::Throw(CFileException::accessDenied, EROFS, GetPath());
        return;
    }
    // Named objects, groups, pages, headers; then the syncs. A running journal's checkpoint
    // syncs both files before it lets the journal go: a sync of each here as well would only
    // double the commit's waits for the disk.
    const bool dataOpen = IsOpen() && IsWritable();
    const bool keyOpen = m_keyFile.IsOpen() && m_keyFile.IsWritable();
    if (dataOpen)
        m_data.WriteHeader();
    if (keyOpen)
        m_keyFile.WriteHeader();
    m_journal.Sync();
    if (!m_journal.IsStarted()) {
        if (dataOpen)
            m_data.CFile::Flush();
        if (keyOpen)
            m_keyFile.CFile::Flush();
    }
    if (m_indexCache.IsOpen())
        m_indexCache.FlushHeader();
    m_journal.Checkpoint(); // both files are on disk: the journal's bytes are no longer needed
}

void DBDatabase::ClearDuplicates()
{
    m_indexes.GetDuplicateIndex().RemoveAll();
    m_duplicates.Clear();
}

void DBDatabase::DefineIndexes(const DuplicateOptions& duplicates, const SortSpec& customSort)
{
    m_indexes.GetDuplicateOptions().Assign(duplicates);
    m_indexes.GetSortSpec(kCustomSortIndex).Assign(customSort);
}

size_t DBDatabase::GetPendingSetLimit() const
{
    return m_indexes.GetPendingBudget().Limit();
}

void DBDatabase::SetPendingSetLimit(size_t bytes)
{
    m_indexes.GetPendingBudget().SetLimit(bytes);
}

void DBDatabase::ToggleMark(int32_t number)
{
    if (m_marked.Contains(number))
        m_marked.Remove(number);
    else
        m_marked.Add(number);
}

DBDatabase::KeyRules DBDatabase::GetKeyRules() const
{
    return {m_authorStops, m_genericStops, m_collation.GetLanguage(),
            m_collation.GetStoredVersion()};
}

bool DBDatabase::SetKeyRules(const KeyRules& rules)
{
    m_authorStops = rules.authorStops;
    m_genericStops = rules.genericStops;
    const bool known =
        rules.language == m_collation.GetLanguage() || m_collation.SetLanguage(rules.language);
    m_collation.SetStoredVersion(rules.storedVersion.value_or(m_collation.GetSortVersion()));
    return known;
}

KeyFile& DBDatabase::GetIndexCacheFile()
{
    if (m_indexCache.IsOpen())
        return m_indexCache;
    m_indexCachePath = MakeTempFilePath();
    m_indexCache.SetPath(m_indexCachePath);
    CFileException error;
    if (!m_indexCache.OpenFile(CFile::modeCreateNew | CFile::modeReadWrite | CFile::shareExclusive,
                               &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, m_indexCachePath);
    return m_indexCache;
}

void DBDatabase::CloseIndexCache()
{
    if (m_groupTree.File() == &m_indexCache)
        m_groupTree.Attach(nullptr);
    // A scratch file: nothing in it is worth writing.
    m_indexCache.Abort();
    if (!m_indexCachePath.empty()) {
        std::error_code ignored;
        fs::remove(m_indexCachePath, ignored);
        m_indexCachePath.clear();
    }
}

void DBDatabase::RebuildKeyFile(unsigned captionId)
{
    CheckNotBusy();
    try {
        GetDatabaseRebuilder().RebuildKeyFile(*this, captionId);
    } catch (...) {
        Abort();
        throw;
    }
}

std::string DBDatabase::ListSite::GetWorkformName(int16_t id) const
{
    const char* name = m_db.m_workforms.GetName(id);
    return name ? name : "";
}

bool DBDatabase::ListSite::ReadRecord(DBRecord& record, int32_t number)
{
    record.DeleteContents(); // as LoadStoredRecord: no field of an earlier record stays
    if (number < 0 || !m_db.m_records.ReadObjectInto(
                          record, NumberKeyTree::MainKey(static_cast<uint32_t>(number))))
        return false;
    record.SetRecordNumber(number);
    return true;
}

std::string DBDatabase::GetDocumentTitle() const
{
    return GetFileDisplayName(GetPath(), ".qdt");
}

uint64_t DBDatabase::GetFreeDiskSpace()
{
    // How far the two files reach: what was written since the system last answered.
    return m_freeSpace.Free(GetPath(), m_data.SlotsEnd() + m_keyFile.SlotsEnd());
}

} // namespace qx
