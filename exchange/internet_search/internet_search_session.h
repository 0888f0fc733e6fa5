// What the search window of every internet search kind asks of its session: the search state,
// the rows kept as the default query, the Search, Pause and Resume commands and the two logs.
#pragma once

#include "exchange/internet_search/internet_options.h"
#include "exchange/internet_search/search_log_file.h"

namespace qx {

class InternetSearchSession {
public:
    virtual ~InternetSearchSession() = default;

    virtual SearchState GetState() const = 0;
    virtual void SaveDefaultQuery() = 0;
    // Starts a search of the rows; false when it did not start.
    virtual bool Search() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual SearchLogFile& StatusLog() = 0;
    virtual SearchLogFile& RecordLog() = 0;
};

} // namespace qx
