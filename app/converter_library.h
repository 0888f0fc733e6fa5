// Converter libraries: shared objects that turn a foreign database file into one of ours.
//
// A library exports, with C linkage:
//   int IsValidDatabase(const char* path);   non-zero when it can convert the file
//   int ConvertDatabase(const char* path, const void* workforms, void* sink);
//                                            non-zero when the conversion succeeded
// `workforms` is the program's WorkformList and `sink` the import sink through which the
// library creates the target database; both stay owned by the caller.
//
// Libraries are loaded by absolute path only, never through the system's library search,
// so a library planted in the working folder or on the search path is never run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qx {

enum class ConvertResult {
    NotAccepted, // no library there, an export missing, or the library declines the file
    Converted,
    Failed // the library took the file and its conversion failed
};

// Loads `library` (a relative path is refused unread), asks it about `file` and converts.
ConvertResult ConvertWithLibrary(const std::filesystem::path& library,
                                 const std::filesystem::path& file, const void* workforms,
                                 void* sink);

// The libraries tried in turn, in the program's own "converters" folder: VK6Cnvrt, LXCnvrt,
// VK8Cnvrt (with ".so").
std::vector<std::filesystem::path> DefaultConverterLibraries();

} // namespace qx
