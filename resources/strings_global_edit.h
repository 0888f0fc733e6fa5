// Ids of the global edit's messages (strings_global_edit.inc) that the code names.
#pragma once

namespace qx {

// Names the numbers of the global edit's progress, result and confirmation texts, which must match
// the ids in its entry list.
inline constexpr unsigned IDS_SCANNING_DATABASE = 5189;
inline constexpr unsigned IDS_GLOBAL_RECORDS_CHANGED = 5192;
inline constexpr unsigned IDS_GLOBAL_RECORDS_NOT_CHANGED = 5193;
// The confirmations fill 5319 to 5327 without a gap; 5329 already belongs to
// IDS_RENUMBER_QUESTION.
inline constexpr unsigned IDS_CONFIRM_CHANGE_WORKFORM = 5319;
inline constexpr unsigned IDS_CONFIRM_FIND_REPLACE = 5320;
inline constexpr unsigned IDS_CONFIRM_ADD_TO_BEGINNING = 5321;
inline constexpr unsigned IDS_CONFIRM_CLEAR_FIELDS = 5322;
inline constexpr unsigned IDS_CONFIRM_ADD_TO_END = 5323;
inline constexpr unsigned IDS_CONFIRM_REPLACE_FIELDS = 5324;
inline constexpr unsigned IDS_CONFIRM_MOVE_TO_BEGINNING = 5325;
inline constexpr unsigned IDS_CONFIRM_MOVE_TO_END = 5326;
inline constexpr unsigned IDS_CONFIRM_MOVE_REPLACE = 5327;

} // namespace qx
