/*
 * Picks the term list and separator for a field, and builds the text that replaces a selection
 * when a term is inserted. The separator comes from the rule and is passed on by the caller.
 */
#include "editing/record_term_inserter.h"

#include <algorithm>

#include "editing/record_rows.h"

namespace qx {

TermInsertRule GetTermInsertRule(int field)
{
    switch (GetFieldKind(field)) {
    case FieldKind::Author:
        return {"AuthorList", "Authors", "//"};
    case FieldKind::Title:
        return {"TitleList", "Titles", {}};
    case FieldKind::Journal:
        return {"JournalList", "Journals", {}};
    case FieldKind::Keywords:
        return {"KeywordList", "Keywords", "/ "};
    case FieldKind::Other:
        break;
    }
    return {"GenericList", "Authors", {}};
}

CStyledString ComposeTermInsertion(const CStyledString& term, std::string_view separator,
                                   std::string_view field, int start, int end)
{
    const auto length = static_cast<int>(field.size());
    // The bounds may arrive reversed or outside the field. `from` holds the lower one because
    // computing `end` still needs the original `start`.
    const int from = std::clamp(std::min(start, end), 0, length);
    end = std::clamp(std::max(start, end), 0, length);
    start = from;
    const auto n = static_cast<int>(separator.size());
    const CStyledString plain{std::string(separator)};
    CStyledString out;
    // With "//" and the caret at the end of "Smith", the two bytes before it are "th", so "//"
    // goes in front; nothing follows, so none goes behind.
    if (n > 0 && start >= n &&
        field.substr(static_cast<size_t>(start - n), separator.size()) != separator)
        out += plain;
    out += term;
    if (n > 0 && length - end >= n &&
        field.substr(static_cast<size_t>(end), separator.size()) != separator)
        out += plain;
    return out;
}

} // namespace qx
