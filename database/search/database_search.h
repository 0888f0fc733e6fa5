// The search of the Search tab: where it looks ("Look in"), and the run of one typed
// expression over a database with progress and Stop.
#pragma once

#include "resources/strings_search_tab.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class DBDatabase;
class RecordSet;

// The fixed items of Look in; the database's groups follow them.
enum LookIn : int { kLookInAll = 0, kLookInMarked = 1, kLookInResults = 2, kLookInFirstGroup = 3 };

// The items of Look in: the three fixed texts, then the groups in the database's
// name-sorted order.
std::vector<std::string> LookInItems(const DBDatabase& database);
// The item to select after a refill: the one with the remembered text, else the first.
int ChooseLookInItem(const std::vector<std::string>& items, const std::string& remembered);
// The records a search with Look in item `lookIn` searches: all records, the marked ones,
// the last results (all records while they are empty), or the group at lookIn - 3; all
// records for a position without a group.
const RecordSet& SearchScope(DBDatabase& database, int lookIn, const RecordSet& lastResults);

enum class SearchOutcome {
    failed,   // an error of the expression or the database, already shown; result unchanged
    complete, // result holds every matching record of the scope (possibly none)
    stopped,  // Stop was pressed: result holds only records found to match before it
};

// Parses `text` (stored code page) for the database, answers it from the indexes, keeps the
// records of `scope`, and tests those the indexes leave undecided, in ascending number,
// under a progress window titled IDS_SEARCHING_DATABASE (none when nothing needs a test).
// Stop ends the tests: records not tested are not in the result. Messages go through the
// prompt service.
SearchOutcome RunSearch(std::string_view text, DBDatabase& database, const RecordSet& scope,
                        RecordSet& result);

} // namespace qx
