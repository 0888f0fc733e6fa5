// Dates typed into the date fields (12, 20, 21): free text such as "1999", "March 15, 1999",
// "Spring 1998", "1995-1997", "c1850", "44 B.C." or "In Press", read into a start date and,
// for ranges, an end date. The term index, sort and duplicate keys store parsed dates (see
// PackDateKey), the date search operators compare them, and the formatter prints their parts.
//
// Parsing never rejects a text: a text without a year leaves the year 0, which callers treat
// as "no date". Only the first 255 characters are read. Numbers wider than a member are
// stored truncated to the member's width.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

// Month codes above 12 name seasons (kept as such unless the season-range mode is on).
enum : uint8_t {
    kSeasonSpring = 13,
    kSeasonSummer = 14,
    kSeasonFall = 15,
    kSeasonWinter = 16,
    kSeasonAutumn = 17,
};

enum : uint8_t { kEraNone = 0, kEraAD = 1, kEraBC = 2 };

// Years that stand for the status words, and the open end of a range such as "1998-".
enum : uint16_t {
    kYearInPress = 32767,
    kYearForthcoming = 32766,
    kYearSubmitted = 32765,
    kYearUnpublished = 32764,
    kYearOpenEnd = 32767,
};

// One half of a date. A member that is 0 was not given.
struct DatePart {
    uint8_t month = 0;         // 1-12, or a season code 13-17
    uint8_t day = 0;           // as typed, not checked against the month's length
    uint16_t year = 0;         // without the era's sign
    uint8_t letter = 0;        // 1-26 for a letter typed right after the year ("1999a" is 1)
    uint8_t missingDigits = 0; // count of "?" digits, see the year rules in date_value.cpp
    uint8_t era = kEraNone;

    // Comparisons of this (record) part against a query part q; a member that is 0 in q is
    // not compared, except the year. A 0 in this part compares lower than any value in q.
    bool IsSame(const DatePart& q) const;
    bool IsBefore(const DatePart& q) const;
    bool IsAfter(const DatePart& q) const;

    bool operator==(const DatePart&) const = default;
};

// The part as one number that sorts in date order, as stored in keys:
//   bit 31     1 unless the era is B.C.
//   bits 30-16 year (15 bits)
//   bits 15-12 letter (low 4 bits)
//   bits 11-8  month (low 4 bits)
//   bits 7-0   day
// The date term index stores the same layout with the day bits 0 (withDay = false).
uint32_t PackDateKey(const DatePart& part, bool withDay = true);

class DateValue {
public:
    // An empty date. The formatter uses the mode off (a season stays a month code 13-17);
    // every other user has it on, which turns a season into a range of months.
    explicit DateValue(bool seasonRangeMode = true);
    // Mode on, then Parse(text).
    explicit DateValue(std::string_view text);
    explicit DateValue(const char* text) : DateValue(std::string_view(text)) {}

    // Fills the parts from the text; an empty text leaves everything 0. Called once on a
    // fresh value.
    void Parse(std::string_view text);

    // The search tests; this is the record's date, the argument the parsed query.
    bool Matches(const DateValue& query) const;            // "="
    bool IsBefore(const DatePart& queryStart) const;       // "<"
    bool IsBeforeOrSame(const DatePart& queryStart) const; // "<="
    bool IsAfter(const DateValue& query) const;            // ">"
    bool IsAfterOrSame(const DateValue& query) const;      // ">="

    // The end part of a range, else the start part.
    const DatePart& LastPart() const { return range ? end : start; }

    DatePart start;
    DatePart end;      // end of a range; otherwise a copy of start, or empty
    int32_t range = 0; // 1 when end describes the end of a range
    int32_t seasonRangeMode = 1;
};

} // namespace qx
