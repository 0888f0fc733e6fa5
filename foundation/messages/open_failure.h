// Why a file the program was asked to open did not open, so that the message names the file
// and the reason instead of a bare "The document could not be opened.".
#pragma once

#include <filesystem>
#include <string>

namespace qx {

enum class OpenFailure {
    notFound,     // no such file
    folder,       // a folder, not a file
    noPermission, // the user may not read it
    locked,       // another program holds it for writing
    empty,        // no bytes at all
    newerVersion, // a document of a known kind written by a newer version
    damaged,      // the header of a known kind and version, but the rest did not read
    notOurs,      // no header of this program's documents
};

// Looks at the file as it stands now (existence, permission, lock, header).
OpenFailure DiagnoseOpenFailure(const std::filesystem::path& path);

// The message for the reason, with the file's title (its name) in it.
std::string OpenFailureMessage(OpenFailure reason, const std::filesystem::path& path);
// Its string table id (the help context of the box).
unsigned OpenFailureMessageId(OpenFailure reason);

} // namespace qx
