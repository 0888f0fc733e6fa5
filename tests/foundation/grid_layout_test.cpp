/*
 * Checks the grid's layout arithmetic on plain numbers, without any windows: where the grid and
 * its headings go in the client area, how high the top heading is, what the corner box covers and
 * how columns are scaled to a width.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "foundation/grid/grid_layout.h"

namespace qx {
namespace {

struct LayoutCase {
    const char* name;
    GridLayoutInput in;
    GridRect grid, top, side;
};

TEST(GridLayout, PlacesGridAndHeadings)
{
    // Each heading shares one pixel with the grid. With heading sizes 24 and 40 in 300 by 200 the
    // grid starts at 39, 23 and keeps 261 by 177. Overlap first widens the area to -1, -1, 302,
    // 202, so under a heading of 20 the grid starts at -1 + 20 - 1 = 18.
    const LayoutCase cases[] = {
        {"no headings fill the client area",
         {300, 200, false, 0, false, 0, -1, false},
         {0, 0, 300, 200},
         {},
         {}},
        {"before the children exist",
         {300, 200, false, 0, false, 0, 0, false},
         {0, 0, 300, 200},
         {},
         {}},
        {"top heading overlaps the grid by a pixel",
         {300, 200, true, 20, false, 0, -1, false},
         {0, 19, 300, 181},
         {0, 0, 300, 20},
         {}},
        {"both headings",
         {300, 200, true, 24, true, 40, -1, false},
         {39, 23, 261, 177},
         {39, 0, 261, 24},
         {0, 23, 40, 177}},
        {"overlap puts the grid a pixel out on every side",
         {300, 200, false, 0, false, 0, -1, true},
         {-1, -1, 302, 202},
         {},
         {}},
        {"overlap with a top heading",
         {300, 200, true, 20, false, 0, -1, true},
         {-1, 18, 302, 183},
         {-1, -1, 302, 20},
         {}},
    };
    for (const auto& c : cases) {
        const GridLayout out = LayoutGridChildren(c.in);
        EXPECT_EQ(out.grid, c.grid) << c.name;
        EXPECT_EQ(out.topHeading, c.top) << c.name;
        EXPECT_EQ(out.sideHeading, c.side) << c.name;
    }
}

TEST(GridLayout, TopHeadingHeightFollowsTheFont)
{
    // The height is the font height without its sign plus 4, but at least 20: 16 gives 20 and 17
    // gives 21.
    EXPECT_EQ(TopHeadingHeight(12), 20);
    EXPECT_EQ(TopHeadingHeight(-12), 20);
    EXPECT_EQ(TopHeadingHeight(16), 20);
    EXPECT_EQ(TopHeadingHeight(17), 21);
    EXPECT_EQ(TopHeadingHeight(20), 24);
    EXPECT_EQ(TopHeadingHeight(-20), 24);
}

TEST(GridLayout, CornerBoxIsOneRectangleForPaintAndMouse)
{
    const GridRect box = CornerBoxRect(40, 24);
    EXPECT_EQ(box, (GridRect{0, 0, 40, 24}));
    EXPECT_TRUE(box.Contains(0, 0));
    EXPECT_TRUE(box.Contains(39, 23));
    EXPECT_FALSE(box.Contains(40, 10));
    EXPECT_FALSE(box.Contains(10, 24));
}

struct FitCase {
    const char* name;
    std::vector<int> widths;
    int client;
    int n;
    // True means the widths were fitted, even if they come out the same, as in the first case.
    bool changed;
    std::vector<int> expected;
};

TEST(GridFitColumns, ScalesTheFirstColumnsToTheWidth)
{
    // Widths are scaled in whole pixels and the leftover goes out one by one from the first
    // column: 103 over four is 25 each, and the remaining 3 make 26, 26, 26, 25.
    const FitCase cases[] = {
        {"proportional, no leftover", {100, 300}, 400, 0, true, {100, 300}},
        {"leftover from the first column on", {1, 1, 1}, 100, 0, true, {34, 33, 33}},
        {"all zero widths share equally", {0, 0, 0, 0}, 103, 0, true, {26, 26, 26, 25}},
        {"only the first n", {50, 50, 70}, 200, 2, true, {100, 100, 70}},
        {"n above the count means all", {10, 30}, 80, 5, true, {20, 60}},
        {"one column takes everything", {375}, 310, 1, true, {310}},
        {"leftover larger than the columns goes round", {1, 1, 1}, 1000, 0, true, {334, 333, 333}},
        {"no columns", {}, 300, 0, false, {}},
        {"more than 200 asked for", {10, 10}, 300, 201, false, {10, 10}},
    };
    for (const auto& c : cases) {
        std::vector<int> widths = c.widths;
        EXPECT_EQ(GridFitColumns(widths, c.client, c.n), c.changed) << c.name;
        EXPECT_EQ(widths, c.expected) << c.name;
    }
}

TEST(GridFitColumns, ManyColumnsStillFillTheWidthExactly)
{
    std::vector<int> widths(250, 7);
    ASSERT_TRUE(GridFitColumns(widths, 1000, 200));
    EXPECT_EQ(std::accumulate(widths.begin(), widths.begin() + 200, 0), 1000);
    EXPECT_EQ(widths[200], 7); // columns past n keep their widths
    std::vector<int> all(250, 7);
    // The limit of 200 is on the number asked for, so all 250 columns may still be fitted by
    // passing 0.
    EXPECT_TRUE(GridFitColumns(all, 1000, 0)); // 0 stands for all 250
    EXPECT_EQ(std::accumulate(all.begin(), all.end(), 0), 1000);
}

} // namespace
} // namespace qx
