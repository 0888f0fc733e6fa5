// Ids of the database messages (strings_database.inc) that the code names.
#pragma once

namespace qx {

// Opening and record storage.
inline constexpr unsigned IDS_DATABASE_DAMAGED = 4100;
inline constexpr unsigned IDS_CONVERT_DATABASE = 5146;
inline constexpr unsigned IDS_CONVERTING_DATABASE = 5147;
inline constexpr unsigned IDS_KEY_FILE_MISSING = 5149;
inline constexpr unsigned IDS_REBUILDING_KEY_FILE = 5150;
inline constexpr unsigned IDS_UPDATE_KEY_FILE = 5151;
inline constexpr unsigned IDS_UPDATE_KEY_FILE_SORTING = 5152;
inline constexpr unsigned IDS_UPDATING_DATABASE_VERSION = 5153;
inline constexpr unsigned IDS_UPDATE_DATABASE = 5158;
inline constexpr unsigned IDS_JOURNAL_DAMAGED = 4192;
inline constexpr unsigned IDS_JOURNAL_BAD_HEADER = 4193;
inline constexpr unsigned IDS_JOURNAL_BAD_ENTRY = 4194;
inline constexpr unsigned IDS_JOURNAL_DATA_FILE_SHORT = 4195;
inline constexpr unsigned IDS_JOURNAL_PENDING_READ_ONLY = 4196;
inline constexpr unsigned IDS_KEY_FILE_DAMAGED = 4197;
inline constexpr unsigned IDS_JOURNAL_CUT = 4198;
inline constexpr unsigned IDS_JOURNAL_KEY_FILE_SHORT = 4199;
inline constexpr unsigned IDS_DATABASE_WRITE_FAILED = 5998;
// A read-only open whose key file would have to be written first.
inline constexpr unsigned IDS_KEY_FILE_DAMAGED_READ_ONLY = 5865;
inline constexpr unsigned IDS_KEY_FILE_REBUILD_READ_ONLY = 5866;

// Records, duplicates and the files' size limits.
inline constexpr unsigned IDS_SAVE_RECORD_CHANGES = 4096;
inline constexpr unsigned IDS_RECORD_IS_DUPLICATE = 4136;
inline constexpr unsigned IDS_INVALID_RECORD_ID = 4140;
inline constexpr unsigned IDS_UPDATING_DUPLICATES = 5173; // "Updating Duplicates..."
inline constexpr unsigned IDS_MARKING_DUPLICATES = 5174;  // "Marking Duplicate Records..."
inline constexpr unsigned IDS_INDEX_FILE_AT_LIMIT = 5196;
inline constexpr unsigned IDS_DATA_FILE_AT_LIMIT = 5197;

} // namespace qx
