/*
 * Keeps a set of search rows as one named text entry of a saved list; the archive's bytes are
 * copied into a std::string by range, so zero bytes survive, and come back the same way.
 */
#include "app/internet_search/inet_expressions.h"

#include "app/search/saved_expression_list.h"
#include "exchange/internet_search/search_item_rows.h"

namespace qx {

void AddRowsExpression(SavedExpressionList& list, const std::string& name, SearchItemRows& rows)
{
    const std::vector<uint8_t> bytes = rows.ToBytes();
    list.AddText(name, std::string(bytes.begin(), bytes.end()));
}

bool RecallRowsExpression(SavedExpressionList& list, const std::string& name, SearchItemRows& rows)
{
    std::string value;
    if (!list.TakeText(name, value))
        return false;
    return rows.LoadFromBytes(std::vector<uint8_t>(value.begin(), value.end()));
}

} // namespace qx
