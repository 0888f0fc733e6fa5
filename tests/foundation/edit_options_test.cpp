#include "foundation/editor/edit_options.h"

#include <gtest/gtest.h>

#include "foundation/editor/colour_classes.h"

namespace qx {
namespace {

TEST(EditOptions, NearestPaletteColour)
{
    struct Case {
        std::uint32_t colour;
        int index;
    };
    const Case cases[] = {
        {MakeColour(0, 0, 0), 0},        // exact hit
        {MakeColour(0, 128, 0), 2},      // the built-in comment green
        {MakeColour(255, 0, 255), 17},   // the built-in string magenta
        {MakeColour(250, 10, 5), 13},    // off the palette: nearest is red
        {MakeColour(64, 0, 0), 0},       // black and maroon are equally near: the first wins
        {MakeColour(255, 255, 250), 19}, // white over the cream (255,251,240)
        {MakeColour(255, 251, 240), 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestPaletteIndex(c.colour), c.index) << std::hex << c.colour;
    EXPECT_EQ(EditorPalette().size(), 20u);
}

TEST(EditOptions, FontSampleShowsPointsOfTheHeight)
{
    EXPECT_EQ(FontSampleText("Courier New", -13, 96), "Courier New, 10 pt");
    EXPECT_EQ(FontSampleText("Courier New", -16, 96), "Courier New, 12 pt");
    EXPECT_EQ(FontSampleText("Mono", -13, 120), "Mono, 8 pt");
    EXPECT_EQ(FontHeightOfPoints(10, 96), -13);
    EXPECT_EQ(FontHeightOfPoints(12, 96), -16);
}

} // namespace
} // namespace qx
