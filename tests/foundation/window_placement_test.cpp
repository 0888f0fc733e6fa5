/*
 * Checks how window placements and fonts are stored in the profile and read back, along with the
 * arithmetic for cascading, tab order and units. Placements go through a text of ten numbers,
 * fonts through separate profile entries with the size in points. Unit conversions depend on a
 * shared screen resolution, and profile items and printer charsets are remembered between calls.
 * Tests therefore have to set the resolution and drop what is remembered before they rely on
 * either.
 */
#include "foundation/window/window_placement.h"

#include <gtest/gtest.h>

#include "foundation/foundation_services.h"
#include "foundation/window/font_settings.h"
#include "foundation/window/screen_metrics.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Gives each test a configuration directory of its own, no remembered profile items and 96 pixels
// per inch.
class PlacementAndFonts : public ::testing::Test {
protected:
    PlacementAndFonts()
    {
        ProfileItem::ForgetAll();
        SetScreenPixelsPerInch(96, 96);
    }
    // The body runs before m_config is destroyed, so the items are forgotten while the directory
    // is still in place.
    ~PlacementAndFonts() override { ProfileItem::ForgetAll(); }
    test::ScopedConfigDir m_config;
};

TEST_F(PlacementAndFonts, PlacementRoundTripAndShowCommands)
{
    struct Case {
        unsigned flags, showCmd, expectedShow;
    };
    // Flag 2 marks a minimized window that was maximized before. A window is not reopened
    // minimized: the flag decides between maximized and normal.
    const Case cases[] = {
        {0, SW_SHOWNORMAL, SW_SHOWNORMAL},
        {2, SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {2, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED}, // restores to maximized
        {0, SW_SHOWMINIMIZED, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        const WindowPlacement written{
            c.flags, c.showCmd, {-32000, -32000}, {-4, -4}, {10, 20, 810, 620}};
        ASSERT_TRUE(WriteWindowPlacement("Frame", written));
        WindowPlacement read;
        ASSERT_TRUE(ReadWindowPlacement("Frame", read));
        WindowPlacement expected = written;
        // The flag has done its work once the show command is chosen, so it reads back as 0.
        expected.flags = 0;
        expected.showCmd = c.expectedShow;
        EXPECT_EQ(read, expected);
    }
    // The text is from the last row and still holds show command 2, minimized: the mapping happens
    // on reading, not on writing.
    EXPECT_EQ(GetProfileString("Frame", "Window Placement"),
              "0,2,-32000,-32000,-4,-4,10,20,810,620");
}

TEST_F(PlacementAndFonts, PlacementTextMustHoldExactlyTenNumbers)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Blanks may follow a comma but not precede one, and a number that does not fit 32 bits is
    // refused.
    const Case cases[] = {
        {"0,1,-1,-1,-1,-1,10,20,30,40", true},
        {"0, 1, -1,  -1, -1, -1, 10, 20, 30, 40", true},
        {"0,1,-1,-1,-1,-1,10,20,30", false},       // nine
        {"0,1,-1,-1,-1,-1,10,20,30,40,50", false}, // eleven
        {"0,1,-1,-1,-1,-1,10,20,30,4x", false},
        {"text", false},
        {"", false},
        {"-1,1,0,0,0,0,0,0,0,0", false}, // flags are unsigned
        {"0 ,1,0,0,0,0,0,0,0,0", false},
        {"0,1,0,0,0,0,0,0,0,99999999999", false},
    };
    for (const Case& c : cases) {
        WindowPlacement p;
        // 77 is a marker: a text that is refused must leave the placement as it was.
        p.showCmd = 77;
        EXPECT_EQ(ParseWindowPlacement(c.text, p), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(p.showCmd, 77u) << c.text;
        }
    }
    WindowPlacement bare, blanks;
    ASSERT_TRUE(ParseWindowPlacement("2,3,1,2,3,4,5,6,7,8", bare));
    ASSERT_TRUE(ParseWindowPlacement("2, 3, 1, 2, 3, 4, 5, 6, 7, 8", blanks));
    EXPECT_EQ(bare, blanks);
    WindowPlacement untouched;
    EXPECT_FALSE(ReadWindowPlacement("Nothing Saved", untouched));
}

TEST_F(PlacementAndFonts, CascadeAndTabCycle)
{
    // The offset is 10 + 20 * (count % 10), and the size is the parent's less the offset and a
    // margin of 10: for count 9, 190 and 800 - 190 - 10 = 600.
    EXPECT_EQ(CascadeNewChild(800, 600, 0, 20), (CascadeRect{10, 10, 780, 580}));
    EXPECT_EQ(CascadeNewChild(800, 600, 9, 20), (CascadeRect{190, 190, 600, 400})); // tenth window
    EXPECT_EQ(CascadeNewChild(800, 600, 10, 20),
              (CascadeRect{10, 10, 780, 580})); // eleventh starts over
    EXPECT_EQ(CascadeNewChild(800, 600, 19, 20), (CascadeRect{190, 190, 600, 400}));
    // 50 - 70 - 10 would be negative, so both sides are held at the minimum of 100.
    EXPECT_EQ(CascadeNewChild(50, 30, 3, 20), (CascadeRect{70, 70, 100, 100}));

    EXPECT_EQ(NextTabStop(3, 2, false), 0);
    EXPECT_EQ(NextTabStop(3, 0, true), 2);
    EXPECT_EQ(NextTabStop(3, 1, false), 2);
    // With no current control, even a backward step goes to the first one; with no controls at all
    // the result is -1.
    EXPECT_EQ(NextTabStop(3, -1, true), 0);
    EXPECT_EQ(NextTabStop(0, -1, false), -1);

    EXPECT_EQ(GetDefaultToMaximized(), 0);
    SetDefaultToMaximized(1);
    EXPECT_EQ(GetProfileInt("Application Options", "Default to Maximized", 0), 1);
}

TEST_F(PlacementAndFonts, PointsPixelsAndTwips)
{
    EXPECT_EQ(MulDiv(-16, 72, 96), -12);
    // A result beyond 32 bits gives -1, which cannot be told from a true -1.
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 2, 1), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF); // no 32-bit overflow inside
    EXPECT_EQ(PointsToPixelsY(12), 16);
    EXPECT_EQ(TwipsToPixelsX(1440), 96);
    EXPECT_EQ(PixelsToTwipsY(96), 1440);
    // Different values per axis show which one is used: 720 * 120 / 1440 = 60 across, 10 * 144 /
    // 72 = 20 down.
    SetScreenPixelsPerInch(120, 144);
    EXPECT_EQ(TwipsToPixelsX(720), 60);
    EXPECT_EQ(PointsToPixelsY(10), 20);
    SetScreenPixelsPerInch(0, 0); // ignored
    EXPECT_EQ(ScreenPixelsPerInchY(), 144);
}

TEST_F(PlacementAndFonts, FontSettings)
{
    const LogFont made =
        MakeLogFont("A face name that is longer than thirty-one characters", 12, true, false, true);
    // 12 points at 96 pixels per inch are 16 pixels; the minus sign is the Windows way to ask for
    // character height.
    EXPECT_EQ(made.lfHeight, -16);
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_EQ(made.lfUnderline, 1);
    EXPECT_EQ(made.lfItalic, 0);
    EXPECT_EQ(made.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(made.lfFaceName.size(), kMaxFaceName);

    WriteFontSettings("Term List Options", MakeLogFont("Arial", 12, false, false, false));
    EXPECT_EQ(GetProfileInt("Term List Options", "Font Size", 0), 12); // stored positive
    const LogFont read = ReadFontSettings("Term List Options", "Times New Roman", 10);
    EXPECT_EQ(read.lfFaceName, "Arial");
    // The sign is not kept: the size is stored as 12 points and comes back as a positive 16.
    EXPECT_EQ(read.lfHeight, 16);
    EXPECT_EQ(read.lfCharSet, DEFAULT_CHARSET);
    WriteProfileInt("Old", "Font Size", -12); // as earlier versions stored it
    // A negative stored size counts as its absolute value, and the missing face name is filled
    // from the default.
    EXPECT_EQ(ReadFontSettings("Old", "Arial", 10).lfHeight, 16);
    EXPECT_EQ(ReadFontSettings("Absent", "Arial", 12),
              (LogFont{16, 0, 0, 0, DEFAULT_CHARSET, "Arial"}));

    ASSERT_EQ(StandardPointSizes().size(), 16u);
    EXPECT_EQ(StandardPointSizes().front(), 8);
    EXPECT_EQ(StandardPointSizes().back(), 72);
}

TEST_F(PlacementAndFonts, PrinterFontCharsets)
{
    int reads = 0;
    // The lambda holds a reference to a local variable, so the slot must be given another provider
    // before the test ends.
    PrinterFontsSlot().Install([&reads] {
        ++reads;
        return std::vector<std::pair<std::string, int>>{
            {"Arial", 0}, {"Symbol", 2}, {"Arial", 161}};
    });
    // A list remembered from an earlier lookup would hide the provider just installed.
    ForgetPrinterFontCharsets();
    int charset = -1;
    EXPECT_FALSE(GetPrinterFontCharset("", charset));
    EXPECT_TRUE(GetPrinterFontCharset("Arial", charset));
    EXPECT_EQ(charset, 0); // the first one listed wins
    EXPECT_TRUE(GetPrinterFontCharset("symbol", charset));
    EXPECT_EQ(charset, 2);
    EXPECT_FALSE(GetPrinterFontCharset("Missing", charset));
    // Several lookups, found or not, share one reading of the printer's fonts.
    EXPECT_EQ(reads, 1);
    PrinterFontsSlot().Install(FoundationHeadlessServices().printerFonts);
    // Without this, "Arial" would still be found in the remembered list after the provider has
    // changed.
    ForgetPrinterFontCharsets();
    EXPECT_FALSE(GetPrinterFontCharset("Arial", charset));
}

} // namespace
} // namespace qx
