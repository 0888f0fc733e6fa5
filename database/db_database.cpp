#include "database/db_database.h"

#include <system_error>

#include "database/db_file_set.h"
#include "database/fields/workform_list.h"
#include "database/storage/storage_damage.h"
#include "foundation/files/file_services.h"
#include "foundation/files/paths.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/string_table.h"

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

int AskWithName(unsigned id, const std::string& name, unsigned style)
{
    return ask(FormatString(LoadResourceString(id), {name}), style);
}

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

DBDatabase::DBDatabase()
    : BTPagedFile(kDatabaseFileKind, kDatabaseVersion), m_collation(1),
      m_workformIndex(TheWorkformList()), m_authorIndex(TermIndexKind::Author, m_termContext),
      m_journalIndex(TermIndexKind::Journal, m_termContext),
      m_titleIndex(TermIndexKind::Title, m_termContext),
      m_keywordIndex(TermIndexKind::Keyword, m_termContext)
{
    m_workformIndex.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(0));
    m_authorIndex.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(1));
    m_journalIndex.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(2));
    m_titleIndex.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(3));
    m_keywordIndex.Tree().SetLeafCountIndex(&m_keyFile.GetLeafCountIndex(4));
    for (unsigned i = 0; i < kSortIndexCount; ++i)
        m_sortIndexes.push_back(std::make_unique<SortedRecordList>());
    m_duplicateIndex.Bind(&m_listSite);
    ForEachRecordSetIndex([](auto& index) { index.SetDeferredWrites(true); });
    // Records are read and added in runs, so the data file recycles its own few buffers and
    // leaves the rest of the process-wide cache to the key file's index pages.
    SetPageLimit(kDatabasePageLimit);
    ResetMembers();
}

template <class Op> void DBDatabase::ForEachRecordSetIndex(Op op)
{
    op(m_workformIndex);
    op(m_authorIndex);
    op(m_journalIndex);
    op(m_titleIndex);
    op(m_dateIndex);
    op(m_keywordIndex);
    op(m_wordPrefixIndex);
    op(m_duplicateIndex);
}

void DBDatabase::WritePendingIndexSets()
{
    ForEachRecordSetIndex([](auto& index) { index.WritePending(); });
}

void DBDatabase::DiscardPendingIndexSets()
{
    ForEachRecordSetIndex([](auto& index) { index.DiscardPending(); });
}

DBDatabase::~DBDatabase()
{
    // The document closes or aborts first; a database still open here loses its changes.
    if (IsOpen() || m_keyFile.IsOpen() || m_indexCache.IsOpen())
        Abort();
}

void DBDatabase::SetPath(const fs::path& path)
{
    BTPagedFile::SetPath(path);
    m_keyFile.SetPath(ChangeFileExtension(path, ".qdx"));
    m_journal.SetPaths(path, m_keyFile.GetPath());
}

void DBDatabase::RemoveStaleJournal()
{
    // New files replace whatever stood there: a journal of those must never be applied to them.
    std::error_code ignored;
    fs::remove(RollbackJournal::PathFor(GetPath()), ignored);
}

void DBDatabase::AttachJournal()
{
    m_journal.SetPaths(GetPath(), m_keyFile.GetPath());
    SetJournal(&m_journal, 0);
    m_keyFile.SetJournal(&m_journal, 1);
    m_journalling = true;
}

void DBDatabase::DetachJournal()
{
    SetJournal(nullptr, 0);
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
    DiscardPendingIndexSets();
    // What was written since the last flush is put back at the next open for writing.
    DetachJournal();
    m_journal.Leave();
    CloseIndexCache();
    BTPagedFile::Abort();
    m_keyFile.Abort();
}

void DBDatabase::Close()
{
    CheckNotBusy();
    CloseIndexCache();
    BTPagedFile::Close();
    m_keyFile.Close();
    DetachJournal();
    m_journal.Checkpoint();
}

void DBDatabase::Create()
{
    RemoveStaleJournal();
    BTPagedFile::Create();
    m_keyFile.Create();
}

void DBDatabase::Delete()
{
    Close();
    CFile::Remove(GetPath());
    std::error_code ignored;
    fs::remove(RollbackJournal::PathFor(GetPath()), ignored);
    const fs::path key = KeyFilePathFor(GetPath());
    if (CFile::GetStatus(key))
        CFile::Remove(key);
}

void DBDatabase::CopyTo(const fs::path& destination)
{
    BTPagedFile::CopyTo(destination);
    m_keyFile.CopyTo(ChangeFileExtension(destination, ".qdx"));
}

void DBDatabase::RenameAndSetPath(const fs::path& newPath)
{
    CheckNotBusy();
    RenameDatabaseFiles(GetPath(), newPath);
    SetPath(newPath);
}

void DBDatabase::Rename(const fs::path& newPath)
{
    CheckNotBusy();
    RenameDatabaseFiles(GetPath(), newPath);
}

bool DBDatabase::IsOpen() const
{
    return BTPagedFile::IsOpen();
}

bool DBDatabase::IsWritable() const
{
    return BTPagedFile::IsWritable() && m_keyFile.IsWritable();
}

bool DBDatabase::Exists() const
{
    return BTPagedFile::Exists() && CFile::GetStatus(KeyFilePathFor(GetPath()));
}

void DBDatabase::FlushHeader()
{
    BTPagedFile::FlushHeader(); // named objects, groups, pages, header, fsync
    m_keyFile.FlushHeader();
    if (m_indexCache.IsOpen())
        m_indexCache.FlushHeader();
    m_journal.Checkpoint(); // both files are on disk: the journal's bytes are no longer needed
}

KeyFile& DBDatabase::GetIndexCacheFile()
{
    if (m_indexCache.IsOpen())
        return m_indexCache;
    m_indexCachePath = MakeTempFileName();
    m_indexCache.SetPath(m_indexCachePath);
    m_indexCache.Create();
    CFileException error;
    if (!m_indexCache.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error))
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

void DBDatabase::AbortDamaged()
{
    Abort();
    AbortWithMessage(IDS_DATABASE_DAMAGED);
}

void DBDatabase::AbortRefused()
{
    Abort();
    CUserException::Throw();
}

bool DBDatabase::OpenFile(unsigned flags, CFileException* error)
{
    // A process that died while writing left a journal: the files go back to their last
    // completed flush before anything reads them. A read-only open leaves that to a writer.
    if (flags & CFile::modeCreate)
        RemoveStaleJournal();
    else if (flags & CFile::modeReadWrite)
        RollbackJournal::RollBack(GetPath(), KeyFilePathFor(GetPath()));
    SetVersion(kDatabaseVersion);
    m_keyFile.SetVersion(kKeyFileVersion);
    try {
        if (!BTPagedFile::OpenFile(flags, error))
            return false;
    } catch (const CArchiveException& e) {
        if (e.m_cause == CArchiveException::badSchema &&
            !dynamic_cast<const CDatabaseDamageException*>(&e)) {
            Abort();
            throw; // another kind or a newer version
        }
        AbortDamaged();
    } catch (...) {
        Abort();
        throw;
    }

    switch (ClassifyDataVersion(GetVersion())) {
    case DataVersionAction::Current:
    case DataVersionAction::TooNew: // refused by the header read
        break;
    case DataVersionAction::Convert: {
        const fs::path path = GetPath();
        Abort();
        if (AskWithName(IDS_CONVERT_DATABASE, GetFileDisplayName(path, ""),
                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
            try {
                GetDatabaseRebuilder().RebuildDatabase(path, IDS_CONVERTING_DATABASE, true);
            } catch (const std::exception& e) {
                ReportException(e);
            }
        }
        CUserException::Throw();
    }
    case DataVersionAction::Update:
        if (AskWithName(IDS_UPDATE_DATABASE, GetFileTitle(GetPath()),
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            AbortRefused();
        SetVersion(kDatabaseVersion);
        RebuildKeyFile(IDS_UPDATING_DATABASE_VERSION);
        m_keyFile.Close();
        break;
    }
    const bool opened = OpenKeyFile(flags, error);
    if (opened && IsWritable())
        AttachJournal();
    return opened;
}

bool DBDatabase::OpenKeyFile(unsigned flags, CFileException*)
{
    if (!(flags & CFile::modeCreate))
        m_keyFile.SetPath(KeyFilePathFor(GetPath()));
    const fs::path keyPath = m_keyFile.GetPath();
    CFileException keyError;
    bool opened = false;
    try {
        opened = m_keyFile.OpenFile(flags, &keyError);
    } catch (const CArchiveException& e) {
        if (e.m_cause == CArchiveException::badSchema &&
            !dynamic_cast<const CDatabaseDamageException*>(&e)) {
            Abort();
            CArchiveException shown(e.m_cause, keyPath);
            ReportFileException(keyPath, &shown, false, AFX_IDP_FAILED_TO_OPEN_DOC);
            CUserException::Throw();
        }
        AbortDamaged();
    } catch (...) {
        Abort();
        throw;
    }
    if (!opened) {
        if (keyError.m_cause != CFileException::fileNotFound) {
            Abort();
            ReportFileException(keyPath, &keyError, false, AFX_IDP_FAILED_TO_OPEN_DOC);
            CUserException::Throw();
        }
        if (AskWithName(IDS_KEY_FILE_MISSING, GetFileTitle(keyPath),
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            AbortRefused();
        RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
        return true;
    }
    const KeyFileAction action = ClassifyKeyFile(
        m_keyFile.GetVersion(), static_cast<uint16_t>(m_collation.GetStoredVersion()),
        m_collation.GetSortVersion());
    if (action == KeyFileAction::Current)
        return true;
    const unsigned question =
        action == KeyFileAction::Update ? IDS_UPDATE_KEY_FILE : IDS_UPDATE_KEY_FILE_SORTING;
    if (AskWithName(question, GetFileTitle(keyPath), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        AbortRefused();
    RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
    m_keyFile.SetVersion(kKeyFileVersion);
    m_collation.SetStoredVersion(m_collation.GetSortVersion());
    m_keyFile.FlushHeader();
    return true;
}

std::string DBDatabase::ListSite::GetWorkformName(int16_t id) const
{
    const char* name = TheWorkformList().GetName(id);
    return name ? name : "";
}

bool DBDatabase::ListSite::ReadRecord(DBRecord& record, int32_t number)
{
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
    return qx::GetFreeDiskSpace(GetPath());
}

} // namespace qx
