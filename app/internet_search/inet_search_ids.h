// Command and window ids of the internet search windows.
#pragma once

#include "resources/command_ids.h"

namespace qx {

inline constexpr unsigned ID_INET_HOSTS_CAPTION = 33872;

// The search toolbar, shown while the search tab is in front.
inline constexpr unsigned ID_INET_SEARCH_BAR = 59406;
// The catalogue search's hosts toolbar: Select Hosts and the chosen hosts and databases.
inline constexpr unsigned ID_INET_HOSTS_BAR = 59407;

inline constexpr int kHelpInternetSearch = 145;
inline constexpr int kHelpPubMedSearch = 146;

} // namespace qx
