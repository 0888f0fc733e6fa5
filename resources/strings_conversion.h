// Ids of the conversions' messages (strings_conversion.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_CONVERT_EARLIER_FILE = 5140;
inline constexpr unsigned IDS_REBUILDING_DATABASE = 5154;
inline constexpr unsigned IDS_OPEN_CREATE_FILE = 5234; // "Open/Create File"
inline constexpr unsigned IDS_WORKFORM_NOT_FOUND = 5239;
inline constexpr unsigned IDS_REBUILD_RECORDS_SKIPPED = 5920;
inline constexpr unsigned IDS_REBUILD_TARGET_IS_SOURCE = 5921;
inline constexpr unsigned IDS_REBUILD_TARGET_OPEN = 5922;
inline constexpr unsigned IDS_REPLACE_EXISTING_FILE = 5923;
inline constexpr unsigned IDS_CONVERT_TARGET_IS_SOURCE = 5924;
inline constexpr unsigned IDS_CONVERT_TARGET_OPEN = 5925;
inline constexpr unsigned IDS_EARLIER_WORKFORM_NO_NAME = 5926;
inline constexpr unsigned IDS_NO_WORKFORM_FILE_NAME = 5935;
inline constexpr unsigned IDS_CONVERTED_RECORDS_KEPT = 5936;
inline constexpr unsigned IDS_VK_STYLE_DAMAGED_FORMATS = 5988; // formats read only in part
inline constexpr unsigned IDS_VK_STYLE_PATH_ERROR = 17001;     // empty path
inline constexpr unsigned IDS_VK_STYLE_ASK_TO_CONVERT = 17002; // Yes / No
inline constexpr unsigned IDS_VK_STYLE_SAME_NAME = 17004;      // the new name is the source's

} // namespace qx
