#include "database/key_file_rebuild.h"

#include <system_error>

#include "database/record.h"
#include "foundation/files/paths.h"
#include "foundation/messages/error_reports.h"
#include "platform/framework_messages.h"
#include "resources/strings_foundation.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kOpenExisting = CFile::modeReadWrite | CFile::shareExclusive;
constexpr unsigned kCreateNew = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

bool FileExists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

// --- What the rebuild changes in the database.

DBDatabase::KeyFileState DBDatabase::SaveKeyFileState()
{
    KeyFileState state;
    state.indexes = m_indexes.SaveTrees();
    state.storedCollationVersion = m_collation.GetStoredVersion();
    state.duplicates = m_duplicates;
    state.currentSortIndex = m_numbering.currentSortIndex;
    state.ascending = m_numbering.ascending;
    return state;
}

void DBDatabase::RestoreKeyFileState(const KeyFileState& state)
{
    m_indexes.RestoreTrees(state.indexes);
    m_collation.SetStoredVersion(state.storedCollationVersion);
    m_duplicates = state.duplicates;
    m_numbering.currentSortIndex = state.currentSortIndex;
    m_numbering.ascending = state.ascending;
}

void DBDatabase::RecreateKeyFile(unsigned captionId)
{
    // Made first: it keeps aside what the steps below change.
    KeyFileRebuild rebuild(*this, m_allRecords, captionId, false);
    const uint32_t now = RecordNow();
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        m_indexes.GetSortSpec(i).maintained = i <= 1 ? 1 : 0;
        m_indexes.SetSortTime(i, now);
    }
    m_numbering.currentSortIndex = 1;
    m_numbering.ascending = 1;
    m_collation.SetStoredVersion(m_collation.GetSortVersion());
    if (!rebuild.Run()) {
        Abort();
        CUserException::Throw();
    }
}

// --- KeyFileRebuild.

KeyFileRebuild::KeyFileRebuild(DBDatabase& database, const RecordSet& records, unsigned captionId,
                               bool flushOnAbort)
    : RecordLoop(database, records, captionId), m_kept(database.SaveKeyFileState()),
      m_flushOnAbort(flushOnAbort)
{
}

bool KeyFileRebuild::Begin()
{
    DBDatabase& db = m_database;
    KeyFile& key = db.m_keyFile;
    if (!db.IsWritable()) {
        // The data file could not record the new trees: the key file would no longer match it.
        CFileException denied(CFileException::accessDenied, 0, db.GetPath());
        ReportFileException(db.GetPath(), &denied, true, framework_msg::kFailedToCreateDoc);
        return false;
    }
    // The key file as it stands beside the data file, whatever the case of its name.
    const fs::path keyPath = db.GetFiles().key;
    try {
        // From here until End's flush a process that dies leaves a journal, and the next open
        // puts the previous key file back from ".old" (journal_rollback.h).
        db.m_journal.SetPaths(db.GetPath(), keyPath);
        db.m_journal.Start();
        db.m_data.SetJournal(&db.m_journal, 0); // End's flush rewrites the data file's header
        if (key.IsOpen())
            key.Close();
        key.SetJournal(nullptr, 0); // the new file has no earlier state to keep
        key.SetPath(keyPath);
        if (FileExists(keyPath)) {
            const fs::path oldPath = ChangeFileExtension(keyPath, ".old");
            std::error_code ignored;
            fs::remove(oldPath, ignored);
            key.Rename(oldPath); // never over a file: one left there fails the pass
            m_oldPath = oldPath;
        }
        return BeginNewKeyFile();
    } catch (const std::exception& e) {
        ReportException(e);
        return false; // Abort puts back what was moved
    }
}

bool KeyFileRebuild::BeginNewKeyFile()
{
    DBDatabase& db = m_database;
    KeyFile& key = db.m_keyFile;
    key.SetVersion(kKeyFileVersion);
    m_begun = true; // from here on a file at the key path is this pass's own
    CFileException error;
    if (!key.OpenFile(kCreateNew, &error)) {
        ReportFileException(key.GetPath(), &error, true, framework_msg::kFailedToCreateDoc);
        return false;
    }
    db.m_indexes.AttachEmptyTrees();
    m_newDuplicates.Clear();
    return true;
}

bool KeyFileRebuild::ProcessRecord(DBRecord& record)
{
    m_database.m_indexes.AddRecord(record, m_newDuplicates);
    return true;
}

void KeyFileRebuild::End()
{
    DBDatabase& db = m_database;
    db.m_duplicates.AssignMembers(m_newDuplicates);
    // Both files reach the disk before the previous key file goes: a crash in between leaves
    // a data file that matches the new key file, and a stray ".old".
    db.m_keyFile.FlushHeader();
    db.FlushHeader(); // ends the journal
    if (!m_oldPath.empty()) {
        std::error_code ignored;
        fs::remove(m_oldPath, ignored);
    }
    db.ReattachKeyFileJournal();
}

void KeyFileRebuild::Abort()
{
    DBDatabase& db = m_database;
    KeyFile& key = db.m_keyFile;
    const fs::path keyPath = key.GetPath();
    if (m_begun) {
        key.Abort();
        std::error_code ignored;
        fs::remove(keyPath, ignored);
    }
    if (!m_oldPath.empty()) {
        try {
            CFile::Rename(m_oldPath, keyPath);
            key.SetVersion(kKeyFileVersion);
            CFileException error;
            if (!key.OpenFile(kOpenExisting, &error))
                ReportFileException(keyPath, &error, true, framework_msg::kFailedToOpenDoc);
        } catch (const std::exception& e) {
            ReportException(e);
        }
    }
    db.ReattachKeyFileJournal();
    // Before anything is written: the data file must point into the key file that is back.
    db.RestoreKeyFileState(m_kept);
    if (m_flushOnAbort)
        db.FlushHeader();
}

// --- SortIndexBuild.

SortIndexBuild::SortIndexBuild(DBDatabase& database)
    : SortIndexBuild(database, database.GetAllRecords(), IDS_SORTING_DATABASE)
{
}

SortIndexBuild::SortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId)
    : RecordLoop(database, records, captionId), m_fill(kSortIndexCount, false)
{
}

bool RunSortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId)
{
    SortIndexBuild build(database, records, captionId);
    return build.Run();
}

bool SortIndexBuild::Begin()
{
    DBDatabase& db = m_database;
    const bool readOnly = !db.IsWritable();
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        SortedRecordList& list = db.m_indexes.GetSortIndex(i);
        m_fill[i] = list.Spec().maintained && list.Header().itemCount == 0;
        if (m_fill[i] && readOnly)
            list.Attach(&db.GetIndexCacheFile(), &db.m_listSite); // keeps its SortSpec
    }
    DuplicateIndex& duplicates = db.m_indexes.GetDuplicateIndex();
    m_fillDuplicates =
        duplicates.Options().fieldCount > 0 && duplicates.Tree().Header().itemCount == 0;
    // The same holds for the duplicate tree: a read-only key file cannot take it.
    if (m_fillDuplicates && readOnly)
        duplicates.Tree().Attach(&db.GetIndexCacheFile());
    return true;
}

bool SortIndexBuild::ProcessRecord(DBRecord& record)
{
    DBDatabase& db = m_database;
    for (unsigned i = 0; i < kSortIndexCount; ++i)
        if (m_fill[i])
            db.m_indexes.GetSortIndex(i).AddRecord(record);
    if (m_fillDuplicates)
        db.m_indexes.GetDuplicateIndex().AddRecord(record, db.m_duplicates);
    return true;
}

void SortIndexBuild::Abort()
{
    DBDatabase& db = m_database;
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        if (!m_fill[i])
            continue;
        SortedRecordList& list = db.m_indexes.GetSortIndex(i);
        list.RemoveAll();
        list.Spec().maintained = 0;
    }
    if (m_fillDuplicates) {
        DuplicateIndex& duplicates = db.m_indexes.GetDuplicateIndex();
        duplicates.RemoveAll();
        duplicates.Options().fieldCount = 0;
        db.m_duplicates.Clear();
    }
    db.FlushHeader();
}

} // namespace qx
