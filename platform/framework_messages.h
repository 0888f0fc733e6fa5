// Numbers of the framework's own messages and titles, one name each; the string table
// (resources/) holds their texts.
#pragma once

namespace qx::framework_msg {

// Titles of the file dialogs.
inline constexpr unsigned kOpenFileTitle = 61440;
inline constexpr unsigned kSaveFileTitle = 61441;     // "Save As"
inline constexpr unsigned kSaveFileCopyTitle = 61442; // "Save Copy As"

// Opening, saving and making documents.
inline constexpr unsigned kInvalidFileName = 61696;
inline constexpr unsigned kFailedToOpenDoc = 61697;
inline constexpr unsigned kFailedToSaveDoc = 61698;
inline constexpr unsigned kAskToSave = 61699;
inline constexpr unsigned kFailedToCreateDoc = 61700;
inline constexpr unsigned kCommandFailure = 61705;
inline constexpr unsigned kTextTooLong = 61715;

// What went wrong with a file.
inline constexpr unsigned kFailedInvalidFormat = 61728;
inline constexpr unsigned kFailedInvalidPath = 61729; // missing, or a bad path
inline constexpr unsigned kFailedDiskFull = 61730;
inline constexpr unsigned kFailedAccessRead = 61731;
inline constexpr unsigned kFailedAccessWrite = 61732;
inline constexpr unsigned kFailedIoErrorRead = 61733;
inline constexpr unsigned kFailedIoErrorWrite = 61734;
inline constexpr unsigned kFileSharing = 61771; // the file is held by another writer

} // namespace qx::framework_msg
