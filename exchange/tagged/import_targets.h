// The databases the Import File window offers as targets: those of the database folders (the
// window lists them itself), the open databases and the recent database list. The program owns
// that list and installs it (exchange_services.h); tools have none.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/service_slot.h"

namespace qx {

class CDocManager;

struct RecentDatabaseList {
    std::function<std::vector<std::filesystem::path>()> entries;
    std::function<void(const std::filesystem::path&)> add;
};
ServiceSlot<RecentDatabaseList>& RecentDatabasesSlot();
// Puts the database at the top of the installed list.
void AddToRecentDatabases(const std::filesystem::path& path);

// The open database documents of `manager` (may be null) with a file, in the order opened,
// then the recent list's entries; each file once. A search window's temporary results
// database is not offered.
std::vector<std::filesystem::path> OfferedImportDatabases(const CDocManager* manager);

} // namespace qx
