/*
 * Checks how dates are printed, from the typed text of a field to the finished entry. Small
 * functions fill a DateFormatPage, a table of cases pairs each with a typed date and its expected
 * text, and one parameterized test runs them through the entry fixture. Separate tests cover what
 * needs more than one field or a database record: the year letter and the reprint status. The last
 * tests call the text functions directly with a DatePart, without a template. In all fixture tests
 * the format has to be set up before MakeElementOptions turns it into options.
 */
#include "styles/format/date_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/fields/workform_list.h"
#include "database/record.h"
#include "styles/format/db_record_view.h"
#include "styles/format/template_caches.h"
#include "tests/styles/entry_fixture.h"

namespace qx {
namespace {

// Sets only the order of the parts and what stands between them. How day, month and year are
// written stays at the page's defaults until the caller changes it.
void Components(DateFormatPage& page, int first, const char* separator1, int second,
                const char* separator2, int third)
{
    page.firstComponent = first;
    page.firstSeparator = separator1;
    page.secondComponent = second;
    page.secondSeparator = separator2;
    page.thirdComponent = third;
}

void MonthDayYear(DateFormatPage& page)
{
    Components(page, kComponentMonth, " ", kComponentDay, ", ", kComponentYear);
    page.monthFormat = kMonthFull;
    page.yearFormat = kYearFourDigits;
}

void YearOnly(DateFormatPage& page)
{
    Components(page, kComponentYear, "", kComponentNone, "", kComponentNone);
    page.yearFormat = kYearFourDigits;
}

void TwoDigitYear(DateFormatPage& page)
{
    // YearOnly also sets the year format, so it has to run first and be overridden afterwards.
    YearOnly(page);
    page.yearFormat = kYearTwoDigits;
}

// "May 4-6, 2022": a month without a day joins the year with a blank; ranges short, en dash.
void MonthDayYearShort(DateFormatPage& page)
{
    MonthDayYear(page);
    // Without this the separator before the year is used when the day is missing, and "March 1999"
    // prints as "March, 1999".
    page.missingMiddleSeparator = " ";
    page.shortRanges = 1;
    page.rangeDash = "\x96";
}

// The range dash is left alone here, so ranges print with the default hyphen, as in "2022 May
// 4-6".
void YearMonthDayShort(DateFormatPage& page)
{
    Components(page, kComponentYear, " ", kComponentMonth, " ", kComponentDay);
    page.monthFormat = kMonthThreeLetters;
    page.yearFormat = kYearFourDigits;
    page.shortRanges = 1;
}

void MonthYear(DateFormatPage& page)
{
    Components(page, kComponentMonth, " ", kComponentYear, "", kComponentNone);
    page.monthFormat = kMonthFull;
    page.yearFormat = kYearFourDigits;
}

struct DateCase {
    const char* name;
    std::function<void(DateFormatPage&)> configure;
    const char* text;
    const char* expected;
    // Counts letters from 1, with 0 for none: 2 gives "b", and 27, one past "z", gives "a1". It
    // stands last with a default so that most cases can leave it out.
    int yearSuffix = 0;
};

class DateElementTest : public ::testing::TestWithParam<DateCase> {};

// The angle brackets share a group with the date, so they show exactly where its text begins and
// ends, including any stray blank or separator.
TEST_P(DateElementTest, PrintsTheDate)
{
    BibliographyEntryFormat format;
    GetParam().configure(format.DateFormat(20));
    test::EntryFixture fixture;
    fixture.options = MakeElementOptions(format);
    fixture.state.options.yearSuffixIndex = GetParam().yearSuffix;
    EXPECT_EQ(fixture.Format("|<{20}>|", test::FakeFormattableRecord({{20, GetParam().text}})),
              std::string("<") + GetParam().expected + ">\r");
}

// Without short ranges both ends are printed in full, and only once if they read the same:
// January-March 1999 gives "1999" when just the year is printed. Short ranges print shared parts
// once, but a range across years stays complete. A literal with \x96 before a digit is split in
// two, because the escape would otherwise swallow the 6 as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateElementTest,
    ::testing::Values(
        DateCase{"month day year", MonthDayYear, "March 5, 1999", "March 5, 1999"},
        DateCase{"missing day takes the second separator", MonthDayYear, "March 1999",
                 "March, 1999"},
        DateCase{"padded numbers",
                 [](DateFormatPage& p) {
                     // March 5, 1999 becomes "03/05/99": padding brings month and day to two
                     // digits, and the year loses its century.
                     Components(p, kComponentMonth, "/", kComponentDay, "/", kComponentYear);
                     p.monthFormat = kMonthNumeric;
                     p.yearFormat = kYearTwoDigits;
                     p.pad = 1;
                 },
                 "March 5, 1999", "03/05/99"},
        DateCase{"two digits only in the 1900s", TwoDigitYear, "2001", "2001"},
        DateCase{"unknown last digit", YearOnly, "199?", "199?"},
        DateCase{"unknown last digit forces the full year", TwoDigitYear, "199?", "199?"},
        DateCase{"uncertain year", YearOnly, "1999?", "1999?"},
        DateCase{"year suffix", YearOnly, "1999", "1999b", 2},
        DateCase{"year suffix past z", YearOnly, "1999", "1999a1", 27},
        DateCase{"letter typed after the year", YearOnly, "1999a", "1999a"},
        DateCase{"era", TwoDigitYear, "44 B.C.", "44 B.C."},
        DateCase{"season", MonthYear, "Spring 1999", "Spring 1999"},
        DateCase{"roman numerals",
                 [](DateFormatPage& p) {
                     // Each part has its own Roman setting: 5 gives V, 3 gives III and 1999 gives
                     // MCMXCIX.
                     Components(p, kComponentDay, ".", kComponentMonth, ".", kComponentYear);
                     p.dayFormat = kDayRoman;
                     p.monthFormat = kMonthRoman;
                     p.yearFormat = kYearRoman;
                 },
                 "March 5, 1999", "V.III.MCMXCIX"},
        DateCase{"range of years", YearOnly, "1999-2001", "1999-2001"},
        DateCase{"range within a year prints the year", YearOnly, "January-March 1999", "1999"},
        DateCase{"range of months", MonthYear, "January-March 1999", "January 1999-March 1999"},
        DateCase{"range within a month prints the month", MonthYear, "March 5-10, 1999",
                 "March 1999"},
        DateCase{"literal", MonthDayYear, "=circa 1850", "circa 1850"},
        DateCase{"status word", MonthDayYear, "In Press", "In Press"},
        DateCase{"no year", MonthDayYear, "n.d.", "n.d."},
        DateCase{"missing day with a separator of its own", MonthDayYearShort, "1999 Mar",
                 "March 1999"},
        DateCase{"its own separator only where the middle is missing", MonthDayYearShort,
                 "1999 Mar 5", "March 5, 1999"},
        DateCase{"short range of days", MonthDayYearShort, "2022 May 4-6",
                 "May 4\x96"
                 "6, 2022"},
        DateCase{"short range across months", MonthDayYearShort, "2022 May 30-Jun 2",
                 "May 30\x96June 2, 2022"},
        DateCase{"short range across years", MonthDayYearShort, "2021 Dec 30-2022 Jan 2",
                 "December 30, 2021\x96January 2, 2022"},
        DateCase{"short range in year order", YearMonthDayShort, "May 4-6, 2022", "2022 May 4-6"},
        DateCase{"short range of one day prints the day", YearMonthDayShort, "2022 May 4-4",
                 "2022 May 4"},
        DateCase{"short range takes the year's letter once", YearMonthDayShort, "2022 May 4-6",
                 "2022b May 4-6", 2},
        DateCase{"in-press text for In Press",
                 [](DateFormatPage& p) {
                     // The set text takes the place of the typed words, which are recognized
                     // although they are in lower case.
                     MonthDayYear(p);
                     p.inPressText = "to be published";
                 },
                 "in press", "to be published"},
        DateCase{"in-press text for Forthcoming",
                 [](DateFormatPage& p) {
                     YearOnly(p);
                     p.inPressText = "Forthcoming";
                 },
                 "forthcoming", "Forthcoming"},
        DateCase{"in-press text leaves other words",
                 [](DateFormatPage& p) {
                     // "Submitted" is a status word too, but the in-press text does not replace
                     // it, so it prints as typed.
                     YearOnly(p);
                     p.inPressText = "Forthcoming";
                 },
                 "Submitted", "Submitted"},
        DateCase{"formatting off",
                 [](DateFormatPage& p) {
                     MonthDayYear(p);
                     // With formatting off the page's order is ignored. Otherwise "5 March 1999"
                     // would come out as "March 5, 1999".
                     p.enable = 0;
                 },
                 "5 March 1999", "5 March 1999"}));

// The letter that tells apart works whose citations read alike follows the year of publication;
// a date filed or accessed beside it keeps its year bare, and takes the letter only in the
// place of a missing date of publication.
TEST(DateElementTest, YearLetterOnlyOnTheDateOfPublication)
{
    BibliographyEntryFormat format;
    // Both fields get the same page, so a difference between the two printed years can only come
    // from the letter.
    YearOnly(format.DateFormat(20));
    YearOnly(format.DateFormat(21));
    test::EntryFixture fixture;
    fixture.options = MakeElementOptions(format);
    fixture.state.options.yearSuffixIndex = 2;
    EXPECT_EQ(fixture.Format("{20}, filed {21}.",
                             test::FakeFormattableRecord({{20, "2021"}, {21, "2019"}})),
              "2021b, filed 2019.\r");
    EXPECT_EQ(fixture.Format("filed {21}.", test::FakeFormattableRecord({{21, "2019"}})),
              "filed 2019b.\r");
}

// Field 12 may hold a status, a date or both. The status is kept as words, the date behind it is
// formatted, and the two are joined by a comma and a blank whether the date was typed after a
// comma or in parentheses.
TEST(DateElementTest, ReprintStatus)
{
    BibliographyEntryFormat format;
    TwoDigitYear(format.DateFormat(12));
    // Set differently from field 12 on purpose: if the date in the status took the page of field
    // 20, "March 1999" would print instead of "99".
    MonthYear(format.DateFormat(20));
    test::EntryFixture fixture;
    fixture.options = MakeElementOptions(format);
    const auto print = [&](const char* text) {
        return fixture.Format("|<{12}>|", test::FakeFormattableRecord({{12, text}}));
    };
    EXPECT_EQ(print("In File, 1999"), "<In File, 99>\r");
    EXPECT_EQ(print("Requested (March 1999)"), "<Requested, 99>\r");
    EXPECT_EQ(print("In File"), "<In File>\r");
    // The equals sign marks literal text here as well. It is dropped and "soon" prints
    // unformatted.
    EXPECT_EQ(print("Not in File, =soon"), "<Not in File, soon>\r");
}

// A workform that renames field 12 keeps it a plain date.
TEST(DateElementTest, ReprintStatusFollowsTheRecordsWorkform)
{
    WorkformList workforms(1);
    WorkformLabels labels;
    // Index 11 is the label of field 12, since labels count from zero.
    labels[11] = "Date Written";
    ASSERT_TRUE(workforms.Add(std::make_unique<WorkformDefinition>("Letter", 30, labels, "")));
    BibliographyEntryFormat format;
    TwoDigitYear(format.DateFormat(12));
    test::EntryFixture fixture;
    fixture.options = MakeElementOptions(format);
    const auto print = [&](int16_t workform) {
        DBRecord record;
        record.SetWorkform(workform);
        record.SetField(12, CStyledString("In File, 1999"));
        return fixture.Format("|<{12}>|", DBRecordView(record, workforms));
    };
    // The same text gives two results. Under workform -1 field 12 keeps its status, while under
    // workform 30 it is a plain date, so "In File" is not printed and only the year remains.
    EXPECT_EQ(print(-1), "<In File, 99>\r");
    EXPECT_EQ(print(30), "<99>\r");
}

TEST(DateFormatTest, RomanNumerals)
{
    EXPECT_EQ(ToRomanNumeral(1999), "MCMXCIX");
    // A thousands digit above 3 is written as a figure, so 4021 is "4" and "XXI". Digits above the
    // thousands are lost: 12000 prints like 2000. Zero gives an empty text.
    EXPECT_EQ(ToRomanNumeral(4021), "4XXI");
    EXPECT_EQ(ToRomanNumeral(14), "XIV");
    EXPECT_EQ(ToRomanNumeral(2444), "MMCDXLIV");
    EXPECT_EQ(ToRomanNumeral(12000), "MM");
    EXPECT_EQ(ToRomanNumeral(0), "");
}

// Abbreviations take a period only where letters are cut off, so May, June and July have none, and
// the three-letter form has none at all. Seasons are stored as month values and print by name even
// when a number is asked for. A format value that is not known gives an empty text.
TEST(DateFormatTest, MonthForms)
{
    const struct {
        uint8_t month;
        uint8_t format;
        bool pad;
        const char* expected;
    } cases[] = {
        {1, kMonthAbbreviated, false, "Jan."},
        {5, kMonthAbbreviated, false, "May"},
        {6, kMonthAbbreviated, false, "June"},
        {7, kMonthAbbreviated, false, "July"},
        {9, kMonthAbbreviated, false, "Sept."},
        {9, kMonthThreeLetters, false, "Sep"},
        {12, kMonthNumeric, false, "12"},
        {3, kMonthNumeric, true, "03"},
        {3, kMonthNumeric, false, "3"},
        {11, kMonthRoman, false, "XI"},
        {kSeasonFall, kMonthNumeric, true, "Fall"},
        {kSeasonAutumn, kMonthFull, false, "Autumn"},
        {3, 9, false, ""},
    };
    for (const auto& c : cases) {
        DatePart part;
        part.month = c.month;
        EXPECT_EQ(DateComponentText(kComponentMonth, part, kDayNumeric, c.format, kYearFourDigits,
                                    c.pad, 0),
                  c.expected)
            << int(c.month) << "/" << int(c.format);
    }
}

TEST(DateFormatTest, YearTextIsBoundedByItsLength)
{
    DatePart part;
    part.year = 5;
    part.missingDigits = 4; // three unknown digits of a one-digit year
    // The unknown digits replace digits from the end of the year, and there is only one to
    // replace, so a single "?" is printed and nothing before the text is touched.
    EXPECT_EQ(FormatDateYear(kYearFourDigits, part, false, 0), "?");
    part.year = 1905;
    // The same part is used again, so the unknown digits must be cleared or they would mark the
    // new year as well.
    part.missingDigits = 0;
    EXPECT_EQ(FormatDateYear(kYearTwoDigits, part, true, 0), "05");
    EXPECT_EQ(FormatDateYear(kYearTwoDigits, part, false, 0), "5");
    part.era = kEraAD;
    // The letter follows the numeral directly and the era comes last: 1905 gives MCMV, suffix 1
    // gives "a", then " A.D."
    EXPECT_EQ(FormatDateYear(kYearRoman, part, false, 1), "MCMVa A.D.");
}

} // namespace
} // namespace qx
