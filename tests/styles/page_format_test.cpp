/*
 * Checks how page-number text is split into items and how the last page of a range is shortened,
 * from the bare functions up to whole formatted entries. The first tests call ShortenLastPage,
 * SplitPageNumbers and PageNumberItem::Parse directly. The later ones put options into a
 * BibliographyEntryFormat, hand it to EntryFixture and compare the printed entry, so the choice of
 * prefix, suffix and dash is covered together with the shortening.
 */
#include "styles/format/page_format.h"

#include <gtest/gtest.h>

#include <string>

#include "styles/format/template_caches.h"
#include "tests/styles/entry_fixture.h"

namespace qx {
namespace {

TEST(PageFormatTest, RangeFormats)
{
    const char* const ranges[][2] = {
        {"52", "53"}, {"101", "104"}, {"200", "203"}, {"558", "561"}, {"871", "879"}};
    // Rows follow the numeric order of the format constants, because the loop uses the format
    // itself as row index; a format added in between needs its row at the same place. For 101-104
    // the Chicago row has 4, since 101 is in the first nine pages after a hundred, while MLA keeps
    // two digits, 04.
    const char* const expected[][5] = {
        {"53", "104", "203", "561", "879"}, // full
        {"3", "4", "3", "61", "9"},         // abbreviated
        {"53", "4", "203", "61", "79"},     // Chicago
        {"53", "04", "03", "61", "79"},     // MLA
        {"", "", "", "", ""},               // start page only
    };
    for (uint8_t format = kPagesFull; format <= kPagesStartOnly; ++format) {
        for (size_t i = 0; i < 5; ++i) {
            // A uint8_t streams as a character, so int() makes the failure message show the
            // format's number.
            EXPECT_EQ(ShortenLastPage(ranges[i][0], ranges[i][1], format), expected[format][i])
                << ranges[i][0] << "-" << ranges[i][1] << " format " << int(format);
        }
    }
}

TEST(PageFormatTest, ShorteningRules)
{
    // Chicago: 110 to 199 of each hundred keep two digits or more, also after a 0; where three
    // digits of four change, all four.
    const char* const chicago[][3] = {
        {"110", "115", "15"},      {"2510", "2513", "13"},   {"1103", "1105", "5"},
        {"100", "104", "104"},     {"1100", "1113", "1113"}, {"321", "328", "28"},
        {"498", "532", "532"},     {"1087", "1089", "89"},   {"1496", "1500", "1500"},
        {"11564", "11615", "615"}, {"96", "117", "117"},     {"1084", "1121", "1121"},
        {"1496", "1504", "1504"},
    };
    // 1087-1089 gives 89 although one digit changes, but 1103-1105 gives 5. In 1496-1504 three of
    // four digits change, so all four stay; in 11564-11615 three of five change and 615 is enough.
    for (const auto& [first, last, shortened] : chicago)
        EXPECT_EQ(ShortenLastPage(first, last, kPagesChicago), shortened) << first << "-" << last;
    // The last page has more digits than the first, so no shared lead can be dropped.
    EXPECT_EQ(ShortenLastPage("98", "102", kPagesAbbreviated), "102");
    EXPECT_EQ(ShortenLastPage("98", "102", kPagesMla), "102");
    // Kept as the abbreviated format has always printed it: the same page twice leaves nothing.
    EXPECT_EQ(ShortenLastPage("52", "52", kPagesAbbreviated), "");
    EXPECT_EQ(ShortenLastPage("5", "7", kPagesMla), "7");
    EXPECT_EQ(ShortenLastPage("", "", kPagesAbbreviated), "");
}

TEST(PageFormatTest, Splitting)
{
    PageNumberItemArray items;
    // A slash makes a range just as a dash does. The comma between the items belongs to neither of
    // them, but the one at the end opens no third item and stays in the suffix.
    SplitPageNumbers(items, CStyledString("p. 52-53, 101/104 passim,"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text.GetText(), "p. ");
    EXPECT_EQ(items[0].firstPage.GetText(), "52");
    EXPECT_EQ(items[0].lastPage.GetText(), "53");
    EXPECT_EQ(items[0].suffix.GetText(), "");
    EXPECT_EQ(items[0].range, 1);
    EXPECT_EQ(items[1].text.GetText(), " ");
    EXPECT_EQ(items[1].lastPage.GetText(), "104");
    EXPECT_EQ(items[1].suffix.GetText(), " passim,");

    items.clear();
    SplitPageNumbers(items, CStyledString("S12-S14"));
    ASSERT_EQ(items.size(), 1u);
    // Letters before the numbers prevent a range, so the whole piece stays as text.
    EXPECT_EQ(items[0].range, 0);
    EXPECT_EQ(items[0].text.GetText(), "S12-S14");

    items.clear();
    SplitPageNumbers(items, CStyledString("=1, 2"));
    ASSERT_EQ(items.size(), 1u);
    // The leading = marks literal text: it is dropped itself and the comma no longer splits.
    EXPECT_EQ(items[0].text.GetText(), "1, 2");
}

TEST(PageFormatTest, LongItemKeepsItsSuffix)
{
    std::string text = "12-14 ";
    text.append(300, 'x');
    PageNumberItem item;
    item.Parse(CStyledString(text));
    EXPECT_EQ(item.range, 1);
    // Offset 5 is the end of 12-14; the 301 characters after it must survive, past the 255
    // searched for pages.
    EXPECT_EQ(item.suffix.GetText(), text.substr(5));
    // Pages are only looked for in the first 255 characters.
    text.assign(260, ' ');
    text.append("12-14");
    item = PageNumberItem();
    item.Parse(CStyledString(text));
    EXPECT_EQ(item.range, 0);
    EXPECT_EQ(item.text.GetLength(), 265);
}

struct PagesCase {
    const char* name;
    uint8_t rangeFormat;
    const char* text;
    const char* expected;
};

class PagesElementTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PagesElementTest, PrintsThePages)
{
    BibliographyEntryFormat format;
    PageNumberFormatPage& page = format.pageNumbers;
    page.singlePreceding = "p. ";
    page.singleFollowing = "";
    page.rangePreceding = "pp. ";
    page.rangeFollowing = " (range)";
    page.rangeFormat = GetParam().rangeFormat;
    test::EntryFixture fixture;
    fixture.options = MakeElementOptions(format);
    EXPECT_EQ(fixture.Format("|: {25}.|", test::FakeFormattableRecord({{25, GetParam().text}})),
              std::string(": ") + GetParam().expected + ".\r");
}

// One range in a list is enough for the range texts, as xii, 14-19 shows. They also stay when just
// the start page is printed, and around literal text, which is not shortened: 52-53 passim would
// otherwise lose the second 5. Equal pages shorten to nothing but keep the dash.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagesElementTest,
    ::testing::Values(
        PagesCase{"single page", kPagesFull, "52", "p. 52"},
        PagesCase{"single page with a prefix", kPagesFull, "p. 52", "p. p. 52"},
        PagesCase{"range", kPagesAbbreviated, "558-561", "pp. 558-61 (range)"},
        PagesCase{"slash makes a range", kPagesFull, "52/53", "pp. 52-53 (range)"},
        PagesCase{"blanks around the dash", kPagesFull, "52 - 53", "pp. 52-53 (range)"},
        PagesCase{"list", kPagesFull, "xii, 14-19", "pp. xii, 14-19 (range)"},
        PagesCase{"list of ranges", kPagesChicago, "52-53, 101-104", "pp. 52-53, 101-4 (range)"},
        PagesCase{"no range", kPagesFull, "S12-S14", "p. S12-S14"},
        PagesCase{"start page only", kPagesStartOnly, "871-879", "pp. 871 (range)"},
        PagesCase{"same page twice", kPagesAbbreviated, "52-52", "pp. 52- (range)"},
        PagesCase{"literal", kPagesAbbreviated, "=52-53 passim", "pp. 52-53 passim (range)"}));

// Field 33, the volume of a multi-volume work, by a page of its own: one volume, a range of
// them, and how many a range spans; without options it stays a plain field.
TEST(PageFormatTest, VolumesByAPageOfTheirOwn)
{
    // The strings are broken after \x96 because a hex escape would take the following digit as
    // part of itself. A count is last minus first plus one, so 1-4 prints 4. In 4-1 both numbers
    // print, still with the range suffix.
    const struct {
        uint8_t rangeFormat;
        const char* rangeBefore;
        const char* rangeAfter;
        const char* text;
        const char* expected;
    } cases[] = {
        {kPagesCount, "", " vols.", "3", "Vol. 3."},
        {kPagesCount, "", " vols.", "1-4", "4 vols."},
        {kPagesCount, "", " vols.", "1 - 12", "12 vols."},
        {kPagesCount, "", " vols.", "4-1",
         "4\x96"
         "1 vols."}, // backwards: no count
        {kPagesCount, "", " vols.", "III", "Vol. III."},
        {kPagesFull, "Vols. ", "", "1-4",
         "Vols. 1\x96"
         "4."},
    };
    for (const auto& c : cases) {
        BibliographyEntryFormat format;
        format.volumes.singlePreceding = "Vol. ";
        format.volumes.rangePreceding = c.rangeBefore;
        format.volumes.rangeFollowing = c.rangeAfter;
        format.volumes.rangeDash = "\x96";
        format.volumes.rangeFormat = c.rangeFormat;
        test::EntryFixture fixture;
        fixture.options = MakeElementOptions(format);
        // The suffix vols. and the template both bring a period, yet one is printed.
        EXPECT_EQ(fixture.Format("{33}.", test::FakeFormattableRecord({{33, c.text}})),
                  std::string(c.expected) + "\r")
            << c.text;
    }
    test::EntryFixture plain;
    plain.options = MakeElementOptions(BibliographyEntryFormat());
    EXPECT_EQ(plain.Format("{33}.", test::FakeFormattableRecord({{33, "1-4"}})), "1-4.\r");
}

} // namespace
} // namespace qx
