/*
 * Checks the arithmetic behind printing the editor: converting margins between twips and
 * thousandths of an inch, and finding where pages start. The page tests pass in a function that
 * takes a page's first character and returns the first one after it, so no printer or font is
 * needed. Page starts build on one another, so Begin comes first and a later page is reached by
 * measuring those before it.
 */
#include "foundation/editor/edit_page_layout.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(EditPageLayout, MarginConversionRoundsToTensHalvesAwayFromZero)
{
    struct Case {
        int in;
        int rounded;
    };
    for (const Case& c : {Case{0, 0}, Case{14, 10}, Case{15, 20}, Case{1234, 1230},
                          Case{1235, 1240}, Case{-14, -10}, Case{-15, -20}, Case{-1235, -1240}})
        EXPECT_EQ(RoundToTens(c.in), c.rounded) << c.in;

    // A twip is 1/1440 inch, so 720 twips are half an inch, or 500 thousandths.
    EXPECT_EQ(TwipsToThousandths(720), 500);
    EXPECT_EQ(ThousandthsToTwips(500), 720);
    // Typed 1234 is kept as 1230 thousandths, 1771 twips, and shows as 1230 again.
    EXPECT_EQ(ThousandthsToTwips(1234), 1771);
    EXPECT_EQ(TwipsToThousandths(1771), 1230);
    EXPECT_EQ(TwipsToThousandths(0), 0);
}

// A fake page format over a text of `length` characters: each page takes `perPage`.
KxPageStarts::FormatPage PagesOf(int perPage, int length, std::vector<int>* calls = nullptr)
{
    return [=](int first) {
        if (calls)
            calls->push_back(first);
        // With 100 per page and 250 characters the pages end at 100, 200 and 250.
        return std::min(first + perPage, length);
    };
}

TEST(EditPageLayout, TextThatFitsOnePageEndsTheJobAfterItsFirstPage)
{
    KxPageStarts pages;
    pages.Begin(50);
    EXPECT_EQ(pages.GetMaxPage(), KxPageStarts::kUnknownMaxPage);
    pages.PrintPage(1, PagesOf(100, 50));
    EXPECT_EQ(pages.GetMaxPage(), 1);
    // Page 1 reached the end of the text, so there is no page 2 to find.
    EXPECT_FALSE(pages.PaginateTo(2, PagesOf(100, 50)));
}

TEST(EditPageLayout, PageThreeFirstMeasuresPagesOneAndTwo)
{
    KxPageStarts pages;
    pages.Begin(250);
    std::vector<int> measured;
    ASSERT_TRUE(pages.PaginateTo(3, PagesOf(100, 250, &measured)));
    EXPECT_EQ(measured, (std::vector<int>{0, 100}));
    EXPECT_EQ(pages.GetPageStart(3), 200);
    // The start of page 3 is known but its end is not, so the last page stays unknown until page 3
    // is printed.
    EXPECT_EQ(pages.GetMaxPage(), KxPageStarts::kUnknownMaxPage);
    pages.PrintPage(3, PagesOf(100, 250));
    EXPECT_EQ(pages.GetMaxPage(), 3);
    EXPECT_FALSE(pages.PaginateTo(4, PagesOf(100, 250)));
    // Printing an earlier page again changes nothing.
    pages.PrintPage(1, PagesOf(100, 250));
    EXPECT_EQ(pages.GetKnownPageCount(), 3);
}

TEST(EditPageLayout, PageThatTakesNothingEndsTheJob)
{
    KxPageStarts pages;
    pages.Begin(250);
    // Nothing fits from 100 on (a margin larger than the page, say).
    auto stuck = [](int first) { return first == 0 ? 100 : first; };
    EXPECT_TRUE(pages.PaginateTo(2, stuck));
    // Page 2 starts at 100 and also ends there. Without a stop at such a page, pagination would
    // never reach the end of the text.
    EXPECT_FALSE(pages.PaginateTo(3, stuck));
    EXPECT_EQ(pages.GetMaxPage(), 2);
}

TEST(EditPageLayout, EmptyTextPrintsOnePage)
{
    KxPageStarts pages;
    pages.Begin(0);
    EXPECT_TRUE(pages.PaginateTo(1, PagesOf(100, 0)));
    pages.PrintPage(1, PagesOf(100, 0));
    EXPECT_EQ(pages.GetMaxPage(), 1);
    pages.End();
    EXPECT_EQ(pages.GetKnownPageCount(), 0);
}

} // namespace
} // namespace qx
