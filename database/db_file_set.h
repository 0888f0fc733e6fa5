// The files of one database: the data file (.qdt), the key file beside it (.qdx) and the
// rollback journal of an open for writing ("<data file>-journal", journal_writer.h).
#pragma once

#include <filesystem>

namespace qx {

// Where the files of one database stand, found once so that every operation on the database
// agrees on them. A value: it does not look at the disk again.
struct DBFileSet {
    std::filesystem::path data;
    std::filesystem::path key;
    std::filesystem::path journal;

    // The files of the database whose data file is at `dataPath`, the key file as it stands
    // on disk (KeyFilePathFor).
    static DBFileSet Find(const std::filesystem::path& dataPath);
    // The files a new database at `dataPath` is created as: the key file is the data file's
    // path with ".qdx", exactly.
    static DBFileSet New(const std::filesystem::path& dataPath);
};

// The key file of a data file: the same path with ".qdx". When that exact name is missing, a
// file in the same folder whose name matches it ignoring ASCII case (a database copied from a
// case-insensitive file system, FOO.QDT with FOO.QDX) is taken; else the exact name.
std::filesystem::path KeyFilePathFor(const std::filesystem::path& dataPath);

// Moves both files of a database to `to` (the key file to its ".qdx"). Refuses
// (CFileException, nothing moved) when a data file already stands at the target; the data
// file is moved without replacing anything, and only then the key file, which may replace a
// stray key file at the target. A key file that cannot be moved puts the data file back.
void RenameDatabaseFiles(const DBFileSet& from, const std::filesystem::path& to);

// For a database whose last save did not finish (its journal stands beside it and no other
// process holds it): writes, as a new file at `copyPath`, the data file as it stood when that
// save began, and answers true. False (nothing made) when no save is pending or the journal's
// header cannot be read. CFileException when a file cannot be read or written.
bool CopyCommittedDataFile(const std::filesystem::path& dataPath,
                           const std::filesystem::path& copyPath);

} // namespace qx
