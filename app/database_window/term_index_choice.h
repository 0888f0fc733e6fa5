// The term indexes the Terms tab shows, by the commands that choose them, and the entries of
// the "Show:" selector that sends those commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

class DBDocument;
class TextKeyTree;

inline constexpr unsigned ID_VIEW_AUTHORS = 34008;
inline constexpr unsigned ID_VIEW_JOURNALS = 34010;
inline constexpr unsigned ID_VIEW_KEYWORDS = 34011;
inline constexpr unsigned ID_VIEW_TITLES = 34013;
inline constexpr unsigned ID_VIEW_WORKFORMS = 34018;

// A term list's set scrolls the term list live while the scroll box is dragged only below
// this many records: a larger set takes long to show for every row passed.
inline constexpr int32_t kLiveScrollRecordLimit = 500;

struct TermListChoice {
    std::string name; // a line of string IDS_TERM_LIST_NAMES
    unsigned command;
};

// "Authors" 34008, "Journals" 34010, "Titles" 34013, "Keywords" 34011, "Workforms" 34018.
std::vector<TermListChoice> TermListChoices();
// Index of the first choice with that command; -1 when none.
int FindTermListChoice(const std::vector<TermListChoice>& choices, unsigned command);

// The index tree of the command (author, journal, title, keyword or workform index); null for
// any other command.
const TextKeyTree* TermIndexTree(DBDocument& document, unsigned command);

} // namespace qx
