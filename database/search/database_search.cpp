/*
 * Turns a Look in choice into a set of records and runs a typed expression over it. RunSearch
 * parses the text, lets the node tree split its answer into sure and undecided records, narrows
 * both to the scope, and tests the undecided ones against the records themselves. The result is
 * written only at the end, so a failure leaves it as it was.
 */
#include "database/search/database_search.h"

#include <algorithm>
#include <memory>

#include "database/db_database.h"
#include "database/search/run_search.h"
#include "database/search/search_parser.h"
#include "database/search/search_source.h"
#include "foundation/messages/error_reports.h"
#include "foundation/tasks/progress.h"
#include "resources/strings_search_tab.h"

namespace qx {

namespace {
// The order must match the LookIn values, since an item's position is passed on as lookIn.
const char* const kFixedLookIn[] = {"All Records", "Marked Records", "Search Results"};
}

std::vector<std::string> LookInItems(const DBDatabase& database)
{
    std::vector<std::string> items(std::begin(kFixedLookIn), std::end(kFixedLookIn));
    database.GetGroupNames(items, database.GetGroupCount());
    return items;
}

int ChooseLookInItem(const std::vector<std::string>& items, const std::string& remembered)
{
    // The first match wins, so a group named like a fixed item selects the fixed one.
    auto it = std::find(items.begin(), items.end(), remembered);
    return remembered.empty() || it == items.end() ? kLookInAll
                                                   : static_cast<int>(it - items.begin());
}

const RecordSet& SearchScope(DBDatabase& database, int lookIn, const RecordSet& lastResults)
{
    switch (lookIn) {
    case kLookInMarked:
        return database.GetMarkedRecords();
    case kLookInResults:
        return lastResults.Count() > 0 ? lastResults : database.GetAllRecords();
    default:
        if (lookIn >= kLookInFirstGroup && lookIn - kLookInFirstGroup < database.GetGroupCount())
            return database.GetGroup(lookIn - kLookInFirstGroup);
        return database.GetAllRecords();
    }
}

SearchOutcome RunSearch(std::string_view text, DBDatabase& database, const RecordSet& scope,
                        RecordSet& result)
{
    const SearchNodePtr root = ParseSearchExpression(text, database);
    if (!root)
        return SearchOutcome::failed;
    try {
        SearchSource source(database);
        SearchAnswer answer = root->Answer(source);
        // Narrowing before the tests keeps records outside the scope from being read or counted in
        // the progress total.
        answer.sure.IntersectWith(scope);
        answer.maybe.IntersectWith(scope);
        bool finished = true;
        if (answer.maybe.Count() > 0) {
            const std::unique_ptr<ProgressReporter> progress =
                MakeProgress(0, answer.maybe.Count(), IDS_SEARCHING_DATABASE);
            finished = KeepMatchingRecords(*root, source, answer.maybe, [&](int32_t done, int32_t) {
                return progress->UpdateProgress(done);
            });
        }
        answer.sure.UnionWith(answer.maybe);
        // The scope is no longer needed here, so result may be the same set, as when searching the
        // last results.
        result.AssignMembers(answer.sure);
        // AssignMembers also copied the flag, which is cleared because undecided records that
        // failed or went untested are gone.
        result.SetCandidateFlag(0);
        return finished ? SearchOutcome::complete : SearchOutcome::stopped;
    } catch (const std::exception& e) {
        ReportException(e);
        return SearchOutcome::failed;
    }
}

} // namespace qx
