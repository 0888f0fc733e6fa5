/*
 * Ties the names of the term lists to their view commands, and those commands to the term trees of
 * a document. A command is the common key: it finds a position in the choices as well as a tree.
 */
#include "app/database_window/term_index_choice.h"

#include "database/db_document.h"
#include "foundation/messages/messages.h"
#include "resources/strings_lists.h"

namespace qx {

std::vector<TermListChoice> TermListChoices()
{
    // Paired with the resource lines by position, so the order must match theirs: the first line
    // gets ID_VIEW_AUTHORS.
    static constexpr unsigned kCommands[] = {ID_VIEW_AUTHORS, ID_VIEW_JOURNALS, ID_VIEW_TITLES,
                                             ID_VIEW_KEYWORDS, ID_VIEW_WORKFORMS};
    const std::vector<std::string> names = LoadResourceLines(IDS_TERM_LIST_NAMES);
    std::vector<TermListChoice> choices;
    // Stops at the shorter side: 4 names give 4 choices, and a sixth name is left out.
    for (size_t i = 0; i < names.size() && i < std::size(kCommands); ++i)
        choices.push_back({names[i], kCommands[i]});
    return choices;
}

int FindTermListChoice(const std::vector<TermListChoice>& choices, unsigned command)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].command == command)
            return static_cast<int>(i);
    return -1;
}

// The tree stays with the document's groups, so the caller must not delete it.
const TextKeyTree* TermIndexTree(DBDocument& document, unsigned command)
{
    using Tree = DocumentGroups::TermTree;
    switch (command) {
    case ID_VIEW_AUTHORS:
        return &document.Groups().GetTermTree(Tree::authors);
    case ID_VIEW_JOURNALS:
        return &document.Groups().GetTermTree(Tree::journals);
    case ID_VIEW_TITLES:
        return &document.Groups().GetTermTree(Tree::titles);
    case ID_VIEW_KEYWORDS:
        return &document.Groups().GetTermTree(Tree::keywords);
    case ID_VIEW_WORKFORMS:
        return &document.Groups().GetTermTree(Tree::workforms);
    default:
        return nullptr;
    }
}

} // namespace qx
