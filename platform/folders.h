// Making folders that do not exist yet.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <system_error>

namespace qx {

// Makes the folder and each missing folder above it with `mode` (less the umask), so a private
// folder is never readable by others in between. True when it is a folder afterwards (made by
// another process meanwhile counts); otherwise false with the system's cause in `error`.
bool CreateFolders(const std::filesystem::path& folder, mode_t mode, std::error_code& error);

} // namespace qx
