// Ids of the record window's messages (strings_record_edit.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_FIELD_TOO_LONG_TO_PASTE = 4108;
inline constexpr unsigned IDS_FIELD_TOO_LONG_TO_SAVE = 4241;
inline constexpr unsigned IDS_RECORD_NOT_DELETED = 4242;
inline constexpr unsigned IDS_CLEAR_MARKED_SET = 4606;
inline constexpr unsigned IDS_DELETE_RECORD = 5136;

// The toolbar's labels.
inline constexpr unsigned IDS_RECORD_ID_LABEL = 5242;
inline constexpr unsigned IDS_WORKFORM_LABEL = 5243;

} // namespace qx
