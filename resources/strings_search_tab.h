// Ids of the search tab's messages (strings_search_tab.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_DELETE_EXPRESSIONS = 4104;
inline constexpr unsigned IDS_EXPRESSION_NAME_EXISTS = 4105;
inline constexpr unsigned IDS_REPLACE_EXPRESSION = 4106;
inline constexpr unsigned IDS_NO_MATCHING_RECORDS = 4141;
inline constexpr unsigned IDS_NO_SAVED_EXPRESSIONS = 5180;
inline constexpr unsigned IDS_SEARCHING_DATABASE = 5250;
inline constexpr unsigned IDS_SEARCH_FIELD_LINES = 5277; // one entry each up to the next
inline constexpr unsigned IDS_SEARCH_FIELD_LINES_END = 5285;
inline constexpr unsigned IDS_SEARCH_STOPPED = 5399;
inline constexpr unsigned IDS_SEARCH_STOPPED_NONE = 5400;

} // namespace qx
