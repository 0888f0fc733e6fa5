// Ids of the record passes' messages (strings_passes.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_CONTINUE_AFTER_DAMAGE = 4101;
inline constexpr unsigned IDS_DATABASE_BUSY = 4190;
inline constexpr unsigned IDS_RECORDS_FAILED = 4191;

} // namespace qx
