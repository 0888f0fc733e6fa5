// Anchored controls: where each flag puts a control as its dialog grows or shrinks.
#include "foundation/views/control_anchor.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(ControlAnchor, EachFlagMovesTheEdgesItNames)
{
    const AnchorRect designed{10, 20, 110, 70};
    const AnchorRect current{12, 22, 100, 60}; // edges a flag leaves alone keep these
    const struct {
        std::uint32_t flags;
        int dx, dy;
        AnchorRect expected;
    } cases[] = {
        {0, 50, 30, current},
        {kAnchorStretchRight, 50, 30, {12, 22, 160, 60}},
        {kAnchorStretchDown, 50, 30, {12, 22, 100, 100}},
        {kAnchorStretchRight | kAnchorStretchDown, 50, 30, {12, 22, 160, 100}},
        {kAnchorMoveRight, 50, 30, {60, 22, 160, 60}},
        {kAnchorMoveDown, 50, 30, {12, 50, 100, 100}},
        {kAnchorStretchRight | kAnchorMoveDown, 50, 30, {12, 50, 160, 100}},
        // A later flag overrides the right edge an earlier one set.
        {kAnchorStretchRight | kAnchorMoveRight, 50, 30, {60, 22, 160, 60}},
        // Shrinking: thirds are truncated toward zero (-10 / 3 = -3, -20 / 3 = -6).
        {kAnchorMoveDown, -5, -10, {12, 10, 100, 60}},
        {kAnchorLastThird, 0, -10, {12, 14, 100, 61}},
        {kAnchorMoveThird, 0, -10, {12, 17, 100, 67}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnchorControl(designed, current, c.flags, c.dx, c.dy), c.expected)
            << std::hex << c.flags << std::dec << " " << c.dx << "," << c.dy;
}

TEST(ControlAnchor, ThreeStackedEditorsShareTheNewHeight)
{
    // Three editors of height 40 with 10 between them, their labels above the second and third.
    const AnchorRect first{0, 0, 100, 40}, second{0, 50, 100, 90}, third{0, 100, 100, 140};
    const AnchorRect secondLabel{0, 45, 50, 50}, thirdLabel{0, 95, 50, 100};
    for (int dy : {0, 30, 31, 32, 300}) {
        const auto a = AnchorControl(first, first, kAnchorStretchRight | kAnchorGrowThird, 20, dy);
        const auto b =
            AnchorControl(second, second, kAnchorStretchRight | kAnchorMiddleThird, 20, dy);
        const auto c = AnchorControl(third, third, kAnchorStretchRight | kAnchorLastThird, 20, dy);
        // Nothing overlaps; truncated thirds may leave a pixel or two of the growth unused.
        EXPECT_EQ(b.top - a.bottom, 10) << dy;
        EXPECT_GE(c.top - b.bottom, 10) << dy;
        EXPECT_LE(c.top - b.bottom, 11) << dy;
        EXPECT_GE(c.bottom, third.bottom + dy - 2) << dy;
        EXPECT_LE(c.bottom, third.bottom + dy) << dy;
        EXPECT_EQ(a.right, 120);
        // The labels stay just above their editors.
        EXPECT_EQ(AnchorControl(secondLabel, secondLabel, kAnchorMoveThird, 20, dy).bottom, b.top);
        EXPECT_EQ(AnchorControl(thirdLabel, thirdLabel, kAnchorMoveTwoThirds, 20, dy).bottom,
                  c.top);
    }
}

} // namespace
} // namespace qx
