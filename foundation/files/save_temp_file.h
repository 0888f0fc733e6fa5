// The next version of a file is written beside it under a private name and then renamed over
// it, so a failure half way leaves the file as it was.
#pragma once

#include <filesystem>

namespace qx {

// A new empty file in `target`'s folder, named ".qx-<name>-" and six random characters, with
// the permissions of `target` (or those of a new file when it does not exist). The name is
// taken and the file created in one step. CFileException when no file can be created.
std::filesystem::path MakeSaveTempFile(const std::filesystem::path& target);

} // namespace qx
