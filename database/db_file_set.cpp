/*
 * Derives the paths of a database's three files from its data file's path, and moves or copies
 * those files as a unit. Only the key file's name may depend on the disk: Find takes it from the
 * search in KeyFilePathFor, while New computes it. CopyCommittedDataFile relies on the same
 * search, and the rename builds the target's key name itself.
 */
#include "database/db_file_set.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>

#include "database/storage/journal_format.h"
#include "database/storage/journal_rollback.h"
#include "foundation/files/paths.h"
#include "platform/exceptions.h"

namespace qx {

namespace fs = std::filesystem;

DBFileSet DBFileSet::Find(const fs::path& dataPath)
{
    return {dataPath, KeyFilePathFor(dataPath), JournalPathFor(dataPath)};
}

DBFileSet DBFileSet::New(const fs::path& dataPath)
{
    return {dataPath, ChangeFileExtension(dataPath, ".qdx"), JournalPathFor(dataPath)};
}

fs::path KeyFilePathFor(const fs::path& dataPath)
{
    fs::path exact = dataPath;
    exact.replace_extension(".qdx");
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    // A bare file name has an empty parent path, so "." is scanned instead; the result is still
    // joined to the empty parent and stays bare, FOO.QDX for FOO.QDT.
    const fs::path folder = exact.has_parent_path() ? exact.parent_path() : fs::path(".");
    const std::string wanted = exact.filename().string();
    // A folder that cannot be read sets ec and ends the loop, which leaves the exact name as the
    // answer.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (strcasecmp(name.c_str(), wanted.c_str()) == 0)
            return exact.parent_path() / name;
    }
    return exact;
}

void RenameDatabaseFiles(const DBFileSet& from, const fs::path& to)
{
    // RENAME_NOREPLACE closes the gap between a check and the move.
    if (renameat2(AT_FDCWD, from.data.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        CFileException::ThrowOsError(errno, to);
    fs::path toKey = to;
    toKey.replace_extension(".qdx");
    if (std::rename(from.key.c_str(), toKey.c_str()) != 0) {
        // Kept now, since the rename below can overwrite errno.
        const int error = errno;
        std::rename(to.c_str(), from.data.c_str()); // put the data file back beside its key file
        CFileException::ThrowOsError(error, toKey);
    }
}

bool CopyCommittedDataFile(const std::filesystem::path& dataPath,
                           const std::filesystem::path& copyPath)
{
    return IsJournalPending(dataPath) &&
           CopyCheckpointDataFile(dataPath, KeyFilePathFor(dataPath), copyPath);
}

} // namespace qx
