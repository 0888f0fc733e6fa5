// What the main toolbar's font boxes accept from a choice or a typed text.
#include <gtest/gtest.h>

#include "foundation/views/font_boxes.h"

namespace qx {
namespace {

// Spaces around the number are dropped, but a sign, unit or fraction refuses the whole text
// instead of keeping the leading digits. The eleven-digit case would overflow a 32-bit int and has
// to be refused, not wrapped.
TEST(FontBoxesTest, SizeBoxTakesWholePointSizesInTheFontSheetsRange)
{
    const struct {
        const char* text;
        std::optional<int> points;
    } cases[] = {
        {"12", 12},
        {" 9 ", 9},
        {"1", 1},
        {"1638", 1638},
        {"1639", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"12pt", std::nullopt},
        {"10.5", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontBoxPointSize(c.text), c.points) << '"' << c.text << '"';
    EXPECT_EQ(FontBoxSizeText(14), "14");
    EXPECT_EQ(FontBoxSizeText(std::nullopt), ""); // a mixed selection
}

TEST(FontBoxesTest, NameBoxTakesAFaceCutToThirtyOneBytes)
{
    EXPECT_EQ(FontBoxFace(" Courier New "), "Courier New");
    EXPECT_EQ(FontBoxFace(""), std::nullopt);
    EXPECT_EQ(FontBoxFace("\t "), std::nullopt);
    // Forty bytes are cut to 31 rather than refused.
    const std::string longFace(40, 'x');
    EXPECT_EQ(FontBoxFace(longFace), longFace.substr(0, 31));
}

// Scopes nest: the end of the inner one brings back the outer text, and the end of the outer one
// leaves a null pointer, which callers must check before using it.
TEST(FontBoxesTest, TheChosenTextLastsAsLongAsItsScope)
{
    EXPECT_EQ(ChosenFontBoxText(), nullptr); // a key or script command: nothing chosen
    {
        FontBoxChoiceScope outer("Arial");
        {
            FontBoxChoiceScope inner("12");
            EXPECT_EQ(*ChosenFontBoxText(), "12");
        }
        EXPECT_EQ(*ChosenFontBoxText(), "Arial");
    }
    EXPECT_EQ(ChosenFontBoxText(), nullptr);
}

} // namespace
} // namespace qx
