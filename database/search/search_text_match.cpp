#include "database/search/search_text_match.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/text/char_tables.h"

namespace qx {
namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

bool IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The high bit of each byte of `eight` (all below 128) that folds to the capital `letter`:
// below 128 only the letter and its small form fold to it.
uint64_t FoldsTo(uint64_t eight, char letter)
{
    const uint64_t x = (eight | kEveryByte * 0x20u) ^ (kEveryByte * (letter | 0x20u));
    // No byte of x is above 127, so adding 127 sets the high bit of every nonzero byte alone.
    return ~(x + kEveryByte * 0x7Fu) & kHighBits;
}

// Whether the folded text surely lacks the term's first one or two letters (capitals A-Z):
// eight bytes at a time, seven starts each. Eight bytes with one above 127 answer false, for
// the byte-wise test to decide.
bool SurelyLacksStart(std::string_view text, std::string_view term)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    const char first = term[0];
    const bool pair = term.size() > 1 && IsCapital(term[1]);
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 7) {
        uint64_t eight = 0;
        std::memcpy(&eight, text.data() + at, 8);
        if (eight & kHighBits)
            return false;
        uint64_t starts = FoldsTo(eight, first) & ~(kHighBits << 56);
        if (pair)
            starts &= FoldsTo(eight, term[1]) >> 8; // the next byte, one down
        if (starts)
            return false;
    }
    for (; at < text.size(); ++at)
        if (FoldLetter(text[at]) == static_cast<unsigned char>(first) &&
            (!pair || (at + 1 < text.size() &&
                       FoldLetter(text[at + 1]) == static_cast<unsigned char>(term[1]))))
            return false;
    return true;
}

} // namespace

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

bool FoldedTextHolds(std::string_view text, std::string_view term)
{
    if (term.empty())
        return true;
    if (term.size() > text.size())
        return false;
    const auto first = static_cast<unsigned char>(term[0]);
    // Most texts tested lack the term, often its first letter too.
    if (IsCapital(term[0]) && SurelyLacksStart(text, term))
        return false;
    const size_t last = text.size() - term.size();
    for (size_t at = 0; at <= last; ++at) {
        if (FoldLetter(text[at]) != first)
            continue;
        size_t k = 1;
        while (k < term.size() && FoldLetter(text[at + k]) == static_cast<unsigned char>(term[k]))
            ++k;
        if (k == term.size())
            return true;
    }
    return false;
}

int CompareBytes(std::string_view a, std::string_view b)
{
    // char_traits<char> compares as unsigned char.
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

bool WordMatches(std::string_view text, std::string_view term, bool leadingStar, bool trailingStar)
{
    if (term.empty())
        return leadingStar && trailingStar && !text.empty();
    for (size_t at = text.find(term); at != std::string_view::npos; at = text.find(term, at + 1)) {
        const size_t end = at + term.size();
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
