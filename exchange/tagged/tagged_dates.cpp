/*
 * Turns free-form date text into a year and a rest ("2001" and "May 15"), and cuts a citation into
 * its parts. ParseTaggedDate cleans the value and tries the eight-digit form, then the numeric
 * reader, then the word reader; text that none of them takes is kept whole, with a year picked out
 * if it holds one. MergeTaggedDates combines several such results for one field, relying on the
 * caller's order. CitationSourcePart finds its anchor at the year after a full stop and passes the
 * date portion back through the same parser.
 */
#include "exchange/tagged/tagged_dates.h"

#include <array>

#include "exchange/tagged/tagged_values.h"

namespace qx {

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Runs parallel to kMonths: MonthOf searches here and returns the index plus one, and MonthWord
// and MonthDay use that number to pick the short form, so both arrays must keep calendar order.
constexpr std::array<const char*, 12> kMonthNames = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

struct Season {
    const char* shortName;
    const char* name;
};
constexpr std::array<Season, 5> kSeasons = {Season{"spr", "Spring"}, Season{"sum", "Summer"},
                                            Season{"fal", "Fall"}, Season{"aut", "Autumn"},
                                            Season{"win", "Winter"}};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Empty text is no number here; ShortNumber lets empty parts through by its own test.
bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

// Reads at most four digits, so the int cannot overflow. Characters are not checked: callers make
// sure of digits first.
int SmallNumber(std::string_view digits)
{
    int value = 0;
    for (const char c : digits.substr(0, 4))
        value = value * 10 + (c - '0');
    return value;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// 1-12 for a month name or its abbreviation ("Jun", "JUNE", "Sept"), else 0.
int MonthOf(std::string_view word)
{
    const std::string lower = Lower(word);
    // Three letters are the fewest that tell the months apart by prefix: "ju" would fit June and
    // July, "ma" March and May.
    if (lower.size() < 3)
        return 0;
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        const std::string_view name = kMonthNames[m];
        if (name.starts_with(lower) || (lower == "sept" && m == 8))
            return static_cast<int>(m) + 1;
    }
    return 0;
}

const char* SeasonOf(std::string_view word)
{
    const std::string lower = Lower(word);
    for (const Season& season : kSeasons)
        if (lower == season.shortName || lower == Lower(season.name))
            return season.name;
    return nullptr;
}

// "Jan", "Jan-Feb", "JAN/FEB": the months in their short form; empty when it is none.
std::string MonthWord(std::string_view word)
{
    const std::size_t dash = word.find_first_of("-/");
    if (dash == std::string_view::npos) {
        const int month = MonthOf(word);
        return month ? kMonths[month - 1] : std::string();
    }
    // Both sides must be months, otherwise the word is no range: "Jan-Feb" gives 1 and 2, while
    // "Jan-12" gives 1 and 0 and so an empty result.
    const int first = MonthOf(word.substr(0, dash));
    const int second = MonthOf(word.substr(dash + 1));
    if (!first || !second)
        return {};
    return std::string(kMonths[first - 1]) + "-" + kMonths[second - 1];
}

// A month outside 1-12 gives empty text whatever the day, since a day means nothing without its
// month. A day outside 1-31, including the 0 that stands for none, leaves the month alone.
std::string MonthDay(int month, int day)
{
    if (month < 1 || month > 12)
        return {};
    std::string text = kMonths[month - 1];
    if (day >= 1 && day <= 31)
        text += ' ' + std::to_string(day);
    return text;
}

// Cuts into at most `most` parts; the last one keeps whatever separators remain, so with 4
// "2001/05/15/a/b" ends in "a/b". The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator, std::size_t most)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() + 1 < most) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool ShortNumber(std::string_view part)
{
    return part.empty() || (part.size() <= 2 && AllDigits(part));
}

// "2001/05/15/other", "2001/05//", "2001-05-15".
bool ReadNumericDate(std::string_view text, TaggedDate& date)
{
    if (text.size() < 5 || !AllDigits(text.substr(0, 4)) || (text[4] != '/' && text[4] != '-'))
        return false;
    const char separator = text[4];
    const std::vector<std::string_view> parts = Split(text, separator, 4);
    // parts[1] exists because the separator was found at position 4. Slashes may enclose empty
    // parts ("2001///Spring") and a fourth part of free text; dashes need a month and allow three
    // parts at most, so "2001-2002" is refused here and stays as written.
    if (!ShortNumber(parts[1]) || (parts.size() >= 3 && !ShortNumber(parts[2])) ||
        (separator == '-' && (parts.size() < 2 || parts[1].empty())) ||
        (separator == '-' && parts.size() > 3))
        return false;
    date.year = std::string(parts[0]);
    const int month = parts[1].empty() ? 0 : SmallNumber(parts[1]);
    const int day = parts.size() >= 3 && !parts[2].empty() ? SmallNumber(parts[2]) : 0;
    date.rest = MonthDay(month, day);
    if (parts.size() == 4) {
        const std::string_view other = TrimTaggedBlanks(parts[3]);
        if (!other.empty())
            date.rest += (date.rest.empty() ? "" : " ") + std::string(other);
    }
    return true;
}

// Words: a year, a day, a month or month range, a season, in any order.
bool ReadWordDate(std::string_view text, TaggedDate& date)
{
    std::string months;
    const char* season = nullptr;
    int day = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && (IsTaggedBlank(text[start]) || text[start] == ','))
            ++start;
        std::size_t end = start;
        while (end < text.size() && !IsTaggedBlank(text[end]) && text[end] != ',')
            ++end;
        std::string_view word = text.substr(start, end - start);
        start = end;
        while (!word.empty() && word.back() == '.')
            word.remove_suffix(1);
        if (word.empty())
            continue;
        // Each kind of word is taken once. A second year, day, month or season falls through to
        // the final else and refuses the whole text, so nothing of the value is lost silently.
        if (word.size() == 4 && AllDigits(word) && date.year.empty()) {
            date.year = std::string(word);
        } else if (word.size() <= 2 && AllDigits(word) && day == 0 && SmallNumber(word) >= 1 &&
                   SmallNumber(word) <= 31) {
            day = SmallNumber(word);
        } else if (const std::string month = MonthWord(word); !month.empty() && months.empty()) {
            months = month;
        } else if (const char* name = SeasonOf(word); name && !season) {
            season = name;
        } else {
            return false;
        }
    }
    // A day needs one single month: "15 2001" and "2001 Jan-Feb 3" are refused.
    if (day && (months.empty() || months.find('-') != std::string::npos))
        return false;
    // Reached with nothing found when the text was just blanks, commas or full stops.
    if (date.year.empty() && months.empty() && !season)
        return false;
    date.rest = months;
    if (day)
        date.rest += ' ' + std::to_string(day);
    if (season)
        date.rest += (date.rest.empty() ? "" : " ") + std::string(season);
    return true;
}

// Takes the first run of exactly four digits; the neighbour checks keep it from cutting a year out
// of a longer number. "ca. 1950-1960" gives 1950, "12345" gives nothing.
std::string FirstYear(std::string_view text)
{
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        if (AllDigits(text.substr(i, 4)) && (i == 0 || !IsDigit(text[i - 1])) &&
            (i + 4 == text.size() || !IsDigit(text[i + 4])))
            return std::string(text.substr(i, 4));
    return {};
}

} // namespace

// An unrecognised date gives its text even when `year` is set; that year serves to choose among
// dates in MergeTaggedDates.
std::string TaggedDate::Format() const
{
    if (!recognised)
        return text;
    if (year.empty())
        return rest;
    return rest.empty() ? year : year + ' ' + rest;
}

TaggedDate ParseTaggedDate(std::string_view value)
{
    std::string_view text = TrimTaggedBlanks(value);
    while (!text.empty() && (text.back() == '/' || text.back() == '.'))
        text.remove_suffix(1);
    text = TrimTaggedBlanks(text);
    TaggedDate date;
    // Stored before the brackets and the "c" or "p" come off, so a value that is not recognised
    // keeps them.
    date.text = std::string(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = TrimTaggedBlanks(text.substr(1, text.size() - 2));
    // "c2002" (copyright) and "p1999" (phonogram) as catalogues write them.
    if (text.size() == 5 && (text[0] == 'c' || text[0] == 'p') && AllDigits(text.substr(1)))
        text.remove_prefix(1);
    // An empty value counts as recognised and formats as empty text.
    if (text.empty()) {
        date.recognised = true;
        return date;
    }
    // Eight digits are year, month and day without separators: "20010515" gives 2001 and "May 15".
    // The month check keeps other eight-digit numbers from being read as dates.
    if (text.size() == 8 && AllDigits(text)) {
        const int month = SmallNumber(text.substr(4, 2));
        const int day = SmallNumber(text.substr(6, 2));
        if (month >= 1 && month <= 12) {
            date.year = std::string(text.substr(0, 4));
            date.rest = MonthDay(month, day);
            date.recognised = true;
            return date;
        }
    }
    // Each reader gets a fresh TaggedDate, because ReadWordDate may have set the year before it
    // meets a word it refuses.
    for (const auto read : {ReadNumericDate, ReadWordDate}) {
        TaggedDate reading;
        if (read(text, reading)) {
            reading.recognised = true;
            reading.text = date.text;
            return reading;
        }
    }
    date.year = FirstYear(text);
    return date;
}

std::string MergeTaggedDates(const std::vector<TaggedDate>& dates)
{
    const TaggedDate* dated = nullptr;
    for (const TaggedDate& date : dates)
        if (!date.year.empty()) {
            dated = &date;
            break;
        }
    // No date has a year, so the first one that formats to something stands alone: "Jun" stays
    // "Jun".
    if (!dated) {
        for (const TaggedDate& date : dates)
            if (!date.Format().empty())
                return date.Format();
        return {};
    }
    // Text that could not be read is returned whole; adding a month from another date could repeat
    // or contradict what it says.
    if (!dated->recognised)
        return dated->text;
    TaggedDate merged = *dated;
    // Fills in a missing month from the first date that has one and does not name another year:
    // "2001", "2002 May", "Jun" gives "2001 Jun".
    if (merged.rest.empty())
        for (const TaggedDate& date : dates)
            if (date.recognised && !date.rest.empty() &&
                (date.year.empty() || date.year == merged.year)) {
                merged.rest = date.rest;
                break;
            }
    return merged.Format();
}

std::string NormaliseTaggedDate(std::string_view text)
{
    return ParseTaggedDate(text).Format();
}

std::string CitationSourcePart(std::string_view citation, CitationPart part)
{
    citation = TrimTaggedBlanks(citation);
    std::size_t at = 0;
    for (;;) {
        at = citation.find(". ", at);
        if (at == std::string_view::npos)
            return {};
        // The year after the full stop marks the journal's end, so abbreviations pass: in "J.
        // Biol. 2003 May" the first ". " is skipped and the second one matches. The size check
        // ensures four characters are there to test, as a shorter tail of digits would pass
        // AllDigits.
        if (citation.size() >= at + 6 && AllDigits(citation.substr(at + 2, 4)))
            break;
        at += 2;
    }
    if (part == CitationPart::kJournal)
        return std::string(TrimTaggedBlanks(citation.substr(0, at)));
    std::string_view after = citation.substr(at + 2);
    // What follows the citation proper (". doi: ...", ". Epub ...") is not part of it.
    const std::size_t ends = after.find(". ");
    after = after.substr(0, ends);
    while (!after.empty() && after.back() == '.')
        after.remove_suffix(1);
    const std::size_t semicolon = after.find(';');
    // Without a semicolon the position is npos and the date part is everything left, so a citation
    // with no volume still gives its date.
    const std::string_view datePart = after.substr(0, semicolon);
    if (part == CitationPart::kDate)
        return NormaliseTaggedDate(datePart);
    if (semicolon == std::string_view::npos)
        return {};
    const std::string_view numbers = TrimTaggedBlanks(after.substr(semicolon + 1));
    const std::size_t open = numbers.find('(');
    const std::size_t colon = numbers.find(':');
    switch (part) {
    case CitationPart::kVolume:
        // npos is the largest value, so min picks whichever mark is present, or the whole text
        // when neither is: "12(4):101-10" and "12:101-10" both give "12".
        return std::string(TrimTaggedBlanks(numbers.substr(0, std::min(open, colon))));
    case CitationPart::kIssue: {
        // A parenthesis after the colon belongs to the pages, not to an issue.
        if (open == std::string_view::npos || (colon != std::string_view::npos && colon < open))
            return {};
        const std::size_t close = numbers.find(')', open);
        if (close == std::string_view::npos)
            return {};
        return std::string(TrimTaggedBlanks(numbers.substr(open + 1, close - open - 1)));
    }
    case CitationPart::kPages:
        if (colon == std::string_view::npos)
            return {};
        return std::string(TrimTaggedBlanks(numbers.substr(colon + 1)));
    default:
        return {};
    }
}

} // namespace qx
