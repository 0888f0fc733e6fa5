/*
 * Sorts saved-expression names and finds insert positions with one shared comparison, so a name
 * inserted later keeps the list in sorted order.
 */
#include "app/search/expression_choice.h"

#include <algorithm>

#include "app/search/saved_expression_list.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned, since accented letters are negative where char is signed and would
        // sort before "A".
        return static_cast<unsigned char>(CharToUpper(x)) <
               static_cast<unsigned char>(CharToUpper(y));
    });
}

} // namespace

std::vector<std::string> SortedExpressionNames(const SavedExpressionList& list)
{
    std::vector<std::string> names;
    list.GetNames(names, list.GetCount());
    std::stable_sort(names.begin(), names.end(), LessNoCase);
    return names;
}

int SortedInsertPosition(const std::vector<std::string>& lines, const std::string& name)
{
    return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), name, LessNoCase) -
                            lines.begin());
}

// With 5 lines and the last two deleted, firstSelected is 3 and linesLeft 3, so the result is 2.
int LineAfterDelete(int firstSelected, int linesLeft)
{
    if (linesLeft <= 0)
        return -1;
    return std::clamp(firstSelected, 0, linesLeft - 1);
}

} // namespace qx
