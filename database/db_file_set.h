// The files of one database: the data file (.qdt) and the key file beside it (.qdx).
#pragma once

#include <filesystem>

namespace qx {

// The key file of a data file: the same path with ".qdx". When that exact name is missing, a
// file in the same folder whose name matches it ignoring ASCII case (a database copied from a
// case-insensitive file system, FOO.QDT with FOO.QDX) is taken; else the exact name.
std::filesystem::path KeyFilePathFor(const std::filesystem::path& dataPath);

// Moves both files of a database. Refuses (CFileException, nothing moved) when a data file
// already stands at the target; the data file is moved without replacing anything, and only
// then the key file, which may replace a stray key file at the target.
void RenameDatabaseFiles(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace qx
