// The closing message of a file import (tagged or delimited): 4124 with the counts when
// records were imported or duplicates discarded, else 4125 when the import ran to its end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qx {

inline constexpr unsigned IDS_IMPORT_SUCCEEDED = 4124;
inline constexpr unsigned IDS_IMPORT_FOUND_NOTHING = 4125;
inline constexpr unsigned IDS_IMPORTING_RECORDS = 5200;

struct ImportCounts {
    int32_t imported = 0;
    int32_t discarded = 0;
};

// `source` is the file the user opened (its name is shown without its folder); `database`
// the name the message gives the database (UTF-8). After a failure (`ranToEnd` false) 4125
// is not shown.
void ReportImportCounts(const std::filesystem::path& source, const std::string& database,
                        const ImportCounts& counts, bool ranToEnd);

} // namespace qx
