#include "foundation/files/save_temp_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/exceptions.h"

namespace qx {

std::filesystem::path MakeSaveTempFile(const std::filesystem::path& target)
{
    std::string pattern =
        (target.parent_path() / (".qx-" + target.filename().string() + "-XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        CFileException::ThrowOsError(errno, target);
    // The new file gets the old one's permissions, or the usual ones of a new file.
    struct stat old {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    return pattern;
}

} // namespace qx
