// The editor settings record in its profile section: exact texts, round trip, forgiving loads.
#include <gtest/gtest.h>

#include "foundation/editor/editor_settings.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Checks how the editor settings are written to a profile section, read back and parsed from
// single texts. Each test gets its own fixture, and with it its own ScopedConfigDir, before it
// touches the profile. Some tests save a record and then overwrite single entries, to see which
// values a load takes over and which it leaves as they were. The colour and font parsers are also
// run alone, on complete and incomplete texts.
class EditorSettingsTest : public ::testing::Test {
protected:
    test::ScopedConfigDir config;
};

TEST_F(EditorSettingsTest, SavesTheDocumentedTexts)
{
    KxEditorSettings settings;
    ASSERT_TRUE(SaveEditorSettings(settings));
    EXPECT_EQ(GetProfileString(kScriptEditorSection, ""), "1");
    EXPECT_EQ(GetProfileString(kScriptEditorSection, "Font"), "Courier New,-13");
    EXPECT_EQ(GetProfileInt(kScriptEditorSection, "TabSize", 0), 4);
    EXPECT_EQ(GetProfileInt(kScriptEditorSection, "SyntaxColoring", 0), 1);
    // The colour is written as eight hexadecimal digits, followed by the two style flags as 0 or
    // 1.
    EXPECT_EQ(GetProfileString(kScriptEditorSection, "Color1"), "0x00ff0000,0,0");
    EXPECT_EQ(GetProfileString(kScriptEditorSection, "Color5"), "0x00000000,1,0");
}

TEST_F(EditorSettingsTest, RoundTripOfEveryValue)
{
    KxEditorSettings saved;
    // The face, height, tab size and colouring differ from the built-in values checked above, so
    // an entry that was not saved or not loaded would break the comparison.
    saved.face = "DejaVu Sans Mono";
    saved.fontHeight = -17;
    saved.tabSize = 8;
    saved.autoIndent = false;
    saved.keywordCase = false;
    saved.colouring = false;
    saved.classes[3] = {MakeColour(1, 2, 3), true, true};
    saved.classes[9].italic = true;
    ASSERT_TRUE(SaveEditorSettings(saved, "Import File Editor"));
    KxEditorSettings loaded;
    // Both calls must name the same section, since the default one is not written here.
    ASSERT_TRUE(LoadEditorSettings(loaded, "Import File Editor"));
    EXPECT_EQ(loaded, saved);
}

TEST_F(EditorSettingsTest, UnsavedSectionKeepsTheBuiltInValues)
{
    // A tab size alone does not make the section count as saved: the load returns false and the 8
    // is not taken over.
    WriteProfileInt(kScriptEditorSection, "TabSize", 8);
    KxEditorSettings settings;
    EXPECT_FALSE(LoadEditorSettings(settings));
    EXPECT_EQ(settings, KxEditorSettings{});
}

// A text without a comma is rejected and leaves the class as it was. After the first comma,
// missing or unreadable parts count as 0, so "0xff,1" has its second flag off and ",x" gives black
// with no flags. Any number other than 0, such as 7, switches a flag on.
TEST_F(EditorSettingsTest, ColourTexts)
{
    struct Case {
        const char* text;
        bool applied;
        KxColorClass result;
    } cases[] = {
        {"0xff,1,1", true, {0x0000FF, true, true}},
        {"255", false, {0x123456, false, false}},
        {"0xff,1", true, {0x0000FF, true, false}},
        {"0xff000080,0,7", true, {0x000080, false, true}}, // the top byte is no colour
        {"010,0,0", true, {8, false, false}},              // octal, as the base says
        {",x", true, {0, false, false}},
    };
    for (const Case& c : cases) {
        KxColorClass colourClass{0x123456, false, false};
        EXPECT_EQ(ParseColourClass(c.text, colourClass), c.applied) << c.text;
        EXPECT_EQ(colourClass, c.result) << c.text;
    }
    // Writing drops the top byte as well, so FF0000FF comes out as 000000ff.
    EXPECT_EQ(FormatColourClass({0xFF0000FF, true, false}), "0x000000ff,1,0");
}

TEST_F(EditorSettingsTest, OutOfRangeTabSizeKeepsThePreviousOne)
{
    for (bool withFont : {false, true}) {
        KxEditorSettings saved;
        ASSERT_TRUE(SaveEditorSettings(saved));
        WriteProfileInt(kScriptEditorSection, "TabSize", 25);
        // Blanking the font shows that the tab size is checked in the same way whether or not a
        // font can be read.
        if (!withFont)
            WriteProfileString(kScriptEditorSection, "Font", "");
        KxEditorSettings settings;
        // 6 is neither the saved default of 4 nor one of the values written, so seeing it again
        // proves that the load left the field alone.
        settings.tabSize = 6;
        ASSERT_TRUE(LoadEditorSettings(settings));
        EXPECT_EQ(settings.tabSize, 6) << withFont;
        WriteProfileInt(kScriptEditorSection, "TabSize", 0);
        ASSERT_TRUE(LoadEditorSettings(settings));
        EXPECT_EQ(settings.tabSize, 6) << withFont;
    }
}

// A missing face or a missing comma rejects the text and leaves both outputs alone. A height of 0
// is replaced by the default, and a long face name is cut to 31 characters.
TEST_F(EditorSettingsTest, FontTexts)
{
    struct Case {
        const char* text;
        bool applied;
        const char* face;
        int height;
    } cases[] = {
        {"Courier New,-13", true, "Courier New", -13},
        {",12", false, "Keep", -1},
        {"Mono", false, "Keep", -1},
        {"Mono,0", true, "Mono", kDefaultEditorFontHeight},
        {"A Face Name Longer Than Thirty-One Letters,-9", true, "A Face Name Longer Than Thirty-",
         -9},
    };
    for (const Case& c : cases) {
        std::string face = "Keep";
        int height = -1;
        EXPECT_EQ(ParseEditorFont(c.text, face, height), c.applied) << c.text;
        EXPECT_EQ(face, c.face);
        EXPECT_EQ(height, c.height);
    }
}

} // namespace
} // namespace qx
