/*
 * Forwards the Search tab's calls to the database search, turning the chosen Look in item into a
 * record scope first.
 */
#include "app/search/document_search.h"

#include "database/db_document.h"

namespace qx {

std::vector<std::string> LookInItems(DBDocument& document)
{
    return LookInItems(document.GetDatabase());
}

SearchOutcome SearchDocument(DBDocument& document, std::string_view text, int lookIn,
                             const RecordSet& lastResults, RecordSet& found)
{
    DBDatabase& database = document.GetDatabase();
    return RunSearch(text, database, SearchScope(database, lookIn, lastResults), found);
}

} // namespace qx
