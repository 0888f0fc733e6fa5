/*
 * Supplies the texts of the Search tab's menus and of its field list. Operator lines come from one
 * constant table, which SearchOperatorMenu exposes whole and OperatorWord searches by command id.
 * Expression items are computed from the saved list on each update, so they follow its current
 * order, and field lines combine string resources with the labels of a workform.
 */
#include "app/search/search_menus.h"

#include "app/search/saved_expression_list.h"
#include "database/fields/workform_definition.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/cmd_target.h"
#include "resources/strings_search_tab.h"

namespace qx {
namespace {

// A tab divides the inserted word from its description. The ids skip a number at each separator,
// so entries are found by id and not by their distance from the first.
constexpr SearchMenuItem kOperators[] = {
    {33943, "=\tEqual; this text appears anywhere in the field"},
    {33944, "<>\tNot Equal; field does NOT contain this text"},
    {33945, "<\tLess Than"},
    {33946, "<=\tLess Than or Equal"},
    {33947, ">\tGreater Than"},
    {33948, ">=\tGreater Than or Equal"},
    {0, nullptr},
    {33950, "AND\tBoth expressions match"},
    {33951, "OR\tEither expression matches"},
    {33952, "NOT\tExpression does NOT match"},
    {33953, "AND NOT\tFirst expression matches, second expression does not"},
    {0, nullptr},
    {33955, "BEGINS WITH\tField, Author, or Keyword begins with this text"},
    {33956, "ENDS WITH\tField, Author, or Keyword ends with this text"},
    {33957, "EXACTLY\tEntire Field, Author, or Keyword matches this text"},
    {33958, "CONTAINS\tField contains this text, possibly as part of another word or phrase"},
    {0, nullptr},
    {33960, "= EMPTY\tField is empty"},
    {33961, "= NOT EMPTY\tField contains any text"},
};

} // namespace

std::span<const SearchMenuItem> SearchOperatorMenu()
{
    return kOperators;
}

std::string_view OperatorWord(unsigned id)
{
    // Separators have a null text, so they are passed over before a string_view is made from it.
    // Id 33953 gives "AND NOT": the cut is at the tab, not at the blank.
    for (const SearchMenuItem& item : kOperators)
        if (item.id != 0 && item.id == id)
            return std::string_view(item.text).substr(0, std::string_view(item.text).find('\t'));
    return {};
}

std::vector<std::string> ExpressionMenuNames(const SavedExpressionList& list)
{
    std::vector<std::string> names;
    list.GetNames(names, kExpressionMenuNames);
    return names;
}

void UpdateExpressionItem(CCmdUI& ui, const SavedExpressionList& list)
{
    // The third id, for example, has index 2 and shows names[2] when at least three names exist.
    // An id below the first gives a negative index and ends up disabled without text.
    const int index = static_cast<int>(ui.m_nID - ID_EXPRESSION_FIRST);
    const std::vector<std::string> names = ExpressionMenuNames(list);
    if (index >= 0 && index < static_cast<int>(names.size())) {
        ui.SetText(StoredToUtf8(names[static_cast<size_t>(index)]));
        ui.Enable(true);
        return;
    }
    ui.SetText(index == 0 ? StringTableToUtf8(LoadResourceString(IDS_NO_SAVED_EXPRESSIONS)) : "");
    ui.Enable(false);
}

std::vector<std::string> SearchFieldLines(const WorkformDefinition& fields)
{
    std::vector<std::string> lines;
    // The end id is included, and the ids between the two must be consecutive strings.
    for (unsigned id = IDS_SEARCH_FIELD_LINES; id <= IDS_SEARCH_FIELD_LINES_END; ++id)
        lines.push_back(LoadResourceString(id));
    for (int n = 1; n <= 45; ++n)
        lines.push_back("#" + std::to_string(n) + "\t" + fields.GetFieldLabel(n));
    return lines;
}

bool IsChoosableFieldLine(std::string_view line)
{
    return !line.starts_with('-');
}

} // namespace qx
