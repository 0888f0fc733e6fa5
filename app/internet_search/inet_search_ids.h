// Command and window ids of the internet search windows.
#pragma once

namespace qx {

inline constexpr unsigned ID_INET_CLEAR_RESULTS = 33869;
inline constexpr unsigned ID_INET_EXPRESSIONS = 33870;
inline constexpr unsigned ID_INET_SELECT_HOSTS = 33871;
inline constexpr unsigned ID_INET_HOSTS_CAPTION = 33872;
inline constexpr unsigned ID_INET_DELETE_ITEM = 33873;
inline constexpr unsigned ID_INET_NEW_ITEM = 33874;
inline constexpr unsigned ID_INET_VIEW_LOG = 33875;
inline constexpr unsigned ID_INET_NEW_SEARCH = 33876;
inline constexpr unsigned ID_INET_PAUSE = 33878;
inline constexpr unsigned ID_INET_RESUME = 33879;
inline constexpr unsigned ID_INET_SEARCH = 33880;
inline constexpr unsigned ID_INET_STOP = 33882;
inline constexpr unsigned ID_INET_INSERT_TERM = 33883;

// The search toolbar, shown while the search tab is in front.
inline constexpr unsigned ID_INET_SEARCH_BAR = 59406;
// The catalogue search's hosts toolbar: Select Hosts and the chosen hosts and databases.
inline constexpr unsigned ID_INET_HOSTS_BAR = 59407;

inline constexpr int kHelpInternetSearch = 145;
inline constexpr int kHelpPubMedSearch = 146;

} // namespace qx
