/*
 * Gathers the database files an import can go to, passing the open documents and then the recent
 * list through one filter that drops empty and repeated paths. The recent list is reached through
 * a service slot, so no list is kept here.
 */
#include "exchange/tagged/import_targets.h"

#include <algorithm>

#include "database/db_document.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/doc_manager.h"

namespace qx {

ServiceSlot<RecentDatabaseList>& RecentDatabasesSlot()
{
    static ServiceSlot<RecentDatabaseList> slot("recentDatabases");
    return slot;
}

void AddToRecentDatabases(const std::filesystem::path& path)
{
    if (!path.empty())
        RecentDatabasesSlot().Get().add(path);
}

std::vector<std::filesystem::path> OfferedImportDatabases(const CDocManager* manager)
{
    std::vector<std::filesystem::path> offered;
    const auto offer = [&](const std::filesystem::path& path) {
        // Files are compared with IsSameFile, not by path text. The first one offered keeps its
        // place, so an open database stands before its recent entry.
        if (path.empty() || std::any_of(offered.begin(), offered.end(),
                                        [&](const auto& known) { return IsSameFile(known, path); }))
            return;
        offered.push_back(path);
    };
    // A search window's results are a temporary database that goes with the window.
    if (manager)
        for (CDocument* doc : manager->GetDocuments())
            if (auto* database = dynamic_cast<DBDocument*>(doc);
                database && !database->IsSearchResultDocument())
                offer(doc->GetPathName());
    for (const std::filesystem::path& path : RecentDatabasesSlot().Get().entries())
        offer(path);
    return offered;
}

} // namespace qx
