// Paths that come from outside the program (a bus call, a client's argument) are looked at
// before anything opens them, all in the same way: opening a pipe waits for a writer that may
// never come, a device never ends, a folder is no document, and a relative path would be taken
// from the program's own working folder, not the caller's.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

enum class OutsidePathUse {
    existingFile, // the file must be there
    fileOrNew,    // a file there, or nothing yet in a folder that exists (a database to create)
};

// Empty when `path` may be opened for `use`: an absolute path naming a regular file (links
// followed), or for fileOrNew nothing in an existing folder. Otherwise the reason, as the user
// reads it, naming the path: not a full path, missing, a folder, a pipe, a device, a socket,
// not readable.
std::string OutsidePathRefusal(const std::filesystem::path& path,
                               OutsidePathUse use = OutsidePathUse::existingFile);

} // namespace qx
