/*
 * Decides whether a path from outside may be opened and answers the message that refuses it, or an
 * empty text to accept it. The checks run from the path's form to its presence on disk and then to
 * its type. Since stat follows links, a link is judged by its target.
 */
#include "foundation/files/outside_path.h"

#include <sys/stat.h>

#include <cerrno>

#include "foundation/messages/messages.h"
#include "platform/framework_messages.h"
#include "resources/strings_foundation.h"
#include "resources/strings_shell.h"

namespace qx {

namespace {

std::string Named(unsigned id, const std::filesystem::path& path)
{
    return LoadMessageText(id, {FileNameArg(path)});
}

// Why stat failed, or empty when the path may still be made (fileOrNew).
std::string MissingRefusal(const std::filesystem::path& path, int error, OutsidePathUse use)
{
    if (error == EACCES)
        return Named(framework_msg::kFailedAccessRead, path);
    // Only the last part of the path may be missing: for /a/b/new.txt, /a/b must already be a
    // folder.
    if (error == ENOENT && use == OutsidePathUse::fileOrNew) {
        struct stat folder {};
        if (::stat(path.parent_path().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
            return {};
    }
    return Named(framework_msg::kFailedInvalidPath, path);
}

} // namespace

std::string OutsidePathRefusal(const std::filesystem::path& path, OutsidePathUse use)
{
    // Tested before the absolute check, which an empty path would also fail, with a less fitting
    // message.
    if (path.empty())
        return LoadMessageText(framework_msg::kInvalidFileName, {TextArg("")});
    if (!path.is_absolute())
        return Named(IDS_PATH_NOT_ABSOLUTE, path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return MissingRefusal(path, errno, use);
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return Named(IDS_OPEN_FOLDER, path);
    if (S_ISFIFO(info.st_mode))
        return Named(IDS_PATH_IS_PIPE, path);
    if (S_ISSOCK(info.st_mode))
        return Named(IDS_PATH_IS_SOCKET, path);
    // What is left after the tests above are character and block devices.
    return Named(IDS_PATH_IS_DEVICE, path);
}

} // namespace qx
