/*
 * Looks up lengths, removes files and syncs folders by path, keeping no state between calls.
 * RemoveJournalFile does not sync the folder, so a caller that needs the removal on disk must
 * follow it with SyncFolderOf.
 */
#include "database/storage/journal_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "database/storage/journal_format.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_watch.h"

namespace qx {

namespace fs = std::filesystem;

uint64_t JournalFileLength(const fs::path& path)
{
    // Any stat failure, not just a missing file, gives kJournalNoFile.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : kJournalNoFile;
}

void RemoveJournalFile(const fs::path& path)
{
    if (FileChangeWatcher* watcher = GetFileChangeWatcher(); watcher && CFile::GetStatus(path))
        watcher->OnRemove(path);
    std::error_code ignored;
    fs::remove(path, ignored);
}

void SyncFolderOf(const fs::path& path, bool required)
{
    fs::path folder = path.parent_path();
    // A bare name such as "a.db" has an empty parent; its folder is the current one.
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (required)
            CFileException::ThrowOsError(errno, path);
        return;
    }
    const int synced = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; they keep their entries in order anyway.
    if (synced != 0 && required && error != EINVAL && error != EROFS)
        CFileException::ThrowOsError(error, path);
}

} // namespace qx
