// Scanners that find words, trimmed text and list items in 8-bit text, and a few small
// string helpers used by the indexes, the formatter, the search and the import code.
//
// A word is a run of letters and digits as `IsLetterOrDigitChar` (char_tables.h) accepts
// them, so the scanners never depend on the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// A half-open range of offsets into a text: [begin, end).
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t Length() const { return end - begin; }
    bool operator==(const TextSpan&) const = default;
};

// From offset `start` on, within the first `length` characters of `text`, finds the first
// run of letters and digits: `first` is the offset of its first character and `last` that
// of its last (inclusive). Both are -1 when there is none.
void FindNextWordSpan(const char* text, int length, int start, int& first, int& last);

// The text without leading and trailing white space (blank, tab, line feed, vertical tab,
// form feed, carriage return); white space only gives the empty span at the end.
TextSpan TrimmedSpan(std::string_view text);

// The first run of letters and digits; the empty span at the end when there is none.
TextSpan FirstWordSpan(std::string_view text);

// The first item of a list: leading carriage returns, line feeds, blanks, "/" and ";" are
// skipped; the item ends before a carriage return, a line feed, a ";" or a "//" (a single
// "/" belongs to the item).
TextSpan FirstTokenSpan(std::string_view text);

// Replaces the first occurrence of `searched`, searching from the start, and repeats until
// none is left, so an occurrence formed across the edge of a replacement is replaced too.
// An empty `searched` changes nothing; a `replacement` that holds `searched` (where the
// repetition would never end) is applied in a single left-to-right pass instead.
void ReplaceAllInString(std::string& text, std::string_view searched, std::string_view replacement);

// Writes `value` as 8 upper-case hexadecimal digits and a terminator (9 bytes).
void FormatHexDword(char* buffer, unsigned long value);
std::string FormatHexDword(unsigned long value);

// Index of the first element equal to the first `length` characters of `text`, compared
// without case (Windows-1252 upper case); -1 when none.
int FindInStringArrayNoCase(const char* text, std::size_t length,
                            const std::vector<std::string>& array);

// Equality of two texts without case (Windows-1252 upper case).
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace qx
