// The steps of the record window's scrolling while a selection is dragged past its edges.
#include <gtest/gtest.h>

#include "editing/drag_scroll.h"

namespace qx {
namespace {

TEST(DragScrollTest, EachStepLeavesThePointJustInsideTheEdgeItPassed)
{
    const struct {
        int y;
        int height;
        int step;
    } cases[] = {
        {0, 400, 0},    {399, 400, 0},   {200, 400, 0}, // inside: no step
        {400, 400, 26}, {450, 400, 76},                 // below: 26 pixels above the bottom
        {-1, 400, -11}, {-50, 400, -60},                // above: 10 pixels below the top
        {30, 26, 23},   {-5, 22, -10},                  // low areas centre the point
        {27, 27, 26},   {-5, 23, -15},                  // just tall enough for the margins
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DragScrollStep(c.y, c.height), c.step) << c.y << " in " << c.height;
        if (c.step != 0 && c.height > 26) {
            EXPECT_GE(c.y - c.step, 0); // the point is inside after the step
        }
    }
}

} // namespace
} // namespace qx
