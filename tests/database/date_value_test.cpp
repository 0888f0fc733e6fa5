/*
 * Drives the date parser, the packed date key and the date comparisons from tables of texts and
 * expected results. Small builder functions make the expected DatePart values, and each row runs
 * as its own parameterized test. The PrintTo overloads give GoogleTest readable text for a failing
 * row. The key test fixes the exact bit layout, since the order of dates in an index follows from
 * it.
 */
#include "database/fields/date_value.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qx {

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup in
// the namespace of DatePart. The int casts keep byte-sized fields from being printed as
// characters.
void PrintTo(const DatePart& p, std::ostream* os)
{
    *os << "{y " << p.year << " m " << int(p.month) << " d " << int(p.day) << " letter "
        << int(p.letter) << " missing " << int(p.missingDigits) << " era " << int(p.era) << "}";
}

namespace {

// Zero for month or day means that the part is not given, so Ymd(1999) is the whole year.
DatePart Ymd(uint16_t year, uint8_t month = 0, uint8_t day = 0)
{
    DatePart p;
    p.year = year;
    p.month = month;
    p.day = day;
    return p;
}

// Works on a copy and returns it, so the builders can be nested, as in WithEra(Ymd(44), 2).
DatePart WithEra(DatePart p, uint8_t era)
{
    p.era = era;
    return p;
}

struct ParseCase {
    std::string text;
    // Passed to the DateValue constructor. With true, "Spring 1998" becomes the range March to
    // June; with false it stays a single date with month 13.
    bool seasonRanges;
    DatePart start;
    DatePart end;
    // 1 when start and end span a range. For a single date it is 0 and both parts are equal;
    // "1997-1995" also gives 0, with an end part of year 0.
    int range;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class DateParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DateParseTest, GivesParts)
{
    const ParseCase& c = GetParam();
    // The season option is fixed at construction, so it has to be given before Parse reads the
    // text.
    DateValue date(c.seasonRanges);
    date.Parse(c.text);
    EXPECT_EQ(date.start, c.start);
    EXPECT_EQ(date.end, c.end);
    EXPECT_EQ(date.range, c.range);
}

// Letters count from 1 for "a", so the "b" of 1999b is 2.
DatePart Letter(DatePart p, uint8_t letter)
{
    p.letter = letter;
    return p;
}

DatePart Missing(DatePart p, uint8_t count)
{
    p.missingDigits = count;
    return p;
}

// Two-digit years are taken as 19xx unless an era is given, so "12" is 1912 but "AD 44" stays 44.
// Numeric dates read the month first unless the first number exceeds 12: "5/3/1999" is May 3,
// "15/3/1999" is March 15. A month range ends on the last day of its end month, and a year missing
// on one side comes from the other, with the turn of the year counted: "June-May 1999" ends on May
// 31, 2000. An open range such as "1998-" ends in year 32767, the same year as "in press".
INSTANTIATE_TEST_SUITE_P(
    Texts, DateParseTest,
    testing::Values(ParseCase{"", true, {}, {}, 0},
                    ParseCase{"in press", true, Ymd(32767), Ymd(32767), 0},
                    ParseCase{"Forthcoming", true, Ymd(32766), Ymd(32766), 0},
                    ParseCase{"Unpublished", true, Ymd(32764), Ymd(32764), 0},
                    ParseCase{"1999", true, Ymd(1999), Ymd(1999), 0},
                    ParseCase{"99", true, Ymd(1999), Ymd(1999), 0},
                    ParseCase{"12", true, Ymd(1912), Ymd(1912), 0},
                    ParseCase{"March 15, 1999", true, Ymd(1999, 3, 15), Ymd(1999, 3, 15), 0},
                    ParseCase{"15 Mar 1999", true, Ymd(1999, 3, 15), Ymd(1999, 3, 15), 0},
                    ParseCase{"21st May 1999", true, Ymd(1999, 5, 21), Ymd(1999, 5, 21), 0},
                    ParseCase{"V 1999", true, Ymd(1999, 5), Ymd(1999, 5), 0},
                    ParseCase{"990512", true, Ymd(1999, 5, 12), Ymd(1999, 5, 12), 0},
                    ParseCase{"3/15/1999", true, Ymd(1999, 3, 15), Ymd(1999, 3, 15), 0},
                    ParseCase{"15/3/1999", true, Ymd(1999, 3, 15), Ymd(1999, 3, 15), 0},
                    ParseCase{"5/3/1999", true, Ymd(1999, 5, 3), Ymd(1999, 5, 3), 0},
                    ParseCase{"5/12/1999", true, Ymd(1999, 5, 12), Ymd(1999, 5, 12), 0},
                    ParseCase{"Spring 1998", true, Ymd(1998, 3), Ymd(1998, 6), 1},
                    ParseCase{"Spring 1998", false, Ymd(1998, 13), Ymd(1998, 13), 0},
                    ParseCase{"Winter 1998", true, Ymd(1998, 12), Ymd(1999, 3), 1},
                    ParseCase{"1995-1997", true, Ymd(1995), Ymd(1997), 1},
                    ParseCase{"1995 - 1997", true, Ymd(1995), Ymd(1997), 1},
                    ParseCase{"1995/1997", true, Ymd(1995), Ymd(1997), 1},
                    ParseCase{"1995 -- 1997", true, Ymd(1995), Ymd(1995), 0},
                    ParseCase{"1998-", true, Ymd(1998), Ymd(32767), 1},
                    ParseCase{"Jan-Mar 1999", true, Ymd(1999, 1), Ymd(1999, 3, 31), 1},
                    ParseCase{"June-May 1999", true, Ymd(1999, 6), Ymd(2000, 5, 31), 1},
                    ParseCase{"November 1998 - February", true, Ymd(1998, 11), Ymd(1999, 2, 28), 1},
                    ParseCase{"1997-1995", true, Ymd(1997), Ymd(0), 0},
                    ParseCase{"May-1999", true, Ymd(1999, 5), Ymd(1999, 5), 0},
                    ParseCase{"Spring-Fall 1998", true, Ymd(1998, 3), Ymd(1998, 12), 1},
                    ParseCase{"44 B.C.", true, WithEra(Ymd(44), 2), WithEra(Ymd(44), 2), 0},
                    ParseCase{"44 BC", true, WithEra(Ymd(44), 2), WithEra(Ymd(44), 2), 0},
                    ParseCase{"AD 44", true, WithEra(Ymd(44), 1), WithEra(Ymd(44), 1), 0},
                    ParseCase{"c1850", true, Ymd(1850), Ymd(1850), 0},
                    ParseCase{"CIRCA 1850", true, Ymd(1850), Ymd(1850), 0},
                    ParseCase{"circa1850", true, Ymd(1850), Ymd(1850), 0},
                    ParseCase{"199?", true, Missing(Ymd(1990), 2), Missing(Ymd(1990), 2), 0},
                    ParseCase{"19??", true, Missing(Ymd(1900), 3), Missing(Ymd(1900), 3), 0},
                    ParseCase{"1999b", true, Letter(Ymd(1999), 2), Letter(Ymd(1999), 2), 0},
                    ParseCase{"-1999", true, {}, {}, 0},
                    ParseCase{"no date here", true, {}, {}, 0}));

TEST(DatePackTest, PacksEraYearLetterMonthDay)
{
    // The upper 16 bits hold an era bit and the year: 1999 is 0x7CF, which with the top bit set
    // gives 0x87CF. Below them come the letter in the top four bits, then the month, then the day
    // in the low byte, so keys compare by year first, then letter, month and day.
    EXPECT_EQ(PackDateKey(Ymd(1999)), 0x87CF0000u);
    EXPECT_EQ(PackDateKey(Ymd(1999, 5, 12)), 0x87CF050Cu);
    // With false the day is left out, and the key stands for the month.
    EXPECT_EQ(PackDateKey(Ymd(1999, 5, 12), false), 0x87CF0500u);
    EXPECT_EQ(PackDateKey(Letter(Ymd(1999), 2)), 0x87CF2000u);
    // The top bit is clear for B.C. and set for A.D. as well as for dates without an era. 44 is
    // 0x2C in both keys.
    EXPECT_EQ(PackDateKey(WithEra(Ymd(44), kEraBC)), 0x002C0000u);
    EXPECT_EQ(PackDateKey(WithEra(Ymd(44), kEraAD)), 0x802C0000u);
    // B.C. sorts before every other date.
    EXPECT_LT(PackDateKey(DateValue("44 B.C.").start), PackDateKey(DateValue("12").start));
}

struct SearchCase {
    std::string record;
    std::string query;
    // The five results stand in the order of the table's columns, =, <, <=, >, >=, because the
    // rows fill them by position.
    bool equal, before, beforeOrSame, after, afterOrSame;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << "record \"" << c.record << "\" query \"" << c.query << '"';
}

class DateSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(DateSearchTest, ComparesRecordWithQuery)
{
    const SearchCase& c = GetParam();
    const DateValue record(c.record);
    const DateValue query(c.query);
    EXPECT_EQ(record.Matches(query), c.equal);
    // The two "before" tests get only the start of the query, but the "after" tests get the whole
    // query: 1999 is not after 1998-2000, although it is later than 1998.
    EXPECT_EQ(record.IsBefore(query.start), c.before);
    EXPECT_EQ(record.IsBeforeOrSame(query.start), c.beforeOrSame);
    EXPECT_EQ(record.IsAfter(query), c.after);
    EXPECT_EQ(record.IsAfterOrSame(query), c.afterOrSame);
}

// A range can satisfy opposite operators at once: 1998-2000 starts before 1999, ends after it and
// contains it, so all five hold. Missing parts are not treated alike on both sides. A query of
// 1999 matches the record "3 May 1999", but the record "1999" does not match the query "May 1999"
// and counts as earlier.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DateSearchTest,
    testing::Values(
        //          record          query             =      <      <=     >      >=
        SearchCase{"1999", "1998-2000", true, false, false, false, false},
        SearchCase{"1998-2000", "1999", true, true, true, true, true},
        SearchCase{"1997-1998", "1999", false, true, true, false, false},
        SearchCase{"1997-2001", "1999-2000", true, true, true, true, true},
        SearchCase{"1997-1998", "1999-2000", false, true, true, false, false},
        SearchCase{"3 May 1999", "10 April 1999", false, false, false, true, true},
        SearchCase{"28 March 1999", "10 April 1999", false, true, true, false, false},
        SearchCase{"3 May 1999", "1999", true, false, true, false, true},
        SearchCase{"1999a", "1999b", false, true, true, false, false},
        SearchCase{"1999", "May 1999", false, true, true, false, false}));

} // namespace
} // namespace qx
