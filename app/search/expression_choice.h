// What the saved-expression dialogs show and choose: the names sorted for their lists, the
// longest name a user may give, and the line the Organize dialog selects after a delete.
#pragma once

#include <string>
#include <vector>

namespace qx {

class SavedExpressionList;

inline constexpr int kMaxExpressionNameLength = 63;

// Every name of the list, sorted without regard to letter case (Windows-1252).
std::vector<std::string> SortedExpressionNames(const SavedExpressionList& list);
// Where `name` goes in lines sorted as SortedExpressionNames sorts them.
int SortedInsertPosition(const std::vector<std::string>& lines, const std::string& name);
// The line selected after the selected lines were deleted: the line at the position of the
// first of them, else the last line; -1 when no line is left.
int LineAfterDelete(int firstSelected, int linesLeft);

} // namespace qx
