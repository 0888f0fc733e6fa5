// Ids of the documents' messages (strings_documents.inc) that the code names.
#pragma once

namespace qx {

// Renaming and the properties of a file.
inline constexpr unsigned IDS_BAD_FILE_NAME_CHARS = 4110;   // "A filename cannot contain ..."
inline constexpr unsigned IDS_RENAME_TARGET_EXISTS = 4111;  // "Cannot rename %1 to %2: ..."
inline constexpr unsigned IDS_FILE_PROPERTIES_TITLE = 5183; // "File Properties"

// Why a file did not open (the sharing message is framework_msg::kFileSharing).
inline constexpr unsigned IDS_OPEN_FAILED_FOLDER = 4601;
inline constexpr unsigned IDS_OPEN_FAILED_NO_PERMISSION = 4602;
inline constexpr unsigned IDS_OPEN_FAILED_EMPTY = 4603;
inline constexpr unsigned IDS_OPEN_FAILED_NEWER_VERSION = 4604;
inline constexpr unsigned IDS_OPEN_FAILED_DAMAGED = 4605;

} // namespace qx
