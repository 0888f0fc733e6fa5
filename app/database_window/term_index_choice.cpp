#include "app/database_window/term_index_choice.h"

#include "database/db_database.h"
#include "foundation/messages/messages.h"

namespace qx {

std::vector<TermListChoice> TermListChoices()
{
    static constexpr unsigned kCommands[] = {ID_VIEW_AUTHORS, ID_VIEW_JOURNALS, ID_VIEW_TITLES,
                                             ID_VIEW_KEYWORDS, ID_VIEW_WORKFORMS};
    const std::vector<std::string> names = LoadResourceLines(IDS_TERM_LIST_NAMES);
    std::vector<TermListChoice> choices;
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

TextKeyTree* TermIndexTree(DBDatabase& database, unsigned command)
{
    DBIndexSet& indexes = database.GetIndexes();
    switch (command) {
    case ID_VIEW_AUTHORS:
        return &indexes.GetAuthorIndex().Tree();
    case ID_VIEW_JOURNALS:
        return &indexes.GetJournalIndex().Tree();
    case ID_VIEW_TITLES:
        return &indexes.GetTitleIndex().Tree();
    case ID_VIEW_KEYWORDS:
        return &indexes.GetKeywordIndex().Tree();
    case ID_VIEW_WORKFORMS:
        return &indexes.GetWorkformIndex().Tree();
    default:
        return nullptr;
    }
}

} // namespace qx
