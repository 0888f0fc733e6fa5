#include "foundation/files/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/exceptions.h"
#include "platform/mutex.h"
#include "resources/strings_foundation.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr const char kRunPrefix[] = "run-";
// A folder is made under this prefix and takes the "run-" name only once it is locked, so a
// sweep never takes a folder that is being made.
constexpr const char kNewPrefix[] = "new-";
constexpr time_t kNewFolderAge = 60;

fs::path SystemTempFolder()
{
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    return ec || folder.empty() ? fs::path("/tmp") : folder;
}

// The user's folder under the system's temporary folder: made when missing, refused when
// anyone else owns it, others may enter it, or it is not a folder (a link, a file).
// The failure names the folder and the reason, whatever file was about to be made in it.
[[noreturn]] void ThrowUnusable(const fs::path& folder, int error)
{
    throw CFileMessageException(
        LoadMessageText(IDS_TEMP_FOLDER_UNUSABLE,
                        {FileNameArg(folder), TextArg(std::strerror(error))}),
        CFileException::OsErrorToException(error), error, folder);
}

fs::path UserFolder()
{
    const fs::path folder = SystemTempFolder() / ("qx-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        ThrowUnusable(folder, errno);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        ThrowUnusable(folder, errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        ThrowUnusable(folder, EACCES);
    return folder;
}

class ProcessFolder {
public:
    ~ProcessFolder() { Remove(); }

    fs::path Get() EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        struct stat st {};
        if (!m_path.empty() && ::lstat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return m_path;
        // First use, or someone removed the folder (a test's temporary folder going).
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
        m_path.clear();
        const fs::path user = UserFolder();
        SweepIn(user);
        std::string pattern = (user / (std::string(kNewPrefix) + "XXXXXX")).native();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data()))
            ThrowUnusable(user, errno);
        const fs::path made(name.data());
        fs::path running = made;
        running.replace_filename(kRunPrefix +
                                 made.filename().native().substr(sizeof kNewPrefix - 1));
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ::rename(made.c_str(), running.c_str()) != 0) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            std::error_code ignored;
            fs::remove(made, ignored);
            CFileException::ThrowOsError(error, made);
        }
        m_lock = fd;
        m_path = running;
        return m_path;
    }

    void Remove() EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        if (m_path.empty())
            return;
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
        ::close(m_lock);
        m_lock = -1;
        m_path.clear();
    }

    // Removes every process folder in `user` whose lock nobody holds.
    static void SweepIn(const fs::path& user)
    {
        DIR* dir = ::opendir(user.c_str());
        if (!dir)
            return;
        std::vector<fs::path> gone;
        const time_t now = ::time(nullptr);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const bool running = name.rfind(kRunPrefix, 0) == 0;
            if (!running && name.rfind(kNewPrefix, 0) != 0)
                continue;
            const fs::path path = user / name;
            const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            struct stat st {};
            // A folder still being made is left to its maker for a while.
            const bool stale =
                running || (::fstat(fd, &st) == 0 && now - st.st_mtime > kNewFolderAge);
            if (stale && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                gone.push_back(path);
            ::close(fd);
        }
        ::closedir(dir);
        for (const fs::path& path : gone) {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    }

private:
    Mutex m_mutex;
    fs::path m_path GUARDED_BY(m_mutex);
    int m_lock GUARDED_BY(m_mutex) = -1;
};

ProcessFolder& TheProcessFolder()
{
    static ProcessFolder folder;
    return folder;
}

} // namespace

fs::path GetProcessTempFolder()
{
    return TheProcessFolder().Get();
}

void SweepTempFolders()
{
    try {
        ProcessFolder::SweepIn(UserFolder());
    } catch (const CFileException&) {
    }
}

void RemoveProcessTempFolder()
{
    TheProcessFolder().Remove();
}

} // namespace qx
