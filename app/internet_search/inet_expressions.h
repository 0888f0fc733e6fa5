// The saved expressions of the internet search windows: each entry of the kind's list holds
// the archive of the search rows (the same bytes as the "Default Query" value).
#pragma once

#include <string>

namespace qx {

class SavedExpressionList;
class SearchItemRows;

// Archives the rows under `name` at the front of the list and saves the list.
void AddRowsExpression(SavedExpressionList& list, const std::string& name, SearchItemRows& rows);
// Loads the rows from the entry, which moves to the front; false, rows unchanged, when there is
// no entry of that name or its bytes are damaged.
bool RecallRowsExpression(SavedExpressionList& list, const std::string& name, SearchItemRows& rows);

} // namespace qx
