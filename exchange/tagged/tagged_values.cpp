/*
 * Turns the raw text of tagged values into what a database field should hold: cataloguing marks
 * removed, DOIs made into links, MARC subfields picked and joined, and text converted to its
 * stored form with counts of the characters changed. The functions keep no state between calls,
 * and several build on TrimTaggedBlanks, whose result is a view into its argument and lives no
 * longer than that text. Scanning goes byte by byte, which suits UTF-8 because ASCII bytes never
 * occur inside a longer character.
 */
#include "exchange/tagged/tagged_values.h"

#include <array>
#include <cctype>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// The mnemonic form writes the characters that mark its own syntax as names in braces.
std::string UnescapeMnemonics(std::string_view text)
{
    static const std::pair<std::string_view, char> kNames[] = {
        {"{dollar}", '$'}, {"{lcub}", '{'}, {"{rcub}", '}'}, {"{bsol}", '\\'}};
    std::string result;
    // One pass, and what it writes is not read again: "{lcub}dollar}" becomes "{dollar}" and stays
    // so. A name not in the table is copied with its braces.
    for (std::size_t i = 0; i < text.size();) {
        bool named = false;
        if (text[i] == '{')
            for (const auto& [name, c] : kNames)
                if (text.substr(i).starts_with(name)) {
                    result += c;
                    i += name.size();
                    named = true;
                    break;
                }
        if (!named)
            result += text[i++];
    }
    return result;
}

} // namespace

std::string_view TrimTaggedBlanks(std::string_view text)
{
    while (!text.empty() && IsTaggedBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTaggedBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string DoiAddress(std::string_view text)
{
    const std::size_t start = text.find("10.");
    if (start == std::string_view::npos)
        return {};
    std::string_view doi = text.substr(start);
    doi = doi.substr(0, doi.find_first_of(" \t"));
    // "10." alone, or a number such as "10.5" in other text, is no DOI.
    if (doi.find('/') == std::string_view::npos)
        return {};
    return "https://doi.org/" + std::string(doi);
}

std::string DoiLinkAddress(std::string_view text)
{
    const std::string_view trimmed = TrimTaggedBlanks(text);
    std::string_view rest = trimmed;
    for (const std::string_view scheme : {"https://", "http://"})
        if (rest.starts_with(scheme)) {
            rest.remove_prefix(scheme.size());
            break;
        }
    // The same length means that no scheme was removed, so the value is not a link.
    if (rest.size() == trimmed.size())
        return std::string(text);
    bool host = false;
    for (const std::string_view name : {"dx.doi.org/", "www.doi.org/", "doi.org/"})
        if (rest.starts_with(name)) {
            rest.remove_prefix(name.size());
            host = true;
            break;
        }
    if (!host || !rest.starts_with("10.") || rest.find('/') == std::string_view::npos ||
        rest.find_first_of(" \t") != std::string_view::npos)
        return std::string(text);
    return "https://doi.org/" + std::string(rest);
}

std::string WithoutCataloguingMarks(std::string_view text)
{
    // Brackets around what a value begins with go; later ones ("2545 [2002]") become
    // parentheses, so that the two parts stay apart.
    std::string kept;
    // These remember what became of the open bracket, so that its partner is treated alike:
    // `leading` means it was dropped, `inner` that it became "(". A "]" with neither set has no
    // partner and is kept.
    bool leading = false;
    bool inner = false;
    for (const char c : text) {
        if (c == '<' || c == '>')
            continue;
        if (c == '[') {
            const bool first = TrimTaggedBlanks(kept).empty();
            leading = leading || first;
            inner = inner || !first;
            if (!first)
                kept += '(';
        } else if (c == ']') {
            if (inner)
                kept += ')';
            else if (!leading)
                kept += c;
            inner = leading = false;
        } else {
            kept += c;
        }
    }
    const auto isDigit = [&](std::size_t i) {
        return i < kept.size() && kept[i] >= '0' && kept[i] <= '9';
    };
    // Exactly four digits: "c19985" keeps its "c". isDigit answers false past the end, so looking
    // ahead needs no other check.
    const auto yearAt = [&](std::size_t i) {
        return isDigit(i) && isDigit(i + 1) && isDigit(i + 2) && isDigit(i + 3) && !isDigit(i + 4);
    };
    std::string result;
    for (std::size_t i = 0; i < kept.size();) {
        // Only a mark at the start of a word goes: "1997-c1998" becomes "1997-1998", while
        // "Mac1998" stays whole.
        const bool wordStart =
            i == 0 || IsTaggedBlank(kept[i - 1]) || kept[i - 1] == '-' || kept[i - 1] == '(';
        if (wordStart && (kept[i] == 'c' || kept[i] == 'p') && yearAt(i + 1)) {
            ++i;
            continue;
        }
        if (wordStart && kept.compare(i, 2, "\xC2\xA9") == 0 && yearAt(i + 2)) {
            i += 2;
            continue;
        }
        if (IsTaggedBlank(kept[i])) {
            if (!result.empty() && result.back() != ' ')
                result += ' ';
            ++i;
            continue;
        }
        result += kept[i++];
    }
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    // Sine nomine, sine loco, no date: nothing is known.
    std::string word;
    // Compares without brackets, blanks, separators and case: "[S.l. : s.n.]" is reduced to
    // "s.l.s.n." and, once the last point is gone, matches "s.l.s.n".
    for (const char c : result)
        if (c != '[' && c != ']' && c != '(' && c != ')' && c != ' ' && c != ',' && c != ':' &&
            c != ';')
            word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    while (!word.empty() && word.back() == '.')
        word.pop_back();
    for (const std::string_view unknown :
         {"s.n", "s.l", "s.a", "n.d", "n.p", "s.l.:s.n", "s.l.s.n"})
        if (word == unknown)
            return {};
    return result;
}

// "New York : Wiley" becomes "New York: Wiley". The mark needs a blank on both sides, so "a :b" is
// unchanged, and so is a mark at the very start.
std::string WithIsbdSpacingAsText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // " : " and " ; " lose the blank before the mark.
        if (c == ' ' && i + 2 < text.size() && (text[i + 1] == ':' || text[i + 1] == ';') &&
            text[i + 2] == ' ' && i > 0)
            continue;
        result += c;
    }
    return result;
}

bool IsRomanisationPlaceholder(std::string_view text)
{
    bool mark = false;
    for (const char c : text) {
        if (c == '?')
            mark = true;
        else if (!IsTaggedBlank(c) &&
                 std::string_view(":;/=,.[]()").find(c) == std::string_view::npos)
            return false;
    }
    return mark;
}

// A cheap count of bytes settles most calls before the text is normalised and looked up character
// by character. "Müller" has 5 ASCII letters and 1 other character, so it leaves at the first
// test.
bool MostlyUnstorable(std::string_view utf8)
{
    // Most text is mostly ASCII letters: it cannot be mostly "?" however its other characters
    // are stored.
    std::size_t asciiAlnum = 0;
    std::size_t others = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            asciiAlnum += std::isalnum(byte) ? 1 : 0;
        else if ((byte & 0xC0) != 0x80)
            ++others;
    }
    if (others * 2 <= asciiAlnum + others || !IsValidUtf8(utf8))
        return false;
    int counted = 0;
    int unstorable = 0;
    for (const char32_t c : Utf8ToUnicode(NormalizeNfc(utf8))) {
        const auto point = static_cast<UChar32>(c);
        // Punctuation and signs have no say; letters, digits and combining marks do.
        if (!u_isalnum(point) && (U_GET_GC_MASK(point) & U_GC_M_MASK) == 0)
            continue;
        ++counted;
        if (c >= 0x80 && CountUnstorableCharacters(std::u32string_view(&c, 1)) > 0)
            ++unstorable;
    }
    // Strictly more than half: 3 of 6 is false, 4 of 6 is true, and a text with nothing counted is
    // false.
    return unstorable * 2 > counted;
}

std::string ComparisonKey(std::string_view text)
{
    // For ASCII this gives the same key as full folding would, so the two paths can be compared
    // with each other. Bytes that are not valid UTF-8 are kept, apart from A to Z.
    if (IsAscii(text) || !IsValidUtf8(text)) {
        std::string key(text);
        for (char& c : key)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return key;
    }
    // Full folding: "Straße" and "STRASSE" compare equal.
    std::string key;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .foldCase()
        .toUTF8String(key);
    return key;
}

// Joins the subfields whose code is in `codes` (all codes when it is empty): "$a Title $b rest $c
// Author" with "ab" and a blank as `join` gives "Title rest". A value without subfields comes back
// whole and trimmed, with neither `codes` nor `keep` applied.
std::string MarcSubfields(std::string_view value, std::string_view codes, std::string_view join,
                          bool anywhere, const std::function<bool(std::string_view)>& keep,
                          int* refused)
{
    // Unless `anywhere` is set, a "$" counts only at the start or after a blank, so the one in
    // "US$5" remains text.
    auto startsSubfield = [&](std::size_t i) {
        return value[i] == '$' && i + 1 < value.size() && !IsTaggedBlank(value[i + 1]) &&
               (anywhere || i == 0 || IsTaggedBlank(value[i - 1]));
    };
    std::size_t i = 0;
    // Text before the first subfield, such as the "10 " of "10 $a Title", is left out of the
    // result.
    while (i < value.size() && !startsSubfield(i))
        ++i;
    if (i >= value.size())
        return std::string(TrimTaggedBlanks(value));
    std::string result;
    while (i < value.size()) {
        const char code = value[i + 1];
        std::size_t end = i + 2;
        while (end < value.size() && !startsSubfield(end))
            ++end;
        const std::string_view text = TrimTaggedBlanks(value.substr(i + 2, end - i - 2));
        i = end;
        if (text.empty() || (!codes.empty() && codes.find(code) == std::string_view::npos))
            continue;
        // Only subfields that `keep` turns down are counted, not empty ones or other codes. The
        // count is added to, so the caller sets it to 0 and may sum it over several values.
        if (keep && !keep(text)) {
            if (refused)
                ++*refused;
            continue;
        }
        if (!result.empty())
            result += join;
        // Names are undone only after the split, so a "{dollar}" in the text is not taken for the
        // start of a subfield; `keep` has seen the text with its names still in place.
        result += anywhere ? UnescapeMnemonics(text) : std::string(text);
    }
    return result;
}

CStyledString ImportedText(std::string_view bytes, TaggedCharset charset, int* replaced,
                           int* approximated)
{
    // Cleared before the early return below, so a caller reads 0 and not an old count when the
    // bytes are taken over without conversion.
    if (replaced)
        *replaced = 0;
    if (approximated)
        *approximated = 0;
    if (charset == TaggedCharset::kWindows1252 || IsAscii(bytes) || !IsValidUtf8(bytes))
        return CStyledString(std::string(bytes));
    int nearest = 0;
    CStyledString text = Utf8ToStyled(bytes, replaced, &nearest);
    if (approximated)
        *approximated = nearest;
    return text;
}

} // namespace qx
