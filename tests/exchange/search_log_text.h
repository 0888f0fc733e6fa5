// Test helper: the whole text of a search session log.
#pragma once

#include <string>

#include "exchange/internet_search/search_log_file.h"

namespace qx::test {

inline std::string LogText(SearchLogFile& log)
{
    CFile& file = log.GetFile();
    file.SeekToBegin();
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    if (!text.empty())
        file.Read(text.data(), static_cast<unsigned>(text.size()));
    return text;
}

} // namespace qx::test
