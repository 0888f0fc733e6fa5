// Lines of styled text on a page: wrapping, tab stops, alignment, indents and spacing, measured
// with the fake context (10-point text: 100 twips a character, 240 a line).
#include "output/print/layout_line.h"

#include <gtest/gtest.h>

#include "tests/output/page_sink_fixture.h"

namespace qx {
namespace {

using test::kCharWidth;
using test::kLineHeight;
using test::PageSinkFixture;

// Lays the paragraphs out on a fresh sink, all in the one format, and returns the dump. At 40
// lines the page holds every case used here, so the result has "/" between lines and no page mark.
std::string LayOut(const std::vector<std::string>& paragraphs, const ParagraphFormat& format = {},
                   int columns = 20)
{
    PageSinkFixture f;
    f.Begin(columns, 40);
    for (const std::string& text : paragraphs)
        f.Para(text, format);
    f.End();
    return f.Dump();
}

// A line holds 20 characters. "The quick brown fox" is 19, so "jumps" wraps and the space between
// them goes. In the slash case 16 letters and the slash make 17, and the 8 letters after it no
// longer fit; of the two slashes expected, the first is text and the second is the dump's line
// mark. The 46-character word is cut into 20, 20 and 6.
TEST(PageLayout, WrapsAtSpacesAndSlashesAndCutsWordsLongerThanALine)
{
    struct Case {
        const char* name;
        std::vector<std::string> text;
        const char* pages;
    } cases[] = {
        {"spaces",
         {"The quick brown fox jumps over the lazy dog"},
         "The quick brown fox/jumps over the lazy/dog"},
        {"spaces at the break are dropped",
         {"aaaa bbbb cccc dddd    eeee"},
         "aaaa bbbb cccc dddd/eeee"},
        {"a slash stays on the first line",
         {"aaaaaaaaaaaaaaaa/bbbbbbbb"},
         "aaaaaaaaaaaaaaaa//bbbbbbbb"},
        {"a word longer than the line",
         {"abcdefghijklmnopqrstuvwxyz0123456789abcdefghij"},
         "abcdefghijklmnopqrst/uvwxyz0123456789abcd/efghij"},
        {"line break", {"one\ntwo"}, "one/two"},
        {"empty paragraph", {"a", "", "b"}, "a//b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayOut(c.text), c.pages) << c.name;
}

TEST(PageLayout, AChunkThatDoesNotFitMovesWholeToTheNextLine)
{
    PageSinkFixture f;
    f.Begin(20, 10);
    // The change of style between the writes makes two chunks. After "Hi " 17 columns are left and
    // the second chunk has 23 characters with no break in it, so it starts on a new line and only
    // there is cut, at 20. The space after "Hi" stays, as the line did not break inside that
    // chunk.
    f.sink.m_currentFont.style = SinkStyle::kBold;
    f.Write("Hi ");
    f.sink.m_currentFont.style = 0;
    f.Write("abcdefghijklmnopqrstuvw\r");
    f.End();
    EXPECT_EQ(f.Dump(), "Hi /abcdefghijklmnopqrst/uvw");
}

TEST(PageLayout, ADoubleByteCharacterIsNeverCutInTwo)
{
    // Fifteen Chinese characters (GBK, two bytes each) and no space: 21 columns take ten.
    std::string wang;
    for (int i = 0; i < 15; ++i)
        wang += "\xCD\xF5";
    PageSinkFixture f;
    f.Begin(21, 10);
    // Set before the write, because the bytes are measured and cut under the character set current
    // at that time. The odd 21st column would hold one byte, half a character, so it stays empty.
    f.sink.m_currentFont.charset = 134;
    f.Write(wang + "\r");
    f.End();
    // Ten characters are 20 bytes, which puts the cut at byte 20 of 30.
    EXPECT_EQ(f.Dump(), wang.substr(0, 20) + "/" + wang.substr(20));
}

// Default stops are the multiples of 720 twips beyond the indent, with the indent itself as the
// first stop when it is not zero. With an indent of 1000 on a page of 3000 that gives 1000, 1440,
// 2160 and 2880; the next, 3600, is past the edge.
TEST(PageLayout, DefaultTabStopsFollowTheLeftIndentUpToTheRightEdge)
{
    struct Case {
        std::int32_t indent;
        int columns;
        // Empty stands for the capped case: 20000 twips would have room for 27 stops, but the line
        // keeps 20.
        std::vector<std::int32_t> stops;
    } cases[] = {
        {720, 20, {720, 1440}},
        {0, 20, {720, 1440}},
        {1000, 30, {1000, 1440, 2160, 2880}},
        {720, 200, {}}, // 20 stops at most: 720 ... 14400
    };
    for (const Case& c : cases) {
        PageSinkFixture f;
        f.Begin(c.columns, 10);
        ParagraphFormat format;
        format.leftIndent = c.indent;
        f.sink.m_currentParagraph = format;
        // No paragraph end is written, so the line is still the composer's current one and its
        // stops can be read before it goes to the page.
        f.Write("x\t");
        const LayoutLine& line = f.sink.Composer().CurrentPage().currentLine;
        // Only the first tabCount entries are in use.
        std::vector<std::int32_t> stops(line.tabPositions.begin(),
                                        line.tabPositions.begin() + line.tabCount);
        if (c.stops.empty()) {
            ASSERT_EQ(line.tabCount, 20);
            EXPECT_EQ(stops.front(), 720);
            EXPECT_EQ(stops.back(), 14400);
        } else {
            EXPECT_EQ(stops, c.stops) << c.indent;
        }
    }
}

TEST(PageLayout, ARightTabStopPullsTabEndedTextAgainstIt)
{
    ParagraphFormat format;
    format.AddTabStop(1500, static_cast<std::int32_t>(TabKind::kRight));
    PageSinkFixture f;
    f.Begin(30, 10);
    // "bb" is 200 twips wide, so it is moved to run from 1300 to 1500.
    f.Para("a\tbb\tc", format); // "bb" is ended by a tab: it ends on the stop
    f.Para("a\tbb", format);    // ended by the paragraph end: it stays where written
    f.End();
    const LayoutLine first = f.Line(0);
    ASSERT_EQ(first.blocks.size(), 3u);
    EXPECT_EQ(first.blocks[1].text.GetText(), "bb");
    EXPECT_EQ(first.blocks[1].bounds.right, 1500);
    EXPECT_EQ(first.blocks[2].bounds.left, 2160); // the next default stop after 1500
    const LayoutLine second = f.Line(1);
    ASSERT_EQ(second.blocks.size(), 2u);
    // "a" takes the first 100 twips, and "bb" stays right behind it because no second tab came to
    // settle its place.
    EXPECT_EQ(second.blocks[1].bounds.left, kCharWidth);

    ParagraphFormat left;
    left.AddTabStop(1500, static_cast<std::int32_t>(TabKind::kLeft));
    PageSinkFixture g;
    g.Begin(30, 10);
    g.Para("a\tbb", left);
    g.End();
    EXPECT_EQ(g.Line(0).blocks[1].bounds.left, 1500);
}

TEST(PageLayout, IndentsAlignmentAndSpacing)
{
    ParagraphFormat hanging;
    // The first line starts at 500 - 500 = 0 and the wrapped one at 500.
    hanging.leftIndent = 500;
    hanging.firstIndent = -500;
    PageSinkFixture f;
    f.Begin(20, 20);
    f.Para("aaaa bbbb cccc dddd eeee", hanging);
    ParagraphFormat centred;
    centred.alignment = kAlignCentred;
    f.Para("abc", centred);
    ParagraphFormat right;
    right.alignment = kAlignRight;
    f.Para("abc", right);
    f.End();
    EXPECT_EQ(f.Dump(), "aaaa bbbb cccc dddd/eeee/abc/abc");
    EXPECT_EQ(f.Line(0).blocks[0].bounds.left, 0);
    EXPECT_EQ(f.Line(1).blocks[0].bounds.left, 500);
    EXPECT_EQ(f.Line(2).blocks[0].bounds.left, (2000 - 300) / 2);
    EXPECT_EQ(f.Line(3).blocks[0].bounds.left, 2000 - 300);
    EXPECT_EQ(f.Line(2).baseline - f.Line(2).bounds.top, 200); // the ascent

    // Line spacing adds half a line per step after every line, the paragraph's last one too;
    // the last line also gets the space after: none, one, one and a half or two lines for
    // codes 0 to 3, none for 4.
    struct Case {
        std::int32_t spacing, spaceAfter, secondLineTop, nextParagraphTop;
    } cases[] = {
        {0, 0, 240, 480}, {2, 0, 480, 960}, {1, 0, 360, 720}, {0, 1, 240, 720},
        {0, 2, 240, 840}, {0, 3, 240, 960}, {0, 4, 240, 480}, {2, 1, 480, 1200},
    };
    for (const Case& c : cases) {
        ParagraphFormat format;
        format.lineSpacing = c.spacing;
        format.spaceAfter = c.spaceAfter;
        PageSinkFixture g;
        g.Begin(20, 20);
        g.Para("aaaa bbbb cccc dddd eeee", format);
        g.Para("x");
        g.End();
        EXPECT_EQ(g.Line(1).bounds.top, c.secondLineTop) << c.spacing << " " << c.spaceAfter;
        EXPECT_EQ(g.Line(2).bounds.top, c.nextParagraphTop) << c.spacing << " " << c.spaceAfter;
    }
}

TEST(PageLayout, SuperscriptIsMeasuredSmallerAndDrawnRaised)
{
    PageSinkFixture f;
    f.Begin(20, 10);
    f.Write("x");
    f.sink.m_currentFont.style = SinkStyle::kSuperscript;
    f.Write("2");
    f.sink.m_currentFont.style = 0;
    f.Write(" y\r");
    f.End();
    const LayoutLine line = f.Line(0);
    // 100 for "x", 58 for the reduced "2" (116 twips high), 200 for " y".
    EXPECT_EQ(line.blocks[0].bounds.right, 358);
    // Emptied so that the indexes below count only what PrintPage draws: one call for each run,
    // the "2" being the second.
    f.context.draws.clear();
    f.sink.PrintPage(f.context, 1);
    ASSERT_EQ(f.context.draws.size(), 3u);
    EXPECT_EQ(f.context.draws[1].text, "2");
    EXPECT_EQ(f.context.draws[1].baseline, line.baseline - line.Height() / 3);
    EXPECT_EQ(f.context.draws[1].height, 116);
}

TEST(PageLayout, LinesSurviveTheArchiveRoundTrip)
{
    PageSinkFixture f;
    f.Begin(20, 10);
    ParagraphFormat format;
    format.AddTabStop(1000, 2);
    f.Para("one\ttwo three four five six seven", format);
    f.End();
    const CStyledPage& page = f.sink.Composer().GetPage(0);
    CMemFile memory;
    {
        // The storing archive is closed before the file is rewound, since a CArchive buffers its
        // data and the last of it reaches the file on Close.
        CArchive ar(&memory, CArchive::store);
        const_cast<CStyledPage&>(page).Serialize(ar);
        ar.Close();
    }
    memory.SeekToBegin();
    CStyledPage copy;
    CArchive in(&memory, CArchive::load);
    copy.Serialize(in);
    // Asserted, not just expected, because the loop indexes both lists by the same number.
    ASSERT_EQ(copy.lines.size(), page.lines.size());
    for (size_t i = 0; i < page.lines.size(); ++i) {
        EXPECT_EQ(copy.lines[i].bounds, page.lines[i].bounds);
        EXPECT_EQ(copy.lines[i].tabPositions, page.lines[i].tabPositions);
        ASSERT_EQ(copy.lines[i].blocks.size(), page.lines[i].blocks.size());
        for (size_t b = 0; b < page.lines[i].blocks.size(); ++b)
            EXPECT_EQ(copy.lines[i].blocks[b].text, page.lines[i].blocks[b].text);
    }
    EXPECT_EQ(copy.textArea, page.textArea);
}

} // namespace
} // namespace qx
