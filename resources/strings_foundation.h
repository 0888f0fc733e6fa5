// Ids of the foundation's messages (strings_foundation.inc) that the code names.
#pragma once

namespace qx {

// "An attempt was made to access a record that has been deleted from %1."
inline constexpr unsigned IDS_RECORD_DELETED_FROM = 4137;

// Progress captions, and what stops the files' services.
inline constexpr unsigned IDS_SORTING_DATABASE = 5264;
inline constexpr unsigned IDS_REPLACING_TITLE = 5313;
inline constexpr unsigned IDS_TEMP_FOLDER_UNUSABLE = 5996;
inline constexpr unsigned IDS_TOO_MANY_OPEN_FILES = 5997;

// Paths from outside the program that name no file it may open (outside_path.h).
inline constexpr unsigned IDS_PATH_NOT_ABSOLUTE = 5860;
inline constexpr unsigned IDS_PATH_IS_PIPE = 5861;
inline constexpr unsigned IDS_PATH_IS_DEVICE = 5862;
inline constexpr unsigned IDS_PATH_IS_SOCKET = 5863;

} // namespace qx
