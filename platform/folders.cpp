/*
 * Makes a folder path from the top down, calling mkdir for each prefix that is not yet a directory
 * and stopping at the first failure.
 */
#include "platform/folders.h"

#include <sys/stat.h>

#include <cerrno>

namespace qx {

bool CreateFolders(const std::filesystem::path& folder, mode_t mode, std::error_code& error)
{
    error.clear();
    if (folder.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    std::filesystem::path at;
    // Normalising "a/b/../c/" gives "a/c/", so the prefixes tried are "a" and "a/c", and b is not
    // made.
    for (const auto& part : folder.lexically_normal()) {
        if (part.empty())
            continue; // the empty last part of a path that ends in "/"
        at /= part;
        std::error_code ec;
        if (std::filesystem::is_directory(at, ec))
            continue;
        if (::mkdir(at.c_str(), mode) == 0)
            continue;
        int cause = errno;
        if (cause == EEXIST) {
            if (std::filesystem::is_directory(at, ec))
                continue;
            cause = ENOTDIR; // a file holds the name
        }
        error = std::error_code(cause, std::generic_category());
        return false;
    }
    return true;
}

} // namespace qx
