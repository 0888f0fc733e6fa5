/*
 * Rewrites person names as "Last, Given" with spaced initials, replaces given names by a fuller
 * form, and puts all-capital titles in title case. A name is cut into views of its blank-separated
 * words; tests on those words decide which end holds the initials and whether the rest can be a
 * surname, and a name that fits no shape keeps its words. Letter tests and case changes work on
 * code points decoded with ICU, so a word that is not valid UTF-8 fails the tests and is copied
 * unchanged. Nothing is remembered between calls.
 */
#include "exchange/tagged/tagged_names.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <vector>

#include "exchange/tagged/tagged_values.h"

namespace qx {

namespace {

// Words that show a name is an organisation's, not a person's.
constexpr std::array<std::string_view, 9> kOrganisationWords = {"of", "for", "and", "the", "on",
                                                                "&",  "in",  "at",  "to"};
// Compared exactly, so "Jr" and "Jr." both stand here and "jr." is no suffix.
constexpr std::array<std::string_view, 9> kSuffixes = {"Jr",  "Jr.", "Sr",  "Sr.", "II",
                                                       "III", "IV",  "2nd", "3rd"};
// In small letters because the word is lowered before the look-up.
constexpr std::array<std::string_view, 16> kSmallWords = {"a",   "an",   "and",  "as",  "at", "by",
                                                          "for", "from", "in",   "of",  "on", "or",
                                                          "the", "to",   "with", "into"};
// Each holds a vowel, so the vowel test alone would turn "DNA" into "Dna"; a word without one,
// such as "BMC", needs no entry.
constexpr std::array<std::string_view, 18> kAcronyms = {
    "IEEE", "PLOS", "JAMA", "AIDS", "SIAM", "EMBO", "FEBS", "IUBMB", "ACS",
    "ACM",  "RNA",  "DNA",  "USA",  "PNAS", "AG",   "SA",   "UK",    "EU"};

// The words are views, so the text must stay alive while they are used. Runs of blanks give no
// empty words.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && IsTaggedBlank(text[start]))
            ++start;
        std::size_t end = start;
        while (end < text.size() && !IsTaggedBlank(text[end]))
            ++end;
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Joins the words from `from` up to but not including `to` with single blanks; an empty range
// gives an empty string.
std::string Join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (!text.empty())
            text += ' ';
        text += words[i];
    }
    return text;
}

// The code points of UTF-8 text; false when it is not UTF-8.
bool CodePoints(std::string_view text, std::vector<UChar32>& points)
{
    points.clear();
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        // U8_NEXT gives a negative value for bytes that are not UTF-8. `points` then holds just
        // what came before them, so callers must look at the result first.
        if (c < 0)
            return false;
        points.push_back(c);
    }
    return true;
}

std::string FromCodePoints(const std::vector<UChar32>& points)
{
    std::string text;
    for (const UChar32 c : points) {
        char buffer[U8_MAX_LENGTH];
        int32_t length = 0;
        // The unsafe form does not check the room: U8_MAX_LENGTH bytes hold any one code point.
        U8_APPEND_UNSAFE(buffer, length, c);
        text.append(buffer, static_cast<std::size_t>(length));
    }
    return text;
}

// "J", "JA", "JAK": one to three capitals.
bool IsBareInitials(std::string_view word)
{
    std::vector<UChar32> points;
    // The limit counts characters, not bytes: "ÉA" is two capitals though it takes three bytes.
    if (!CodePoints(word, points) || points.empty() || points.size() > 3)
        return false;
    return std::all_of(points.begin(), points.end(), [](UChar32 c) { return u_isupper(c); });
}

// "J.", "J.A.", "J.-P.": capitals each followed by a period, hyphens between.
bool IsDottedInitials(std::string_view word)
{
    std::vector<UChar32> points;
    if (!CodePoints(word, points) || points.size() < 2)
        return false;
    // Alternates between a capital and its period. "J.-P." ends expecting a letter again and
    // passes; "J.A" ends still waiting for a period and is refused.
    bool expectLetter = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (expectLetter) {
            if (!u_isupper(points[i]))
                return false;
            expectLetter = false;
        } else if (points[i] == '.') {
            expectLetter = true;
            if (i + 1 < points.size() && points[i + 1] == '-')
                ++i;
        } else {
            return false;
        }
    }
    return expectLetter;
}

bool IsInitials(std::string_view word)
{
    return IsBareInitials(word) || IsDottedInitials(word);
}

// "JA" -> "J. A.", "J.A." -> "J. A.", "A" -> "A."; other given names as they are.
std::string GivenNames(std::string_view given)
{
    std::string text;
    for (const std::string_view word : Words(given)) {
        if (!text.empty())
            text += ' ';
        std::vector<UChar32> points;
        if (IsBareInitials(word) && CodePoints(word, points)) {
            for (std::size_t i = 0; i < points.size(); ++i)
                text += (i ? " " : "") + FromCodePoints({points[i]}) + ".";
        } else if (IsDottedInitials(word) && word.find('-') == std::string_view::npos) {
            CodePoints(word, points);
            bool first = true;
            for (const UChar32 c : points)
                if (c != '.') {
                    text += (first ? "" : " ") + FromCodePoints({c}) + ".";
                    first = false;
                }
        } else {
            // "J.-P." comes here and is copied whole, since splitting it as above would lose the
            // hyphen.
            text += word;
        }
    }
    return text;
}

// Judges the first `count` words. "Institute of Physics UK" ends in what could be initials, but
// "of" among the words before them keeps it from becoming a person's name.
bool LooksLikeSurname(const std::vector<std::string_view>& words, std::size_t count)
{
    if (count == 0 || count > 4)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::find(kOrganisationWords.begin(), kOrganisationWords.end(), words[i]) !=
            kOrganisationWords.end())
            return false;
        // The size is in bytes: "J", "J." and "JA" rule a surname out, while "LEE" is longer and
        // may be one, so "LEE J" gives "LEE, J.".
        if (IsInitials(words[i]) && words[i].size() <= 2)
            return false;
    }
    return true;
}

std::string Lowered(std::string_view word)
{
    std::vector<UChar32> points;
    if (!CodePoints(word, points))
        return std::string(word);
    for (UChar32& c : points)
        c = u_tolower(c);
    return FromCodePoints(points);
}

// Raises the first letter and the first one after a hyphen or slash: "X-RAY" gives "X-Ray". Other
// signs leave `start` as it is, so "(LONDON)" gives "(London)" and "ALZHEIMER'S" gives
// "Alzheimer's".
std::string Capitalised(std::string_view word)
{
    std::vector<UChar32> points;
    if (!CodePoints(word, points))
        return std::string(word);
    bool start = true;
    for (UChar32& c : points) {
        if (u_isalpha(c)) {
            c = start ? u_toupper(c) : u_tolower(c);
            start = false;
        } else if (c == '-' || c == '/') {
            start = true;
        }
    }
    return FromCodePoints(points);
}

// Y counts as a vowel, or "MYTH" would stay in capitals as an abbreviation. A byte above 127
// counts too, as it may belong to an accented vowel.
bool HasVowel(std::string_view word)
{
    return word.find_first_of("AEIOUYaeiouy") != std::string_view::npos ||
           std::any_of(word.begin(), word.end(), [](char c) { return (c & 0x80) != 0; });
}

} // namespace

std::string NormalisePersonName(std::string_view name)
{
    name = TrimTaggedBlanks(name);
    // A leading "=" marks a corporate name, whose commas must not be read as parting surname from
    // given names.
    if (name.empty() || name.front() == '=')
        return std::string(name);
    const std::size_t comma = name.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view last = TrimTaggedBlanks(name.substr(0, comma));
        std::string_view given = TrimTaggedBlanks(name.substr(comma + 1));
        std::string suffix;
        if (const std::size_t second = given.find(','); second != std::string_view::npos) {
            const std::string_view tail = TrimTaggedBlanks(given.substr(second + 1));
            // After a second comma only a known suffix is understood: "Smith, John, Jr." goes on
            // with "John" and the suffix " =Jr.". With any other tail the given part stays as
            // written, its comma included.
            if (std::find(kSuffixes.begin(), kSuffixes.end(), tail) == kSuffixes.end())
                return std::string(last) + ", " + std::string(given);
            suffix = " =" + std::string(tail);
            given = TrimTaggedBlanks(given.substr(0, second));
        }
        // With one side empty there is nothing to part by a comma: "Smith," gives "Smith".
        if (last.empty() || given.empty())
            return std::string(last.empty() ? name : last) + suffix;
        return std::string(last) + ", " + GivenNames(given) + suffix;
    }
    const std::vector<std::string_view> words = Words(name);
    if (words.size() < 2)
        return std::string(name);
    // Surname first is tried before initials first. "van der Berg J" ends in initials after three
    // possible surname words and gives "van der Berg, J.". "J. A." fails here because "J." cannot
    // be a surname, and below because no word is left for one.
    if (IsInitials(words.back()) && LooksLikeSurname(words, words.size() - 1))
        return Join(words, 0, words.size() - 1) + ", " + GivenNames(words.back());
    // Leading initials must be dotted or a single capital, so "WHO Geneva" is not read as a person
    // with three initials.
    std::size_t initials = 0;
    while (initials < words.size() &&
           (IsDottedInitials(words[initials]) ||
            (IsBareInitials(words[initials]) && words[initials].size() == 1)))
        ++initials;
    if (initials > 0 &&
        LooksLikeSurname(std::vector<std::string_view>(words.begin() + initials, words.end()),
                         words.size() - initials))
        return Join(words, initials, words.size()) + ", " + GivenNames(Join(words, 0, initials));
    return std::string(name);
}

std::string WithFullerName(std::string_view name, std::string_view fuller)
{
    const std::size_t comma = name.find(',');
    fuller = TrimTaggedBlanks(fuller);
    // Punctuation after the closing bracket goes first; otherwise "(Vincent D.)," would not end in
    // ")" and would keep its brackets.
    while (!fuller.empty() &&
           (fuller.back() == ',' || fuller.back() == ';' || fuller.back() == ':'))
        fuller = TrimTaggedBlanks(fuller.substr(0, fuller.size() - 1));
    if (fuller.size() >= 2 && fuller.front() == '(' && fuller.back() == ')')
        fuller = TrimTaggedBlanks(fuller.substr(1, fuller.size() - 2));
    if (comma == std::string_view::npos || fuller.empty())
        return std::string(name);
    // "J. A", "J.A." and "Vincent" as the words the fuller form must begin with.
    std::string given(name.substr(comma + 1));
    std::replace(given.begin(), given.end(), '.', ' ');
    const std::vector<std::string_view> givenWords = Words(given);
    const std::vector<std::string_view> fullerWords = Words(fuller);
    if (givenWords.empty() || givenWords.size() > fullerWords.size())
        return std::string(name);
    // Each given word must begin the fuller word in the same place, letter case included: "J"
    // begins "John", "A" begins "Adam". In "Smith, John =Jr." the suffix becomes the word "=Jr",
    // which "Adam" does not begin with, so the name keeps its suffix.
    for (std::size_t i = 0; i < givenWords.size(); ++i)
        if (!fullerWords[i].starts_with(givenWords[i]))
            return std::string(name);
    return std::string(TrimTaggedBlanks(name.substr(0, comma))) + ", " + std::string(fuller);
}

std::string TitleCaseCapitals(std::string_view text)
{
    std::vector<UChar32> points;
    if (!CodePoints(text, points))
        return std::string(text);
    int capitals = 0;
    for (const UChar32 c : points) {
        if (u_islower(c))
            return std::string(text);
        capitals += u_isupper(c) ? 1 : 0;
    }
    // One capital, as in "B 12", is too little to show that a title was set in capitals.
    if (capitals < 2)
        return std::string(text);
    std::string result;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsTaggedBlank(text[end]))
            ++end;
        const std::string_view word = text.substr(start, end - start);
        // The look-ups use the word without its closing ASCII punctuation, so "USA," is found as
        // "USA"; the output is made from `word`, which still has the comma.
        std::string_view bare = word;
        while (!bare.empty() && !std::isalnum(static_cast<unsigned char>(bare.back())) &&
               !(bare.back() & 0x80))
            bare.remove_suffix(1);
        const std::string lower = Lowered(bare);
        if (!word.empty()) {
            // The vowel test also copies numbers such as "2000" as they are.
            if (std::find(kAcronyms.begin(), kAcronyms.end(), bare) != kAcronyms.end() ||
                (bare.size() >= 2 && !HasVowel(bare)))
                result += word;
            else if (!first &&
                     std::find(kSmallWords.begin(), kSmallWords.end(), lower) != kSmallWords.end())
                result += Lowered(word);
            else
                result += Capitalised(word);
            first = false;
        }
        // Blanks are copied one for one. Leading blanks make an empty word, which leaves `first`
        // set for the real first word.
        while (end < text.size() && IsTaggedBlank(text[end]))
            result += text[end++];
        start = end;
    }
    return result;
}

} // namespace qx
