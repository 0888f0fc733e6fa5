/*
 * Computes line ends from text and measured widths alone: WrappedLineEnd counts what fits, looks
 * for a forced break in it, then steps back to a place MayEndLineAfter accepts.
 */
#include "foundation/styled_text/line_breaks.h"

#include <algorithm>

namespace qx {

bool MayEndLineAfter(std::u32string_view text, std::size_t i)
{
    if (i >= text.size())
        return false;
    const char32_t c = text[i];
    if (c == U' ' || c == U'\t')
        return true;
    if (c != U'/')
        return false;
    const bool slashBefore = i == 0 || text[i - 1] == U'/';
    const bool slashAfter = i + 1 == text.size() || text[i + 1] == U'/';
    return !(slashBefore && slashAfter);
}

std::size_t WrappedLineEnd(std::u32string_view text, std::size_t start,
                           const std::vector<int>& extents, int available)
{
    if (start >= text.size())
        return text.size() ? text.size() - 1 : 0;
    const std::size_t count = std::min(extents.size(), text.size() - start);
    std::size_t fits = 1; // characters that fit; never none
    while (fits < count && extents[fits] <= available)
        ++fits;
    const std::size_t last = start + fits - 1;
    for (std::size_t i = start; i <= last; ++i)
        if (text[i] == kControlLineBreak)
            return i;
    if (last + 1 >= text.size())
        return last;
    // The test comes before the decrement, so i reaches start without wrapping below 0. For "ab
    // cd" at 10 pixels a character and 40 available, 4 characters fit and the line ends at index
    // 2, the blank.
    for (std::size_t i = last + 1; i-- > start;)
        if (MayEndLineAfter(text, i))
            return i;
    return last;
}

} // namespace qx
