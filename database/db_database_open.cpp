// DBDatabase: opening, with the checks of the key file. Nothing here asks or reports: the
// findings go back to the command that opens the database (db_open_command.h).
#include "database/db_database.h"
#include "database/db_file_set.h"
#include "database/storage/journal_rollback.h"
#include "database/storage/storage_damage.h"

namespace qx {

namespace {

// Opens a database in stages: journal, data file, version, key file. A stage that cannot go on
// records its finding in a DatabaseOpenResult and aborts whatever is open, while the consent bits
// say which updates and rebuilds may go ahead without asking. The data file must come first,
// because its header supplies the record set and collation that the key file is checked against.
// No stage sets the status to opened; it simply stays so when nothing overwrites it. OpenFile
// wraps this for callers that expect a bool and an exception.
bool IsOtherKindOrVersion(const CArchiveException& e)
{
    return e.m_cause == CArchiveException::badSchema &&
           !dynamic_cast<const CDatabaseDamageException*>(&e);
}

// Prefers the specific text of a damage exception and falls back to the general message for other
// archive errors.
std::string DamageDetail(const CArchiveException& e)
{
    if (const auto* damage = dynamic_cast<const CDatabaseDamageException*>(&e))
        return damage->m_detail;
    return e.GetErrorMessage();
}

} // namespace

void DBDatabase::AbortWith(DatabaseOpenResult& result, DatabaseOpenResult::Status status)
{
    Abort();
    result.status = status;
}

void DBDatabase::AbortDamaged(DatabaseOpenResult& result, const CArchiveException& e)
{
    AbortWith(result, DatabaseOpenResult::damaged);
    result.detail = DamageDetail(e);
}

// Has three answers: true for opened, false for a data file error, and no value for findings a
// bool cannot express. OpenFile turns the last into an exception carrying the whole result. The
// error pointer may be null.
std::optional<bool> OpenedOrFileError(const DatabaseOpenResult& result, CFileException* error)
{
    switch (result.status) {
    case DatabaseOpenResult::opened:
        return true;
    case DatabaseOpenResult::dataFileError:
        if (error)
            *error = result.fileError;
        return false;
    default:
        return std::nullopt;
    }
}

bool DBDatabase::OpenFile(unsigned flags, CFileException* error)
{
    DatabaseOpenResult result = Open(flags);
    if (const std::optional<bool> answer = OpenedOrFileError(result, error))
        return *answer;
    throw DatabaseOpenException(std::move(result), GetPath());
}

DatabaseOpenResult DBDatabase::Open(unsigned flags, unsigned consent)
{
    DatabaseOpenResult result;
    // A process that died while writing left a journal: the files go back to their last
    // completed flush before anything reads them. A reader must not see what it overwrote.
    if (!(flags & CFile::modeCreate))
        m_files = DBFileSet::Find(GetPath()); // as the files stand now
    if (flags & CFile::modeCreate) {
        // A journal left beside the path describes files that are about to be replaced, so it is
        // removed and not rolled back.
        RemoveStaleJournal();
    } else if (flags & CFile::modeReadWrite) {
        result.journal = RollBackJournal(m_files.data, m_files.key);
        if (result.journal.kind == RollbackOutcome::damaged) {
            result.status = DatabaseOpenResult::journalDamaged;
            return result;
        }
    } else if (IsJournalPending(m_files.data)) {
        // Rolling back means writing to the files, which a read-only open must not do, so it only
        // reports that a journal is waiting.
        result.status = DatabaseOpenResult::journalPending;
        return result;
    }
    // These are the versions a newly created pair gets. For an existing file, the switch below
    // goes by the version found in its header.
    SetVersion(kDatabaseVersion);
    m_keyFile.SetVersion(kKeyFileVersion);
    try {
        if (!m_data.OpenFile(flags, &result.fileError)) {
            result.status = DatabaseOpenResult::dataFileError;
            return result;
        }
    } catch (const CArchiveException& e) {
        // A file of another kind or version is not damage, so the exception goes on to the caller.
        // Real damage becomes a result with its detail.
        if (IsOtherKindOrVersion(e)) {
            Abort();
            throw;
        }
        AbortDamaged(result, e);
        return result;
    } catch (...) {
        Abort();
        throw;
    }

    switch (ClassifyDataVersion(GetVersion())) {
    case DataVersionAction::Current:
    case DataVersionAction::TooNew: // refused by the header read
        break;
    case DataVersionAction::Convert:
        AbortWith(result, DatabaseOpenResult::needsConversion);
        return result;
    case DataVersionAction::Update:
        // Without consent the files are closed and only the need is reported. With it, the key
        // file is rebuilt and then closed, so that OpenKeyFile below opens and checks it like any
        // other.
        if (!(consent & kConsentUpdateDatabase)) {
            AbortWith(result, DatabaseOpenResult::needsUpdate);
            return result;
        }
        SetVersion(kDatabaseVersion);
        RebuildKeyFile(IDS_UPDATING_DATABASE_VERSION);
        m_keyFile.Close();
        break;
    }
    OpenKeyFile(flags, consent, result);
    // The status is tested because OpenKeyFile may have aborted the database, and a read-only one
    // writes nothing that would need a journal.
    if (result.status == DatabaseOpenResult::opened && IsWritable())
        AttachJournal();
    return result;
}

// The status has two uses: it is what gets reported when the rebuild is not allowed, and it tells
// whether the key file still open is a damaged one. When the rebuild goes ahead, the result's
// status is left alone.
void DBDatabase::RebuildKeyFileWith(bool allowed, DatabaseOpenResult& result,
                                    DatabaseOpenResult::Status status)
{
    if (!allowed) {
        AbortWith(result, status);
        return;
    }
    // A damaged key file is never written again: the rebuild sets it aside as it stands.
    if (status == DatabaseOpenResult::keyFileDamaged && m_keyFile.IsOpen())
        m_keyFile.Abort();
    RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
}

// Failures fall into three groups: those that end the opening, those a rebuild can cure, and a
// sound but outdated file. A missing or damaged key file is curable because its contents can be
// derived again from the data file.
void DBDatabase::OpenKeyFile(unsigned flags, unsigned consent, DatabaseOpenResult& result)
{
    if (!(flags & CFile::modeCreate))
        m_keyFile.SetPath(m_files.key);
    const std::filesystem::path keyPath = m_keyFile.GetPath();
    const bool rebuildDamaged = consent & kConsentRebuildDamagedKeyFile;
    CFileException keyError;
    bool opened = false;
    try {
        opened = m_keyFile.OpenFile(flags, &keyError);
    } catch (const CArchiveException& e) {
        if (IsOtherKindOrVersion(e)) {
            // The result outlives this handler, so it gets an exception of its own made from the
            // cause and the key file's path.
            result.archiveError = CArchiveException(e.m_cause, keyPath);
            AbortWith(result, DatabaseOpenResult::keyFileError);
            return;
        }
        // The detail stays filled in even if the rebuild is allowed and the status remains opened,
        // so callers should judge success by the status.
        result.detail = DamageDetail(e);
        RebuildKeyFileWith(rebuildDamaged, result, DatabaseOpenResult::keyFileDamaged);
        return;
    } catch (...) {
        Abort();
        throw;
    }
    if (!opened) {
        // Only an absent file leads to a rebuild. Any other file error, such as denied access,
        // would not be cured by one and ends the opening.
        if (keyError.m_cause != CFileException::fileNotFound) {
            result.fileError = keyError;
            AbortWith(result, DatabaseOpenResult::keyFileError);
            return;
        }
        RebuildKeyFileWith(consent & kConsentRebuildMissingKeyFile, result,
                           DatabaseOpenResult::keyFileMissing);
        return;
    }
    // Besides the file version, the collation versions count: index keys ordered under one version
    // may be in the wrong order for searches under another.
    const KeyFileAction action = ClassifyKeyFile(
        m_keyFile.GetVersion(), static_cast<uint16_t>(m_collation.GetStoredVersion()),
        m_collation.GetSortVersion());
    if (action == KeyFileAction::Current) {
        std::string problem;
        // Fetching a root page can itself throw on damage. That is turned into the same problem
        // text, so both ways of finding damage lead to one rebuild path.
        try {
            problem = CheckKeyFile();
        } catch (const CArchiveException& e) {
            problem = DamageDetail(e);
        }
        if (!problem.empty()) {
            result.detail = problem;
            RebuildKeyFileWith(rebuildDamaged, result, DatabaseOpenResult::keyFileDamaged);
        }
        return;
    }
    if (!(consent & kConsentUpdateKeyFile)) {
        AbortWith(result, action == KeyFileAction::Update
                              ? DatabaseOpenResult::keyFileOutdated
                              : DatabaseOpenResult::keyFileSortingOutdated);
        return;
    }
    RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
    // After the rebuild, both versions that ClassifyKeyFile looks at are brought up to date.
    // Leaving either one behind would have the same rebuild requested again.
    m_keyFile.SetVersion(kKeyFileVersion);
    m_collation.SetStoredVersion(m_collation.GetSortVersion());
    m_keyFile.FlushHeader();
}

namespace {

// "" when the header can describe a tree of the file and its root page is a node of the
// height it claims.
std::string CheckTreeRoot(BTree& tree, const char* name)
{
    const BTreeHeader& h = tree.Header();
    const std::string what = std::string(name) + ": ";
    if (h.height > kMaxLevels)
        return what + "height " + std::to_string(h.height);
    // Root, height, first leaf and last leaf must be all zero or all nonzero, and an empty tree
    // has no items. A header with root 7, height 2 and first leaf 0 fails, for instance.
    if ((h.root == 0) != (h.height == 0) || (h.root == 0) != (h.firstLeaf == 0) ||
        (h.root == 0) != (h.lastLeaf == 0) || (h.root == 0 && h.itemCount != 0))
        return what + "root, leaves and height disagree";
    // An empty tree is valid and has no page to fetch.
    if (h.root == 0)
        return {};
    const PageRef root = tree.GetNode(h.root);
    // At height 1 the root is itself the leaf; at height 3 it must be an inner node.
    if (NodeView(root.Image()).IsLeaf() != (h.height == 1))
        return what + "root page of the wrong level";
    return {};
}

} // namespace

std::string DBDatabase::CheckKeyFile()
{
    static const char* const kTreeNames[] = {"workform index", "author index", "journal index",
                                             "title index",    "date start",   "date end",
                                             "keyword index",  "word prefix",  "duplicates"};
    // Names and trees are matched by position, so a tree added to GetKeyFileTrees needs its name
    // at the same place in the list above.
    const std::vector<BTree*> trees = m_indexes.GetKeyFileTrees();
    for (size_t i = 0; i < trees.size(); ++i)
        if (std::string problem = CheckTreeRoot(*trees[i], kTreeNames[i]); !problem.empty())
            return problem;
    if (std::string problem = CheckTreeRoot(m_keyFile.OwnTree(), "own tree"); !problem.empty())
        return problem;
    // Only headers and root pages are examined, which keeps the check quick on large files. The
    // record count comes from the data file: with 120 records, a maintained index of 119 items is
    // reported as a problem.
    const uint32_t records = static_cast<uint32_t>(m_allRecords.Count());
    for (unsigned i = 0; i < kSortIndexCount; ++i) {
        SortedRecordList& list = m_indexes.GetSortIndex(i);
        const std::string name = "sort index " + std::to_string(i);
        if (std::string problem = CheckTreeRoot(list, name.c_str()); !problem.empty())
            return problem;
        // A maintained sort index holds one item per record of the database.
        if (list.Spec().maintained && list.Header().itemCount != records)
            return name + ": " + std::to_string(list.Header().itemCount) + " items for " +
                   std::to_string(records) + " records";
    }
    return {};
}

} // namespace qx
