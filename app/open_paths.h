// The texts of open requests made into file paths.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

// The longest path and file name the system takes (PATH_MAX, NAME_MAX).
inline constexpr std::size_t kMaxPathLength = 4095;
inline constexpr std::size_t kMaxNameLength = 255;

// The file an open request names: a leading double quote is dropped and the text cut at its
// last one; the rest is made absolute and every symbolic link in it is resolved (a link
// stands for a shortcut), so two names of one file compare equal. Nothing is cut to fit:
// false (and `out` untouched) when the text is empty, holds a NUL, or gives a path or a name
// longer than the system takes.
bool NormalizeOpenPath(const std::string& text, std::filesystem::path& out);

} // namespace qx
