// Ids of the foundation's messages (strings_foundation.inc) that the code names.
#pragma once

namespace qx {

// "An attempt was made to access a record that has been deleted from %1."
inline constexpr unsigned IDS_RECORD_DELETED_FROM = 4137;

} // namespace qx
