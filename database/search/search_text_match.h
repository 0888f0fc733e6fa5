// The text tests of the search nodes, on 8-bit (Windows-1252) bytes: folding through the
// letter-fold table, byte-wise ordering and the word match of the "=" operator.
#pragma once

#include <string>
#include <string_view>

namespace qx {

// The orderings a comparison node asks for.
enum class SearchCompare { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

// Whether a three-way order (negative, 0, positive) satisfies the comparison.
bool OrderHolds(SearchCompare op, int order);

// `text` folded (LetterFoldTable) into `out`, replacing its content.
void FoldInto(std::string_view text, std::string& out);
std::string FoldText(std::string_view text);

// Whether `text` folded holds the folded `term` (the empty term in every text), as a find
// in FoldText(text), without folding a copy.
bool FoldedTextHolds(std::string_view text, std::string_view term);

// Unsigned byte order; a text that is a prefix of the other sorts first.
int CompareBytes(std::string_view a, std::string_view b);

// The word match of folded text against a folded term: an empty term matches (any text)
// only with both stars; otherwise some occurrence of the term, searched one byte after the
// previous one, has a good left edge (or a leading star) and a good right edge (or a
// trailing star). A left edge is good at the start of the text or when the byte before the
// occurrence or its own first byte is not a letter or digit; the right edge likewise.
bool WordMatches(std::string_view text, std::string_view term, bool leadingStar, bool trailingStar);

} // namespace qx
