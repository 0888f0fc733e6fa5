/*
 * Checks the value types that describe styled output: the font, the paragraph and the page format.
 * Much rests on Differs, which decides whether two formats count as the same, so the tests pin
 * down both what it compares and what it ignores. The remaining tests cover limits on stored
 * values, such as the face length and the number of tab stops, and the page defaults.
 */
#include "output/styled_format.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(FontDescriptorTest, DiffersIgnoresFaceCaseOnly)
{
    const FontDescriptor arial("Arial", 1, 10, 0);
    EXPECT_FALSE(arial.Differs(FontDescriptor("ARIAL", 1, 10, 0)));
    EXPECT_TRUE(arial.Differs(FontDescriptor("Arial Black", 1, 10, 0)));
    EXPECT_TRUE(arial.Differs(FontDescriptor("Arial", 2, 10, 0)));
    EXPECT_TRUE(arial.Differs(FontDescriptor("Arial", 1, 11, 0)));
    EXPECT_TRUE(arial.Differs(FontDescriptor("Arial", 1, 10, 204)));
}

TEST(FontDescriptorTest, FaceHoldsAtMost31BytesAndStopsAtZero)
{
    // Forty characters are cut to 31, which leaves room for a terminating zero in a 32-byte face
    // name, the size Windows uses.
    const std::string longFace(40, 'x');
    EXPECT_EQ(FontDescriptor(longFace, 0, 12, 0).Face(), std::string(31, 'x'));
    // The explicit length of 7 carries the zero byte and "bol" into the string; without it the
    // literal would already end at "Sym" and the test would prove nothing.
    EXPECT_EQ(FontDescriptor(std::string("Sym\0bol", 7), 0, 12, 0).Face(), "Sym");
}

TEST(FontDescriptorTest, SuperscriptWinsOverSubscript)
{
    // With both bits set only superscript is reported, so callers never see a font that is both at
    // once. The last check shows that subscript is reported when it stands alone.
    const FontDescriptor both("", SinkStyle::kSuperscript | SinkStyle::kSubscript, 12, 0);
    EXPECT_TRUE(both.IsSuperscript());
    EXPECT_FALSE(both.IsSubscript());
    EXPECT_TRUE(FontDescriptor("", SinkStyle::kSubscript, 12, 0).IsSubscript());
}

TEST(ParagraphFormatTest, TwentyFirstTabStopIsIgnored)
{
    ParagraphFormat format;
    for (int i = 0; i < 20; ++i)
        format.AddTabStop(720 * (i + 1), 0);
    // The copy is taken with all 20 slots filled, so the comparison below also shows that the
    // extra tab stop did not overwrite an earlier one.
    const ParagraphFormat before = format;
    format.AddTabStop(99999, 2);
    EXPECT_EQ(format.tabCount, 20);
    EXPECT_FALSE(format.Differs(before));
}

TEST(ParagraphFormatTest, DiffersComparesValuesAndTabStopsInUse)
{
    ParagraphFormat base;
    base.AddTabStop(1440, 2);
    // Each change is a lambda without captures, which converts to a plain function pointer. One
    // case alters slot 5 while only one tab stop is in use, and that must not count as a
    // difference.
    struct Case {
        const char* name;
        void (*change)(ParagraphFormat&);
        bool differs;
    };
    const Case cases[] = {
        {"same", [](ParagraphFormat&) {}, false},
        {"left indent", [](ParagraphFormat& f) { f.leftIndent = 1; }, true},
        {"right indent", [](ParagraphFormat& f) { f.rightIndent = 1; }, true},
        {"first indent", [](ParagraphFormat& f) { f.firstIndent = -1; }, true},
        {"alignment", [](ParagraphFormat& f) { f.alignment = 1; }, true},
        {"line spacing", [](ParagraphFormat& f) { f.lineSpacing = 2; }, true},
        {"space after", [](ParagraphFormat& f) { f.spaceAfter = 1; }, true},
        {"tab count", [](ParagraphFormat& f) { f.AddTabStop(2880, 0); }, true},
        {"tab position", [](ParagraphFormat& f) { f.tabs[0].position = 1441; }, true},
        {"tab kind", [](ParagraphFormat& f) { f.tabs[0].kind = 3; }, true},
        {"unused tab slot", [](ParagraphFormat& f) { f.tabs[5].position = 7; }, false},
    };
    // Compares in both directions, because Differs has to give the same answer whichever format it
    // is called on.
    for (const Case& c : cases) {
        ParagraphFormat changed = base;
        c.change(changed);
        EXPECT_EQ(changed.Differs(base), c.differs) << c.name;
        EXPECT_EQ(base.Differs(changed), c.differs) << c.name;
    }
}

TEST(PageFormatTest, Defaults)
{
    // Margins are in twips, 1440 to the inch: 1.25 inches left and right, 1 inch top and bottom.
    const PageFormat page;
    EXPECT_EQ(page.leftMargin, 1800);
    EXPECT_EQ(page.topMargin, 1440);
    EXPECT_EQ(page.rightMargin, 1800);
    EXPECT_EQ(page.bottomMargin, 1440);
    EXPECT_EQ(page.pageNumbers, 0);
    EXPECT_EQ(page.firstPageNumber, 1);
    EXPECT_EQ(page.notOnFirstPage, 0);
    EXPECT_EQ(page.position, kPageNumberInHeader);
    EXPECT_EQ(page.alignment, kAlignCentred);
    EXPECT_EQ(page.defaultFont.Face(), "Times New Roman");
    EXPECT_EQ(page.defaultFont.style, 0u);
    EXPECT_EQ(page.defaultFont.pointSize, 12);
    EXPECT_EQ(page.defaultFont.charset, 0u);
    EXPECT_FALSE(page.defaultParagraph.Differs(ParagraphFormat()));
}

} // namespace
} // namespace qx
