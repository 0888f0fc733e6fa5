// A new database written under a name the user chose (a rebuild, a conversion, Save As, a copy
// of records into a database that did not exist) is made under a hidden name of its own beside
// that name (".<name>.unfinished-XXXXXX.qdt") and takes the chosen name only once it is whole,
// on disk and closed: the key file moves first, the data file last, so the chosen name stands
// only for a whole copy. A kill, a power cut or a full disk leaves nothing under that name and
// a database that stood there unchanged; what a killed copy left is removed by the next copy
// to the same name.
//
// Main thread only.
#pragma once

#include <filesystem>

namespace qx {

class UnfinishedDatabaseCopy {
public:
    // Removes what earlier copies to `target` left (unless a process still holds them) and
    // picks a name no database file uses. Refuses (CFileException, sharingViolation) a target
    // that a database open here or in another process holds.
    explicit UnfinishedDatabaseCopy(std::filesystem::path target);
    // Removes the copy's files unless it took the chosen name.
    ~UnfinishedDatabaseCopy();
    UnfinishedDatabaseCopy(const UnfinishedDatabaseCopy&) = delete;
    UnfinishedDatabaseCopy& operator=(const UnfinishedDatabaseCopy&) = delete;

    // Where the copy is made: its data file; the key file beside it as for a new database.
    const std::filesystem::path& Path() const { return m_path; }
    const std::filesystem::path& Target() const { return m_target; }

    // Gives the whole, closed copy the chosen name, removing a database that stood there (the
    // user agreed to replace it). CFileException when a file cannot be removed or moved.
    void PutInPlace();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_path;
    bool m_inPlace = false;
};

} // namespace qx
