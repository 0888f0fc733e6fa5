// Ids of the web page import's messages (strings_web_import.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_NO_BROWSER_WINDOW = 4144;
inline constexpr unsigned IDS_NOT_HTML_OR_TEXT = 5181;
inline constexpr unsigned IDS_PAGE_NOT_LOADED = 5187;
inline constexpr unsigned IDS_REDIRECT_REFUSED = 5867; // a redirect to where pages are not read

inline constexpr unsigned IDS_READING_PAGE = 5995; // the progress window's title

} // namespace qx
