// Where a file's Seek counts from, for the files that keep their own position and length.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qx {

// The start (0), `position` or `length`, by the CFile origin `from` (begin, current, end);
// badSeek, naming `file`, for any other origin.
int64_t SeekOrigin(unsigned from, int64_t position, int64_t length,
                   const std::filesystem::path& file);

} // namespace qx
