// What Open File/URL does with a text taken from a record: a web address goes to the
// browser, a file that exists to the program the desktop opens it with, and nothing is ever
// handed to a shell. A file that can be run is opened only after the user agrees, because
// record text may come from imported or downloaded references.
#pragma once

#include <string>

namespace qx {

enum class OpenTargetKind {
    Nothing,    // empty, or neither an address nor an existing file
    WebAddress, // http, https, ftp or mailto
    File,       // an existing file or folder
    Executable, // an existing file that can be run: ask first
};

struct OpenTarget {
    OpenTargetKind kind = OpenTargetKind::Nothing;
    std::string target; // the address, or the file's path
};

// Surrounding blanks are ignored; "file:" addresses are taken as files; "www." gets "http://".
OpenTarget ClassifyOpenTarget(const std::string& text);

} // namespace qx
