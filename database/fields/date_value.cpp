// Date parsing: a lexical pass over the upper-cased text. The text is cut into word and
// separator tokens, every word gets a class saying what it may be, a range separator is chosen
// when the separators allow one, ambiguous classes are settled, and the parts are filled from
// the first token of each class.
#include "database/fields/date_value.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qx {
namespace {

// Token classes. Bit 7 marks a separator (bit 4 with it: a range separator); bit 6 marks a
// word, whose low bits say what it may be.
enum : uint8_t {
    // The low bits combine: a word that could be several things carries several of them, and
    // ResolveTokenClasses removes bits until one is left. For example 0x45 is kWord with the year
    // and day bits.
    kMayYear = 0x01,
    kMayMonth = 0x02,
    kMayDay = 0x04,
    kMayEra = 0x08, // an era word, or a year that carries an era or letter suffix
    // On its own, a word with no date meaning; it is skipped when the parts are filled.
    kWord = 0x40,
    kClassYear = 0x41,         // "A"
    kClassMonth = 0x42,        // "B"
    kClassDay = 0x44,          // "D"
    kClassYearOrDay = 0x45,    // "E": two digits, 13 to 31
    kClassMonthOrDay = 0x46,   // "F": one digit
    kClassAnyNumber = 0x47,    // "G": two digits, at most 12
    kClassEra = 0x48,          // "H"
    kClassSuffixedYear = 0x49, // "I"
    // Carries none of the year, month, day or era bits, so the settling steps leave it alone and
    // FillPart looks for it first.
    kClassSixDigits = 0x60,    // YYMMDD
    kSeparator = 0x80,
    kRangeSeparator = 0x90,
};

constexpr size_t kMaxParsedChars = 255;
// The cap does not change any answer: FindRangeSeparator only acts on 1, 2, 3 or 5 candidates.
constexpr int kMaxRangeCandidates = 10;

// The order is part of the stored value: Parse subtracts the index from kYearInPress, so
// "Unpublished" gets kYearInPress - 3. Moving an entry changes its year code.
constexpr std::array<std::string_view, 4> kStatusWords = {"In Press", "Forthcoming", "Submitted",
                                                          "Unpublished"};
// Position plus one is the month code: 1 to 12 for months, 13 to 17 for seasons. The first three
// letters of each name are unique, so matching by prefix finds one name at most.
constexpr std::array<std::string_view, 17> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",    "APRIL",  "MAY",    "JUNE", "JULY",   "AUGUST", "SEPTEMBER",
    "OCTOBER", "NOVEMBER", "DECEMBER", "SPRING", "SUMMER", "FALL", "WINTER", "AUTUMN"};
constexpr std::array<std::string_view, 12> kRomanMonths = {"I",   "II",   "III", "IV", "V",  "VI",
                                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};
constexpr std::array<std::string_view, 4> kOrdinalSuffixes = {"ST", "ND", "RD", "TH"};
// Indexed by season code - kSeasonSpring.
constexpr std::array<uint8_t, 5> kSeasonStartMonth = {3, 6, 9, 12, 9};
// Winter ends in month 3, which lies in the following year. Parse recognises that 3 and raises the
// end year.
constexpr std::array<uint8_t, 5> kSeasonEndMonth = {6, 9, 12, 3, 12};
constexpr std::array<uint8_t, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// "?" is left out on purpose of the rules below: it stands for an unknown digit and must stay
// inside its word.
constexpr std::string_view kSeparatorChars = "-., /_'`";

// The class starts as kWord or kSeparator from Tokenize, is refined by ClassifyTokens and narrowed
// by the settling steps. The text stays as cut, in capitals.
struct Token {
    std::string text;
    uint8_t cls = 0;
};
using Tokens = std::vector<Token>;

bool IsSeparatorChar(char c)
{
    return kSeparatorChars.find(c) != std::string_view::npos;
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsDigitOrQuery(char c)
{
    return IsDigit(c) || c == '?';
}
bool IsUpperAsciiLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Only ASCII letters take part in any date rule, so ASCII upper-casing gives the same classes
// as the code page's full table would.
char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
            return false;
    return true;
}

bool EndsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The decimal value of the leading digits; wraps like the stored members, never overflows.
uint32_t LeadingNumber(std::string_view s)
{
    uint32_t value = 0;
    for (char c : s) {
        if (!IsDigit(c))
            break;
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return value;
}

// A non-empty text of characters that all pass `test`.
bool IsAllOf(std::string_view s, bool (*test)(char))
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!test(c))
            return false;
    return true;
}
bool IsAllDigitsOrQuery(std::string_view s)
{
    return IsAllOf(s, IsDigitOrQuery);
}
bool IsAllDigits(std::string_view s)
{
    return IsAllOf(s, IsDigit);
}

// Number of leading digits or "?" followed only by letters A-Z (at least one of each);
// 0 when the word has another form.
size_t NumberThenLettersSplit(std::string_view s)
{
    size_t digits = 0;
    while (digits < s.size() && IsDigitOrQuery(s[digits]))
        ++digits;
    // Both parts are needed: "1998AD" answers 4, while "1998" and "AD" answer 0. A digit after the
    // letters, as in "12B3", also gives 0.
    if (digits == 0 || digits == s.size())
        return 0;
    for (size_t i = digits; i < s.size(); ++i)
        if (!IsUpperAsciiLetter(s[i]))
            return 0;
    return digits;
}

// "21ST": one or two digits that read as at most 31, then an ordinal suffix.
bool IsOrdinalDay(std::string_view s)
{
    // One or two digits plus a two-letter suffix, so only three or four characters can qualify.
    // This also keeps the substr below in range.
    if (s.size() != 3 && s.size() != 4)
        return false;
    const std::string_view suffix = s.substr(s.size() - 2);
    bool isSuffix = false;
    for (auto ordinal : kOrdinalSuffixes)
        isSuffix = isSuffix || suffix == ordinal;
    const std::string_view number = s.substr(0, s.size() - 2);
    return isSuffix && IsAllDigits(number) && LeadingNumber(number) <= 31;
}

// Digits or "?" followed by exactly one letter, or by "AD" or "BC".
bool IsYearWithSuffix(std::string_view s)
{
    const size_t digits = NumberThenLettersSplit(s);
    if (digits == 0)
        return false;
    const std::string_view letters = s.substr(digits);
    return letters.size() == 1 || letters == "AD" || letters == "BC";
}

uint8_t SuffixedYearClass(std::string_view word)
{
    // Both results count as a year. "1998A" becomes kClassSuffixedYear, so FillPart also considers
    // it as the era token; "1998C" stays kClassYear and its letter is still read by
    // ParseYearToken.
    const bool eraOrLetter =
        EndsWith(word, "A") || EndsWith(word, "B") || EndsWith(word, "AD") || EndsWith(word, "BC");
    return eraOrLetter ? kClassSuffixedYear : kClassYear;
}

// Code 1-17 of the first month or season name that the word (at least 3 characters)
// begins; 0 when none.
uint8_t MonthNameIndex(std::string_view word)
{
    // Shorter words would be ambiguous ("MA") or would take "A" away from the era rule. "SEPT"
    // gives 9 and "AUT" gives 17.
    if (word.size() < 3)
        return 0;
    for (size_t i = 0; i < kMonthNames.size(); ++i)
        if (kMonthNames[i].substr(0, word.size()) == word && word.size() <= kMonthNames[i].size())
            return static_cast<uint8_t>(i + 1);
    return 0;
}

uint8_t RomanMonthIndex(std::string_view word)
{
    if (word.size() > 4)
        return 0;
    for (size_t i = 0; i < kRomanMonths.size(); ++i)
        if (kRomanMonths[i] == word)
            return static_cast<uint8_t>(i + 1);
    return 0;
}

bool IsWordToken(const Token& t)
{
    return (t.cls & kSeparator) == 0;
}
bool IsYearClass(uint8_t c)
{
    return c == kClassYear || c == kClassSuffixedYear;
}
bool IsDefinite(uint8_t c)
{
    // The era bit is masked out so that a suffixed year counts as settled. A bare era word and a
    // six-digit date do not.
    return (c & ~kMayEra) == kClassYear || c == kClassMonth || c == kClassDay;
}

// Cuts the text into strictly alternating tokens that begin with a word, so words have even
// indexes and separators odd ones. "12 MAY 1998" gives five tokens. Later steps rely on this when
// they step by two from word to word.
Tokens Tokenize(std::string_view text)
{
    std::string upper(text.substr(0, kMaxParsedChars));
    for (char& c : upper)
        c = ToUpperAscii(c);
    Tokens tokens;
    if (upper.empty())
        return tokens;
    // A text that begins with a separator is kept whole as one word. It matches no date form, so
    // no part is filled from it.
    if (IsSeparatorChar(upper[0])) {
        tokens.push_back({upper, kWord});
        return tokens;
    }
    size_t pos = 0;
    while (pos < upper.size()) {
        const size_t wordStart = pos;
        while (pos < upper.size() && !IsSeparatorChar(upper[pos]))
            ++pos;
        tokens.push_back({upper.substr(wordStart, pos - wordStart), kWord});
        // A text ending in a separator leaves this loop with that separator as the last token,
        // which is how Parse sees an open range.
        if (pos == upper.size())
            break;
        const size_t sepStart = pos;
        while (pos < upper.size() && IsSeparatorChar(upper[pos]))
            ++pos;
        tokens.push_back({upper.substr(sepStart, pos - sepStart), kSeparator});
    }
    return tokens;
}

// Looks at the word alone, except for "D" and "C", which need the class of the word before them.
// Tokens must therefore be classified from left to right.
uint8_t ClassifyWord(const Tokens& tokens, size_t index)
{
    const std::string_view w = tokens[index].text;
    if (MonthNameIndex(w) != 0)
        return kClassMonth;
    for (auto roman : kRomanMonths)
        if (w == roman)
            return kClassMonth;
    if (w == "A" || w == "B")
        return kClassEra;
    if ((w == "D" || w == "C") && index > 0) {
        // The second letter of "A.D." or "B.C." written with periods.
        const uint8_t twoBefore = index >= 2 ? tokens[index - 2].cls : 0;
        // In "50 B.C." the token two before "C" is "B", already marked as an era word, and "C"
        // takes the same class. Without such a word before it, the letter means nothing.
        return (twoBefore & kMayEra) ? twoBefore : static_cast<uint8_t>(kWord);
    }
    if (w == "AD" || w == "BC")
        return kClassEra;
    if (NumberThenLettersSplit(w) != 0) {
        // "21ST" is a day. "32ND" fails the limit of 31, is no suffixed year either and ends as a
        // plain word.
        if (IsOrdinalDay(w))
            return kClassDay;
        if (IsYearWithSuffix(w))
            return SuffixedYearClass(w);
        return kWord;
    }
    // Approximate years written in one word, "C1998" or "CIRCA1998". In "CIRCA 1998" the first
    // word is plain and the year stands as its own token.
    if (!w.empty() && w[0] == 'C') {
        std::string_view rest = w.substr(1);
        if (w.size() > 5 && w.substr(0, 5) == "CIRCA")
            rest = w.substr(5);
        if (rest.size() >= 1 && rest.size() <= 5 &&
            (IsAllDigitsOrQuery(rest) || IsYearWithSuffix(rest)))
            return SuffixedYearClass(w);
        return kWord;
    }
    if (IsAllDigitsOrQuery(w)) {
        // "980512" passes with 05 and 12. "199805" does not, since 98 is no month, and falls
        // through to the year rule.
        if (w.size() == 6 && LeadingNumber(w.substr(2, 2)) <= 12 &&
            LeadingNumber(w.substr(4, 2)) <= 31)
            return kClassSixDigits;
        if (w.size() >= 3 && w.size() <= 6)
            return kClassYear;
        // With two digits the value narrows the choice: "98" can only be a year, "25" a year or a
        // day, "11" also a month.
        if (w.size() == 2) {
            const uint32_t value = LeadingNumber(w);
            if (value > 31)
                return kClassYear;
            return value <= 12 ? kClassAnyNumber : kClassYearOrDay;
        }
        // One digit is never taken for a year.
        if (w.size() == 1)
            return kClassMonthOrDay;
    }
    return kWord;
}

// ".-", " - ", " / ": a first "." or blank, any blanks, one "-" or "/", then only blanks.
bool IsRangeSeparatorText(std::string_view s)
{
    if (s == "-" || s == "/")
        return true;
    if (s.empty() || (s[0] != '.' && s[0] != ' '))
        return false;
    size_t i = 1;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i == s.size() || (s[i] != '-' && s[i] != '/'))
        return false;
    for (++i; i < s.size(); ++i)
        if (s[i] != ' ')
            return false;
    return true;
}

void ClassifyTokens(Tokens& tokens)
{
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (IsWordToken(t))
            t.cls = ClassifyWord(tokens, i);
        else if (IsRangeSeparatorText(t.text))
            t.cls = kRangeSeparator;
    }
}

constexpr int kNone = -1;

// Answers the index of the separator between two dates, or kNone when the text reads as one date.
// The hard part is "-" and "/", which also join the parts of a single date, so the choice rests on
// how many separators there are and which of them differ.
int FindRangeSeparator(const Tokens& tokens)
{
    int words = 0;
    bool allYears = true;
    for (const Token& t : tokens) {
        if (IsWordToken(t)) {
            ++words;
            allYears = allYears && IsYearClass(t.cls);
        }
    }
    // "1998-1999" may be a range because both words are years. "5-1998" has two words that are not
    // both years and reads as month and year.
    if (!allYears && words <= 2)
        return kNone;

    std::vector<int> candidates;
    int separators = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (IsWordToken(tokens[i]))
            continue;
        ++separators;
        // A candidate needs a word on each side. Parse depends on this when it reads the tokens at
        // r - 1 and r + 1. A trailing separator is left to the open-range case.
        if (tokens[i].cls != kRangeSeparator || i == 0 || i + 1 == tokens.size())
            continue;
        if ((tokens[i - 1].cls & kMayEra) || (tokens[i + 1].cls & kMayEra))
            continue;
        if (static_cast<int>(candidates.size()) < kMaxRangeCandidates)
            candidates.push_back(static_cast<int>(i));
    }
    const int count = static_cast<int>(candidates.size());
    // True when every separator in the text could be the range mark; only then is their pattern
    // compared. A single candidate wins even among other separators, as the "-" in "12-15 May
    // 1998".
    const bool everySeparator = count == separators;
    auto text = [&](int k) -> const std::string& { return tokens[candidates[k]].text; };
    if (count == 1)
        return candidates[0];
    // "5/6-1998" has two different marks, so the first is the range: months 5 to 6. "5-6-1998" has
    // equal marks and is one date.
    if (count == 2 && everySeparator)
        return text(0) != text(1) ? candidates[0] : kNone;
    // With four words the odd mark out is the range. In "5/1997-6/1998" the outer two are equal,
    // so the middle one is chosen.
    if (count == 3 && everySeparator) {
        if (text(0) != text(1) && text(1) == text(2))
            return candidates[0];
        if (text(0) != text(1) && text(2) == text(0))
            return candidates[1];
        if (text(0) == text(1) && text(1) != text(2))
            return candidates[2];
        // Reached when the marks are all equal or all different. The range then starts after the
        // first year: in "5/1997/6/1998" that is the mark behind 1997.
        for (int c : candidates)
            if (IsYearClass(tokens[c - 1].cls))
                return c;
        return kNone;
    }
    // Six words, three to a date, as in "1-5-1998-3-6-1998": the middle mark divides them.
    if (count == 5 && everySeparator)
        return candidates[2];
    return kNone;
}

// Settles ambiguous classes over tokens [from, to): definite words take their bits away from
// the others, then the rest are read as year, month, day from the left.
void ResolveTokenClasses(Tokens& tokens, int from, int to, int exempt)
{
    for (int i = from; i < to; ++i) {
        const uint8_t c = tokens[i].cls;
        if (!IsWordToken(tokens[i]) || !IsDefinite(c))
            continue;
        for (int j = from; j < to; ++j) {
            uint8_t& other = tokens[j].cls;
            // The exclusive-or removes the bits the settled word claims. In "31 May 98" the year
            // 0x41 turns 31 from 0x45 into 0x44, a day. The test for a shared bit matters, because
            // without one the exclusive-or would add bits.
            if (IsWordToken(tokens[j]) && (other & c & ~kWord) != 0 && other != c)
                other = static_cast<uint8_t>((other ^ c) | kWord);
        }
    }
    // Taken after the first pass, since removing bits can itself have settled a word.
    bool haveYear = false;
    bool haveMonth = false;
    for (int i = from; i < to; ++i) {
        if (IsWordToken(tokens[i])) {
            haveYear = haveYear || IsYearClass(tokens[i].cls);
            haveMonth = haveMonth || tokens[i].cls == kClassMonth;
        }
    }
    for (int i = from; i < to; ++i) {
        uint8_t& c = tokens[i].cls;
        // The exempt word sits beside the range separator. It stays ambiguous here so that
        // SettleAcross can decide it from the word on the other side.
        if (!IsWordToken(tokens[i]) || IsDefinite(c) || i == exempt)
            continue;
        // Year is tried before month and day, but only for words that can be one. In "5/6/07"
        // neither 5 nor 6 has the year bit, so they become month and day and 07 the year.
        // "10/11/12" reads as year, month, day.
        if (!haveYear && (c & kMayYear)) {
            c = c & (kMayYear | kMayEra | kWord);
            haveYear = true;
        } else if (!haveMonth && (c & kMayMonth)) {
            c = kClassMonth;
            haveMonth = true;
        } else if (c & kMayDay) {
            c = kClassDay;
        }
    }
}

// A definite neighbour of the range separator settles the other one.
void SettleAcross(uint8_t definite, uint8_t& other)
{
    // Sharing a bit means both words are of the same sort. In "12-15 May 1998" the 15 is already a
    // day, so 12 (0x47) becomes a day too. Without a shared bit, month is preferred to day.
    if (definite & other & (kMayYear | kMayMonth | kMayDay))
        other = static_cast<uint8_t>((definite & ~kMayEra) | (other & kMayEra));
    else if (other & kMayMonth)
        other = kClassMonth;
    else if (other & kMayDay)
        other = kClassDay;
}

uint8_t EraOfToken(std::string_view t)
{
    // Either letter of a pair written with periods is enough, since each letter belongs to one
    // pair only.
    if (t.size() == 1) {
        if (t == "A" || t == "D")
            return kEraAD;
        if (t == "B" || t == "C")
            return kEraBC;
        return kEraNone;
    }
    if (EndsWith(t, "AD"))
        return kEraAD;
    if (EndsWith(t, "BC"))
        return kEraBC;
    return kEraNone;
}

// Expects part.era to be set already: the era decides both how "?" is counted and whether 1900 is
// added.
void ParseYearToken(std::string_view t, DatePart& part)
{
    std::string_view rest = t;
    // The long prefix has to be tested first, because "CIRCA" also begins with "C".
    if (t.size() > 5 && t.substr(0, 5) == "CIRCA")
        rest = t.substr(5);
    else if (!t.empty() && t[0] == 'C')
        rest = t.substr(1);

    uint32_t missing = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '?')
            continue;
        if (missing == 0) {
            const bool last = i + 1 == rest.size();
            missing = (!last || (part.era == kEraNone && t.size() <= 4)) ? 2 : 1;
        } else {
            ++missing;
        }
    }
    part.missingDigits = static_cast<uint8_t>(missing);
    if (!rest.empty() && IsUpperAsciiLetter(rest.back()))
        part.letter = static_cast<uint8_t>(rest.back() - 'A' + 1);

    uint32_t value = LeadingNumber(rest);
    if (missing == 2)
        value *= 10u;
    else if (missing == 3)
        value *= 100u;
    else if (missing == 4)
        value *= 1000u;
    // Short years without an era belong to the 1900s, so "98" becomes 1998. With an era they are
    // taken literally: "98 AD" stays 98.
    if (part.era == kEraNone && value < 100)
        value += 1900;
    part.year = static_cast<uint16_t>(value);
}

void ParseSixDigitDate(std::string_view t, DatePart& part)
{
    // "980512" gives year 1998, month 5, day 12. The century is fixed.
    part.year = static_cast<uint16_t>(1900 + LeadingNumber(t.substr(0, 2)));
    part.month = static_cast<uint8_t>(LeadingNumber(t.substr(2, 2)));
    part.day = static_cast<uint8_t>(LeadingNumber(t.substr(4, 2)));
}

uint8_t MonthOfToken(std::string_view t)
{
    // Digits first, then names, then Roman numerals. A word such as "?" matches none of them and
    // gives 0, an unknown month.
    if (IsAllDigits(t))
        return static_cast<uint8_t>(LeadingNumber(t));
    if (uint8_t code = MonthNameIndex(t))
        return code;
    return RomanMonthIndex(t);
}

int FindClass(const Tokens& tokens, int from, int to, uint8_t cls)
{
    // Compares the whole class, so a word that is still ambiguous is not found under one of its
    // possible meanings.
    for (int i = from; i < to; ++i)
        if (tokens[i].cls == cls)
            return i;
    return kNone;
}

enum class Side { kStart, kEnd };

// Fills `part` from the first token of each class in [from, to). Answers the six-digit token
// when one decided the whole part.
int FillPart(const Tokens& tokens, int from, int to, Side side, bool inRange, DatePart& part)
{
    // A six-digit date holds all three parts, so the other tokens on this side are ignored.
    const int six = FindClass(tokens, from, to, kClassSixDigits);
    if (six != kNone) {
        ParseSixDigitDate(tokens[six].text, part);
        return six;
    }
    int yearAt = kNone;
    for (int i = from; i < to && yearAt == kNone; ++i)
        if (IsWordToken(tokens[i]) && IsYearClass(tokens[i].cls))
            yearAt = i;
    if (yearAt != kNone) {
        int eraAt = kNone;
        for (int i = from; i < to && eraAt == kNone; ++i)
            if (tokens[i].cls == kClassEra || tokens[i].cls == kClassSuffixedYear)
                eraAt = i;
        // An era word after the end year ("1990 B.C.") belongs to the whole range's start.
        const bool eraPlaced =
            eraAt == yearAt || eraAt == yearAt - 2 || (side == Side::kStart && eraAt == yearAt + 2);
        // The era must be stored before ParseYearToken runs. Positions differ by two because a
        // separator lies between words: "AD 1998" has the era at yearAt - 2.
        if (eraAt != kNone && eraPlaced)
            part.era = EraOfToken(tokens[eraAt].text);
        ParseYearToken(tokens[yearAt].text, part);
    }
    const int monthAt = FindClass(tokens, from, to, kClassMonth);
    if (monthAt != kNone)
        part.month = MonthOfToken(tokens[monthAt].text);
    int dayAt = FindClass(tokens, from, to, kClassDay);
    // A word from 13 to 31 beside the separator may still be ambiguous. When the start has a month
    // but no year, it is read as the day, and Parse later takes the year from the end.
    if (dayAt == kNone && side == Side::kStart && inRange && monthAt != kNone && yearAt == kNone)
        dayAt = FindClass(tokens, from, to, kClassYearOrDay);
    if (dayAt != kNone)
        part.day = static_cast<uint8_t>(LeadingNumber(tokens[dayAt].text));
    return kNone;
}

bool IsSeason(uint8_t month)
{
    return month >= kSeasonSpring && month <= kSeasonAutumn;
}
uint8_t SeasonStart(uint8_t month)
{
    // Valid only for a month that passed IsSeason; any other value would index outside the table.
    return kSeasonStartMonth[month - kSeasonSpring];
}
uint8_t SeasonEnd(uint8_t month)
{
    return kSeasonEndMonth[month - kSeasonSpring];
}

} // namespace

bool DatePart::IsSame(const DatePart& q) const
{
    // The argument acts as a pattern whose zero letter, month or day matches anything, so the test
    // is not symmetric: May 1998 is the same as 1998, but 1998 is not the same as May 1998. A day
    // counts only together with a month.
    if (year != q.year)
        return false;
    if (q.letter != 0 && letter != q.letter)
        return false;
    if (q.month != 0 && (month != q.month || (q.day != 0 && day != q.day)))
        return false;
    return true;
}

bool DatePart::IsBefore(const DatePart& q) const
{
    // Compares year, letter, month, day in that order and treats parts missing from q as equal.
    // For any pair exactly one of IsBefore, IsSame and IsAfter holds; keep the three in step when
    // changing one.
    if (year != q.year)
        return year < q.year;
    if (q.letter != 0 && letter != q.letter)
        return letter < q.letter;
    if (q.month == 0)
        return false;
    if (month != q.month)
        return month < q.month;
    if (q.day != 0 && day != q.day)
        return day < q.day;
    return false;
}

bool DatePart::IsAfter(const DatePart& q) const
{
    if (year != q.year)
        return year > q.year;
    if (q.letter != 0 && letter != q.letter)
        return letter > q.letter;
    // As in IsBefore, a q without a month settles the matter here: December 1998 is not after
    // 1998.
    if (q.month == 0)
        return false;
    if (month != q.month)
        return month > q.month;
    if (q.day != 0 && day != q.day)
        return day > q.day;
    return false;
}

uint32_t PackDateKey(const DatePart& part, bool withDay)
{
    // Packs the parts from most to least significant so that keys compare as plain numbers: era in
    // bit 31, year in 16 to 30, letter in 12 to 15, month in 8 to 11, day in 0 to 7. 12 May 1998
    // AD gives 0x87CE050C.
    uint32_t key = part.era == kEraBC ? 0u : 0x80000000u;
    key |= (static_cast<uint32_t>(part.year) & 0x7FFFu) << 16;
    key |= (static_cast<uint32_t>(part.letter) & 0xFu) << 12;
    key |= (static_cast<uint32_t>(part.month) & 0xFu) << 8;
    // Without the day the low byte stays 0, so all dates of one month share a key.
    if (withDay)
        key |= part.day;
    return key;
}

DateValue::DateValue(bool seasonRanges) : seasonRangeMode(seasonRanges ? 1 : 0) {}

DateValue::DateValue(std::string_view text) : DateValue(true)
{
    Parse(text);
}

// Writes only the parts it finds and does not clear the old ones first, so call it on a freshly
// built value. Empty text leaves the value as it is.
void DateValue::Parse(std::string_view text)
{
    if (text.empty())
        return;
    for (size_t i = 0; i < kStatusWords.size(); ++i) {
        // The whole text has to match, in any case. Start and end get the same reserved year, and
        // nothing else is parsed.
        if (EqualsNoCase(text, kStatusWords[i])) {
            start.year = end.year = static_cast<uint16_t>(kYearInPress - i);
            return;
        }
    }

    Tokens tokens = Tokenize(text);
    ClassifyTokens(tokens);
    const int count = static_cast<int>(tokens.size());
    const int r = FindRangeSeparator(tokens);

    if (r == kNone) {
        ResolveTokenClasses(tokens, 0, count, kNone);
        range = 0;
        FillPart(tokens, 0, count, Side::kStart, false, start);
        // A season stands for a span of months: "Winter 1998" becomes December 1998 to March 1999.
        // With the mode off, the season code simply stays in start.month.
        if (IsSeason(start.month) && seasonRangeMode) {
            range = 1;
            // Read the season code for the end before the next line overwrites it.
            end.month = SeasonEnd(start.month);
            start.month = SeasonStart(start.month);
            end.year = start.year;
            if (end.year != 0 && end.month == 3)
                ++end.year;
        } else {
            end = start;
        }
        // The token list is never empty here, since empty text returned above.
        if (tokens.back().cls == kRangeSeparator) { // an open range such as "1998-"
            range = 1;
            end.month = 0;
            end.day = 0;
            end.year = kYearOpenEnd;
        }
        return;
    }

    // Eleven tokens are six words, three on each side, so each date can be settled alone.
    // Otherwise the words beside the separator are held back for the step below.
    const bool exemptNeighbours = count != 11;
    ResolveTokenClasses(tokens, 0, r, exemptNeighbours ? r - 1 : kNone);
    ResolveTokenClasses(tokens, r + 1, count, exemptNeighbours ? r + 1 : kNone);
    if (count <= 10) {
        uint8_t& before = tokens[r - 1].cls;
        uint8_t& after = tokens[r + 1].cls;
        if (IsDefinite(before) && !IsDefinite(after))
            SettleAcross(before, after);
        else if (IsDefinite(after) && !IsDefinite(before))
            SettleAcross(after, before);
    }

    FillPart(tokens, 0, r, Side::kStart, true, start);
    range = 1;
    const int six = FindClass(tokens, r + 1, count, kClassSixDigits);
    if (six != kNone)
        ParseSixDigitDate(tokens[six].text, start); // replaces the start; the end is filled in
    else
        FillPart(tokens, r + 1, count, Side::kEnd, true, end);

    // Remember this now: the codes are replaced by real months below, and the later day rules
    // still need to know.
    const bool seasons = IsSeason(start.month) || IsSeason(end.month);
    if (seasons) {
        if (seasonRangeMode) {
            if (IsSeason(start.month)) {
                // In "Spring 1998-1999" the end has no month of its own and takes the last month
                // of spring, 6. This must come before start.month is replaced.
                if (end.month == 0)
                    end.month = SeasonEnd(start.month);
                start.month = SeasonStart(start.month);
            }
            if (IsSeason(end.month))
                end.month = SeasonEnd(end.month);
        }
        // Share the year before winter raises it. "Fall-Winter 1998" gives 1998 to both sides and
        // then 1999 to the end; the other way round, the start would become 1999 as well.
        if (start.year == 0)
            start.year = end.year;
        else if (end.year == 0)
            end.year = start.year;
        if (end.year != 0 && end.month == 3)
            ++end.year;
    }

    // Each side fills its gaps from the other: in "12-15 May 1998" the start takes month 5 and
    // year 1998 from the end.
    if (start.year == 0)
        start.year = end.year;
    if (end.year == 0)
        end.year = start.year;
    if (start.month == 0)
        start.month = end.month;
    if (end.month == 0)
        end.month = start.month;
    if (!seasons) {
        if (start.day == 0)
            start.day = end.day;
        if (end.day == 0)
            end.day = start.day;
    }

    // A range that runs over New Year: "Nov-Feb 1998" starts in November 1998, so its end moves to
    // February 1999.
    if (start.year == end.year && end.month < start.month)
        end.year = static_cast<uint16_t>(start.year + 1);
    // An end without a day reaches to the last day of its month, so "April-June 1998" ends on 30
    // June. The start keeps day 0.
    if (!seasons && end.day == 0 && end.month >= 1 && end.month <= 12)
        end.day = kDaysInMonth[end.month - 1];

    // An end before its start, as in "1999-1997", is no range. Only the start is kept and the end
    // is cleared.
    const bool endFirst =
        end.year < start.year || (end.year == start.year && end.month < start.month) ||
        (end.year == start.year && end.month == start.month && end.day < start.day);
    if (endFirst) {
        range = 0;
        end.year = 0;
        end.month = 0;
        end.day = 0;
    }
}

bool DateValue::Matches(const DateValue& q) const
{
    // Four cases by which side is a range. Two single dates use the pattern rule of IsSame, so a
    // query for 1998 finds every date in that year.
    if (!range && !q.range)
        return start.IsSame(q.start);
    // Both limits are inclusive, and a limit given only as a year includes the whole of that year.
    if (!range)
        return !start.IsBefore(q.start) && !start.IsAfter(q.end);
    if (!q.range)
        return !start.IsAfter(q.start) && !end.IsBefore(q.start);
    // Two ranges match when they overlap at all: 1995-1998 matches 1998-2001.
    return !start.IsAfter(q.end) && !end.IsBefore(q.start);
}

bool DateValue::IsBefore(const DatePart& q) const
{
    // Only the start counts, so a range that begins before q is before it even when it ends later.
    return start.IsBefore(q);
}

bool DateValue::IsBeforeOrSame(const DatePart& q) const
{
    return start.IsBefore(q) || start.IsSame(q);
}

bool DateValue::IsAfter(const DateValue& q) const
{
    // Both sides are compared by LastPart(), whereas IsBefore looks at the start.
    return LastPart().IsAfter(q.LastPart());
}

bool DateValue::IsAfterOrSame(const DateValue& q) const
{
    return LastPart().IsAfter(q.LastPart()) || LastPart().IsSame(q.LastPart());
}

} // namespace qx
