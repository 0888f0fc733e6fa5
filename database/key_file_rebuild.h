// Rebuilds of what the key file (.qdx) holds, from the records: everything in it can be made
// again from the data file.
//
// KeyFileRebuild replaces the whole key file. Begin moves the previous one aside as ".old"
// (the key file's path with that extension) and creates an empty one; each record is added
// to every index; End flushes the new key file and the database (both synced to disk) and
// only then deletes ".old". A failed or stopped pass (Abort) deletes the new file, moves
// ".old" back and reopens it, and puts back every member of the database that points into
// the key file as it was when the pass was made (tree headers, sort definitions with their
// maintained flags and time stamps, the stored collation version, the duplicates set, the
// current sort index and direction), so the data file never refers to pages of a key file
// that is gone. The pass needs a writable database: a read-only one is reported and the pass
// fails before anything is moved. From Begin to End's flush the database's journal runs
// (journal_writer.h): a process that dies in the middle leaves files that the next open
// puts back as they were, the previous key file included.
//
// SortIndexBuild fills the sort indexes that are maintained but empty, and the duplicate
// index when duplicate detection is on but the index is empty. In a database opened
// read-only those trees are built in the index-cache file. A failed or stopped build empties
// them again: the sort indexes are no longer maintained and duplicate detection is off.
//
// Both hold the database busy while they run (record_loop.h). Main thread only.
#pragma once

#include <filesystem>
#include <vector>

#include "database/db_database.h"
#include "database/record_loop.h"

namespace qx {

class KeyFileRebuild : public RecordLoop {
public:
    // Keeps aside what the rebuild changes in the database (DBDatabase::SaveKeyFileState),
    // so make it before changing sort definitions or the collation for the rebuild. With
    // flushOnAbort false, Abort leaves the data file unwritten (the caller aborts the
    // database anyway).
    KeyFileRebuild(DBDatabase& database, const RecordSet& records, unsigned captionId,
                   bool flushOnAbort = true);

    bool Begin() override;
    void End() override;
    void Abort() override;
    bool ProcessRecord(DBRecord& record) override;

    // The ".old" file of this pass; empty when there was no key file to move aside.
    const std::filesystem::path& GetOldKeyFilePath() const { return m_oldPath; }

private:
    bool BeginNewKeyFile();

    std::filesystem::path m_oldPath;
    RecordSet m_newDuplicates;
    DBDatabase::KeyFileState m_kept;
    bool m_flushOnAbort;
    bool m_begun = false; // the previous key file has been moved aside
};

class SortIndexBuild : public RecordLoop {
public:
    // Over a copy of the database's all-records set, captioned "Sorting Database...".
    explicit SortIndexBuild(DBDatabase& database);
    SortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId);

    bool Begin() override;
    void Abort() override;
    bool ProcessRecord(DBRecord& record) override;

    // After Begin: which sort indexes and whether the duplicate index this pass fills.
    bool Fills(unsigned sortIndex) const { return m_fill.at(sortIndex); }
    bool FillsDuplicates() const { return m_fillDuplicates; }

private:
    std::vector<bool> m_fill;
    bool m_fillDuplicates = false;
};

// Runs a SortIndexBuild over the records; true when it succeeded. The database document's
// default sort index build (database_services.h).
bool RunSortIndexBuild(DBDatabase& database, const RecordSet& records, unsigned captionId);

} // namespace qx
