// Where the Search tab's insert commands put their words: the spacing around a field name or
// operator, and the quoting and joining of terms, so that successive insertions build a
// valid expression. Offsets are byte offsets of the stored text; the result replaces the
// selection [selStart, selEnd).
#pragma once

#include <string>
#include <string_view>

namespace qx {

// The word of a menu or list line: its text up to the first tab.
std::string_view WordOfLine(std::string_view line);

// `word` with a blank before it unless the selection starts the text or follows a blank,
// and a blank after it unless the selection ends the text or comes before a blank.
std::string SpacedWord(std::string_view text, int selStart, int selEnd, std::string_view word);

// `term` in double quotes; before it ", " after a double quote, a blank after any other
// character but a blank, nothing at the start; after it ", " before a double quote, a blank
// before any other character but a blank, nothing at the end.
std::string JoinedTerm(std::string_view text, int selStart, int selEnd, std::string_view term);

} // namespace qx
