// Ids of the options' messages (strings_options.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_NOT_A_VALID_DIRECTORY = 4132;
inline constexpr unsigned IDS_CONFIGURE_EDIT_RECORD = 5175;
inline constexpr unsigned IDS_OPTIONS = 5235;
inline constexpr unsigned IDS_FOLDER_CANNOT_BE_MADE = 5981;

} // namespace qx
