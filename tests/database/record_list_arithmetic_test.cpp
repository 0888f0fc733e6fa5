#include <gtest/gtest.h>

#include "database/lists/record_list_arithmetic.h"

namespace qx {
namespace {

TEST(RecordListArithmeticTest, DragSelectStepFollowsThePointerBelowTheAnchorOnly)
{
    struct Case {
        int32_t anchor, previous, row;
        DragSelectRange expected;
    };
    const Case cases[] = {
        // Below the anchor: rows passed going down are selected, going back up deselected.
        {5, 5, 8, {6, 8, true}},
        {5, 8, 6, {7, 8, false}},
        {5, 6, 5, {6, 6, false}},
        // Above the anchor: rows passed going up are selected, going down deselected.
        {5, 5, 2, {2, 4, true}},
        {5, 2, 4, {2, 3, false}},
        // Back down across the anchor: the rows from the last one up to the new one are
        // deselected, the anchor's included, and nothing below the anchor is selected.
        {5, 2, 7, {2, 6, false}},
        // Up across the anchor from below: the rows crossed are selected.
        {5, 8, 3, {3, 7, true}},
        // No move.
        {5, 3, 3, {3, 2, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragSelectStep(c.anchor, c.previous, c.row), c.expected)
            << c.anchor << " " << c.previous << " -> " << c.row;
}

TEST(RecordListArithmeticTest, ResizeSharesTheWidthWithTheColumnsToTheRight)
{
    struct Case {
        std::vector<int> widths;
        int32_t k;
        int w;
        int client;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // Narrower: the next column takes what was given up.
        {{100, 100, 100}, 0, 60, 300, {60, 140, 100}},
        // Never below 10: the next column takes only what is left.
        {{100, 100, 100}, 1, 3, 300, {100, 10, 190}},
        // Wider, the next column alone pays.
        {{100, 100, 100}, 0, 150, 300, {150, 50, 100}},
        // Wider than the next column can give: the one after pays too, each keeping 10.
        {{100, 100, 100}, 0, 250, 300, {250, 10, 40}},
        // More than every column can give: column k gets what is there.
        {{100, 100, 100}, 0, 400, 300, {280, 10, 10}},
        // The columns already filled less than the client width: the next one takes the gap.
        {{50, 50, 50}, 0, 80, 300, {80, 170, 50}},
        // Unknown column: nothing changes.
        {{100, 100}, 5, 10, 200, {100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResizeColumns(c.widths, c.k, c.w, c.client), c.expected)
            << "column " << c.k << " to " << c.w;
}

SortSpec Spec(std::initializer_list<std::pair<uint8_t, int>> keys)
{
    SortSpec spec;
    for (const auto& [code, ascending] : keys)
        spec.AddKey(SortSpecKey(code, ascending));
    return spec;
}

TEST(RecordListArithmeticTest, HeadingOrderPutsTheColumnFirstAndKeepsTheRest)
{
    // Author/Title/Date, Title clicked: Title, Author, then Date where it was.
    const SortSpec wanted = WantedHeadingOrder(Spec({{255, 1}, {254, 1}, {253, 1}}), 254);
    EXPECT_TRUE(wanted.IsEqual(Spec({{254, 1}, {255, 1}, {253, 1}})));
    // Record ID, Date clicked.
    EXPECT_TRUE(WantedHeadingOrder(Spec({{0, 0}}), 253).IsEqual(Spec({{253, 1}, {0, 0}})));
    // A definition without keys.
    EXPECT_TRUE(WantedHeadingOrder(SortSpec(), 45).IsEqual(Spec({{45, 1}})));
}

TEST(RecordListArithmeticTest, HeadingOrderMatchesTwoKeysBeforeOne)
{
    const std::vector<SortSpec> definitions = {
        Spec({{0, 1}}),                       // 0
        Spec({{253, 1}, {254, 1}}),           // 1: date, title
        Spec({{253, 1}, {255, 1}, {254, 1}}), // 2: date, author, title
        Spec({{255, 1}}),                     // 3: author alone
        Spec({{254, 0}}),                     // 4: title descending
    };
    // Two keys match definition 2 though 1 starts with the date too.
    EXPECT_EQ(FindHeadingOrder(definitions, Spec({{253, 1}, {255, 1}, {0, 1}})), 2u);
    // No two-key match: the first definition starting with the date.
    EXPECT_EQ(FindHeadingOrder(definitions, Spec({{253, 1}, {0, 1}})), 1u);
    // A definition with fewer keys matches only a cut of the same length.
    EXPECT_EQ(FindHeadingOrder(definitions, Spec({{255, 1}, {254, 1}})), 3u);
    // Directions count: nothing starts with the title ascending.
    EXPECT_EQ(FindHeadingOrder(definitions, Spec({{254, 1}})), std::nullopt);
    // Options count as well.
    SortSpec yearOnly = Spec({{0, 1}});
    yearOnly.yearOnly = 1;
    EXPECT_EQ(FindHeadingOrder(definitions, yearOnly), std::nullopt);
}

} // namespace
} // namespace qx
