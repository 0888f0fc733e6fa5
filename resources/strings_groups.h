// Ids of the groups' messages (strings_groups.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_DELETE_GROUP_QUESTION = 4112;
inline constexpr unsigned IDS_GROUP_NAME_TAKEN = 4113;
inline constexpr unsigned IDS_GROUP_RENAME_TAKEN = 4114;
inline constexpr unsigned IDS_GROUPS_READ_ONLY = 4138;
inline constexpr unsigned IDS_NO_GROUPS = 5194;
inline constexpr unsigned IDS_COPYING_RECORDS = 5241;

} // namespace qx
