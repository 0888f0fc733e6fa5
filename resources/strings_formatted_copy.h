// Ids of the formatted copy's messages (strings_formatted_copy.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_COPY_FORMATTED_FAILED = 4260;
inline constexpr unsigned IDS_CLIPBOARD_UNAVAILABLE = 4261;
inline constexpr unsigned IDS_COPYING_TO_CLIPBOARD = 5124;

} // namespace qx
