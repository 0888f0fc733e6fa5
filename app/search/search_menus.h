// Commands and menus of the Search tab: the operator menu, the Expressions menu's list of
// saved expressions, and the lines of the Search Fields dialog.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/command_ids.h"

namespace qx {

class CCmdUI;
class SavedExpressionList;
class WorkformDefinition;

// The Expressions menu lists at most this many names.
inline constexpr int kExpressionMenuNames = 10;

// One line of a menu: a command with its text ("\t" then its description), or a separator
// (id 0).
struct SearchMenuItem {
    unsigned id;
    const char* text;
};

// The operator menu, in order.
std::span<const SearchMenuItem> SearchOperatorMenu();
// The word an operator command inserts (its text up to the tab); empty for other ids.
std::string_view OperatorWord(unsigned id);

// The names the Expressions menu lists: the first ten of the list, most recent first.
std::vector<std::string> ExpressionMenuNames(const SavedExpressionList& list);
// The state of item `ui.m_nID` (ID_EXPRESSION_FIRST to ID_EXPRESSION_LAST) of an Expressions menu:
// the name at its place, enabled; past the names disabled with no text, except the first, which
// says there are none.
void UpdateExpressionItem(CCmdUI& ui, const SavedExpressionList& list);

// The lines of the Search Fields dialog: the field groups and words of the language, a line
// of dashes, then "#n<tab>label" for fields 1 to 45 with the labels of `fields`.
std::vector<std::string> SearchFieldLines(const WorkformDefinition& fields);
// Whether a line of that dialog can be chosen (the dashes cannot).
bool IsChoosableFieldLine(std::string_view line);

} // namespace qx
