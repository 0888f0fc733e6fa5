// Ids of the application shell's messages (strings_shell.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_CONFIRM_DELETE = 4109; // "Are you sure you want to delete %1?"
inline constexpr unsigned IDS_UNKNOWN_FORMAT =
    5141; // "... unknown format and cannot be converted."
inline constexpr unsigned IDS_CONVERT_TITLE = 5142;
inline constexpr unsigned IDS_DELETE_TITLE = 5182;
inline constexpr unsigned IDS_DELETE_STILL_OPEN = 5900; // the document stayed open: not deleted
inline constexpr unsigned IDS_CONVERT_FAILED = 5901;    // a converter took the file and failed
inline constexpr unsigned IDS_DELETE_FAILED = 5902;     // the file could not be removed
inline constexpr unsigned IDS_UNKNOWN_OPTION = 5904;    // a command-line option not known
inline constexpr unsigned IDS_OPEN_FOLDER = 5990;       // a folder was given to open
inline constexpr unsigned IDS_OPEN_NOT_A_FILE = 5991;   // a device, pipe or socket
inline constexpr unsigned IDS_APP_TITLE = 57344;        // the program's name

} // namespace qx
