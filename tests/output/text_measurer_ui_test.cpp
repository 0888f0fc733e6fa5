#include "output/citations/text_measurer_ui.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(ScreenTextMeasurerTest, WidthsGrowWithTextAndSize)
{
    ScreenTextMeasurer measurer;
    const int32_t one = measurer.MeasureTwips("Times New Roman", 12, "0");
    const int32_t two = measurer.MeasureTwips("Times New Roman", 12, "00");
    const int32_t large = measurer.MeasureTwips("Times New Roman", 24, "00");
    EXPECT_GT(one, 0);
    // A twelve-point digit is about half an em (120 twips), never wider than the em.
    EXPECT_LE(one, 240);
    EXPECT_NEAR(two, 2 * one, 30);
    EXPECT_GT(large, two);
    EXPECT_EQ(measurer.MeasureTwips("Times New Roman", 12, "0\t"),
              measurer.MeasureTwips("Times New Roman", 12, "0 "));
    EXPECT_EQ(measurer.MeasureTwips("Times New Roman", 12, ""), 0);
}

} // namespace
} // namespace qx
