/*
 * Compares texts byte by byte, with case folding as a separate step. WordMatches and CompareBytes
 * do no folding themselves, so a caller that wants letter case ignored folds both sides first;
 * OrderHolds turns a comparison result into yes or no.
 */
#include "app/search/search_text_match.h"

#include "foundation/text/char_tables.h"

namespace qx {

bool OrderHolds(SearchCompare op, int order)
{
    switch (op) {
    case SearchCompare::Equal:
        return order == 0;
    case SearchCompare::Less:
        return order < 0;
    case SearchCompare::LessOrEqual:
        return order <= 0;
    case SearchCompare::Greater:
        return order > 0;
    case SearchCompare::GreaterOrEqual:
        return order >= 0;
    }
    return false;
}

void FoldInto(std::string_view text, std::string& out)
{
    // One byte stays one byte, so offsets in `out` also fit `text`.
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(FoldLetter(text[i]));
}

std::string FoldText(std::string_view text)
{
    std::string folded;
    FoldInto(text, folded);
    return folded;
}

int CompareBytes(std::string_view a, std::string_view b)
{
    // char_traits<char> compares as unsigned char.
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

bool WordMatches(std::string_view text, std::string_view term, bool leadingStar, bool trailingStar)
{
    // Handled before the loop, which reads text[end - 1] and so needs a term of at least one byte.
    if (term.empty())
        return leadingStar && trailingStar && !text.empty();
    // For "cat" in "concat cat" without stars, the hit at 3 fails on the n before it and the hit
    // at 7 matches.
    for (size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at + 1)) {
        const size_t end = at + term.size();
        // An edge also holds where the term's own outer character is no letter or digit, as with
        // "+" in "C++".
        const bool left = leadingStar || at == 0 || !IsLetterOrDigitChar(text[at - 1]) ||
                          !IsLetterOrDigitChar(text[at]);
        const bool right = trailingStar || end == text.size() || !IsLetterOrDigitChar(text[end]) ||
                           !IsLetterOrDigitChar(text[end - 1]);
        if (left && right)
            return true;
    }
    return false;
}

} // namespace qx
