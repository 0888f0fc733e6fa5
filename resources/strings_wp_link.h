// Ids of the word processor link's messages (strings_wp_link.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_CITATION_OUT_OF_RANGE = 4097;
inline constexpr unsigned IDS_CITATION_NOT_IN_DATABASE = 4098;
inline constexpr unsigned IDS_INVALID_SEARCH_EXPRESSION = 4099;
inline constexpr unsigned IDS_CITATION_SYNTAX_ERROR = 5975;
inline constexpr unsigned IDS_NO_OUTPUT_STYLE_NAMED = 5864; // a style asked for by name

} // namespace qx
