/*
 * Finds words, trimmed text and list items by moving byte offsets over the caller's text, so the
 * scanners copy nothing and a span has meaning only for the text it was computed from. Word
 * characters and upper case come from the char_tables.h functions, while white space is a fixed
 * set of six characters. The functions share no state and can be called in any order.
 */
#include "foundation/text/text_spans.h"

#include <cstdio>

#include "foundation/text/char_tables.h"

namespace qx {
namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void FindNextWordSpan(const char* text, int length, int start, int& first, int& last)
{
    // Set before the scan, so the early return for a text without a word already reports -1 in
    // both.
    first = last = -1;
    int i = start < 0 ? 0 : start;
    while (i < length && !IsLetterOrDigitChar(text[i]))
        ++i;
    if (i >= length)
        return;
    first = i;
    // Looks one character ahead so that i stops on the word's last character: "ab, c" from offset
    // 0 gives first 0 and last 1.
    while (i + 1 < length && IsLetterOrDigitChar(text[i + 1]))
        ++i;
    last = i;
}

TextSpan TrimmedSpan(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    if (begin == end)
        return {end, end};
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return {begin, end};
}

TextSpan FirstWordSpan(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && !IsLetterOrDigitChar(text[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && IsLetterOrDigitChar(text[end]))
        ++end;
    return {begin, end};
}

TextSpan FirstTokenSpan(std::string_view text)
{
    std::size_t begin = 0;
    auto skipped = [](char c) {
        return c == '\r' || c == '\n' || c == ' ' || c == '/' || c == ';';
    };
    while (begin < text.size() && skipped(text[begin]))
        ++begin;
    std::size_t end = begin;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '\r' || c == '\n' || c == ';')
            break;
        // "a/b//c" gives [0, 3): the slash at 1 is followed by "b" and stays, the one at 3 starts
        // a pair. A slash that ends the text stays too.
        if (c == '/' && end + 1 < text.size() && text[end + 1] == '/')
            break;
    }
    return {begin, end};
}

void ReplaceAllInString(std::string& text, std::string_view searched, std::string_view replacement)
{
    if (searched.empty())
        return;
    // Replaced text is never scanned again here: "a" to "aa" turns "aba" into "aabaa".
    if (replacement.find(searched) != std::string_view::npos) {
        std::string out;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find(searched, from)) != std::string::npos;
             from = at + searched.size())
            out.append(text, from, at - from).append(replacement);
        out.append(text, from);
        text = std::move(out);
        return;
    }
    // Each pass starts over, as the edge of a replacement may complete a new occurrence;
    // an occurrence can only begin up to searched.size() - 1 bytes before the last one.
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(searched, from)) != std::string::npos;) {
        text.replace(at, searched.size(), replacement);
        // Removing "ab" from "aabb" finds it at 1, leaves "ab" and steps back to 0, where the new
        // occurrence is found. The test keeps the unsigned subtraction from wrapping near the
        // start.
        from = at >= searched.size() - 1 ? at - (searched.size() - 1) : 0;
    }
}

void FormatHexDword(char* buffer, unsigned long value)
{
    // The mask holds the output to eight digits where unsigned long has 64 bits; with more, the
    // 9-byte limit would cut off the low digits.
    std::snprintf(buffer, 9, "%08lX", value & 0xFFFFFFFFul);
}

std::string FormatHexDword(unsigned long value)
{
    char buffer[9];
    FormatHexDword(buffer, value);
    return buffer;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Case is mapped byte for byte, so texts of different lengths cannot be equal.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (CharToUpper(a[i]) != CharToUpper(b[i]))
            return false;
    return true;
}

int FindInStringArrayNoCase(const char* text, std::size_t length,
                            const std::vector<std::string>& array)
{
    const std::string_view wanted(text, length);
    for (std::size_t i = 0; i < array.size(); ++i)
        if (EqualNoCase(array[i], wanted))
            return static_cast<int>(i);
    return -1;
}

} // namespace qx
