// The Search tab's door to its database: the items of Look in and a search over the scope one
// of them names, through the database document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/search/database_search.h"

namespace qx {

class DBDocument;
class RecordSet;

// LookInItems of the document's database.
std::vector<std::string> LookInItems(DBDocument& document);
// RunSearch over the records of Look in item `lookIn` (SearchScope, with the last results).
SearchOutcome SearchDocument(DBDocument& document, std::string_view text, int lookIn,
                             const RecordSet& lastResults, RecordSet& found);

} // namespace qx
