// Ids of the search expressions' messages (strings_search.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_SEARCH_UNEXPECTED_COMMA = 5289;
inline constexpr unsigned IDS_SEARCH_EXPECTED_FIELD = 5290;
inline constexpr unsigned IDS_SEARCH_EXPECTED = 5291;
inline constexpr unsigned IDS_SEARCH_EXPECTED_OPERATOR = 5292;
inline constexpr unsigned IDS_SEARCH_UNMATCHED_PARENTHESIS = 5293;
inline constexpr unsigned IDS_SEARCH_BAD_RECORD_ID = 5294;
inline constexpr unsigned IDS_SEARCH_NO_GROUP = 5295;
inline constexpr unsigned IDS_SEARCH_EXPECTED_TERM = 5296;
inline constexpr unsigned IDS_SEARCH_BAD_FIELD_NUMBER = 5397;
inline constexpr unsigned IDS_SEARCH_TOO_DEEP = 5398;

} // namespace qx
