// Ids of the delimited import and export messages (strings_delimited.inc) that the code names.
#pragma once

namespace qx {

// What stops a delimited import.
inline constexpr unsigned IDS_IMPORT_BAD_WORKFORM_DEFINITION = 4117;
inline constexpr unsigned IDS_IMPORT_CANNOT_PROCESS = 4118;
inline constexpr unsigned IDS_IMPORT_FILE_ENDED = 4119;
inline constexpr unsigned IDS_IMPORT_TOO_MANY_FIELDS = 4120;
inline constexpr unsigned IDS_IMPORT_TOO_FEW_FIELDS = 4121;
inline constexpr unsigned IDS_IMPORT_INVALID_RECORD_ID = 4122;
inline constexpr unsigned IDS_IMPORT_INVALID_WORKFORM = 4123;

// The settings pages, the export and the import command.
inline constexpr unsigned IDS_ENTER_ONE_CHARACTER = 4131;
inline constexpr unsigned IDS_EXPORT_MARKED_RECORDS = 5176;
inline constexpr unsigned IDS_EXPORTING_MARKED_RECORDS = 5178;
inline constexpr unsigned IDS_EXPORT_REMOVES_STYLES = 5179;
inline constexpr unsigned IDS_IMPORT_DELIMITED_RECORDS = 5195;
inline constexpr unsigned IDS_EXPORT_REPLACES_SEPARATORS = 5960;
inline constexpr unsigned IDS_EXPORT_REPLACES_DELIMITERS = 5961;
inline constexpr unsigned IDS_A_SPACE = 5962;

} // namespace qx
