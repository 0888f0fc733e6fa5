// The numbering layout of reference lists: label widths, tab stops and indents, and the
// layout as it reaches an output sink.
#include <gtest/gtest.h>

#include "output/citations/numbering_layout.h"

namespace qx {
namespace {

// A fixed pitch of 100 twips a byte at 10 points that remembers what it measured.
struct RecordingMeasurer : FixedPitchTextMeasurer {
    int32_t MeasureTwips(std::string_view face, int32_t pointSize, std::string_view text) override
    {
        measured.emplace_back(text);
        faces.emplace_back(face);
        return FixedPitchTextMeasurer::MeasureTwips(face, pointSize, text);
    }
    std::vector<std::string> measured;
    std::vector<std::string> faces;
};

BibliographyLayout Layout(int32_t alignment, int32_t first, int32_t hanging, int32_t start = 1)
{
    BibliographyLayout layout;
    layout.fontFace = "Arial";
    layout.fontSize = 10;
    ReferenceListSettings& list = layout.referenceList;
    list.numbered = 1;
    list.alignment = alignment;
    list.firstNumber = start;
    list.numberPrefix = CStyledString("[");
    list.numberSuffix = CStyledString("]");
    list.firstLineIndent = first;
    list.hangingIndent = hanging;
    return layout;
}

TEST(NumberingLayoutTest, TheWidestLabelHasTheDigitsOfTheLastNumber)
{
    const struct {
        int32_t start, entries;
        const char* label;
    } cases[] = {{1, 9, "[0]\t"}, {1, 10, "[00]\t"}, {95, 10, "[000]\t"}, {1, 0, "[0]\t"}};
    for (const auto& c : cases) {
        RecordingMeasurer measurer;
        ParagraphFormat paragraph;
        SetNumberingLayout(Layout(0, 0, 0, c.start), paragraph, c.entries, measurer);
        EXPECT_EQ(measurer.measured, std::vector<std::string>{c.label}) << c.start;
        EXPECT_EQ(measurer.faces, std::vector<std::string>{"Arial"});
    }
}

TEST(NumberingLayoutTest, TabStopsAndIndentsByAlignment)
{
    using Kind = TabKind;
    const struct {
        int32_t alignment, first, hanging, entries;
        std::vector<TabStop> tabs;
        int32_t left, firstIndent;
    } cases[] = {
        // "[0]\t" is 400 twips: one left tab on the 180 grid; later lines under the text.
        {0, 0, 0, 5, {{540, int32_t(Kind::kLeft)}}, 540, -540},
        // "[00]" 400 ends at 540 (right); "[00]\t" 500 also 540, so the text moves to 720.
        {1, 0, 0, 10, {{540, int32_t(Kind::kRight)}, {720, int32_t(Kind::kLeft)}}, 720, -720},
        // A hanging indent beyond the first line starts later lines after the number.
        {0, 360, 720, 5, {{900, int32_t(Kind::kLeft)}}, 1620, -1260},
        // A first-line indent beyond the hanging indent keeps both.
        {0, 720, 360, 5, {{1260, int32_t(Kind::kLeft)}}, 360, 360},
    };
    for (const auto& c : cases) {
        FixedPitchTextMeasurer measurer;
        ParagraphFormat paragraph;
        SetNumberingLayout(Layout(c.alignment, c.first, c.hanging), paragraph, c.entries, measurer);
        ASSERT_EQ(paragraph.UsedTabCount(), static_cast<int>(c.tabs.size()));
        for (size_t i = 0; i < c.tabs.size(); ++i) {
            EXPECT_EQ(paragraph.tabs[i].position, c.tabs[i].position) << i;
            EXPECT_EQ(paragraph.tabs[i].kind, c.tabs[i].kind) << i;
        }
        EXPECT_EQ(paragraph.leftIndent, c.left);
        EXPECT_EQ(paragraph.firstIndent, c.firstIndent);
        EXPECT_EQ(paragraph.leftIndent + paragraph.firstIndent, c.first); // first line at F
    }
}

TEST(NumberingLayoutTest, RightAlignedTabsStayAGridApart)
{
    // A wide tab measures nothing more than a blank, so the second tab is the first + 180.
    struct NarrowTab : TextMeasurer {
        int32_t MeasureTwips(std::string_view, int32_t, std::string_view text) override
        {
            return text.back() == '\t' ? 300 : 350;
        }
    } measurer;
    ParagraphFormat paragraph;
    SetNumberingLayout(Layout(1, 0, 0), paragraph, 3, measurer);
    ASSERT_EQ(paragraph.UsedTabCount(), 2);
    EXPECT_EQ(paragraph.tabs[0].position, 360);
    EXPECT_EQ(paragraph.tabs[1].position, 540);
}

TEST(NumberingLayoutTest, UnnumberedListsKeepTheirTabsAndOnlyIndent)
{
    for (const bool numbered : {false, true}) {
        BibliographyLayout layout = Layout(numbered ? 2 : 0, 360, 720);
        layout.referenceList.numbered = numbered ? 1 : 0;
        ParagraphFormat paragraph;
        paragraph.AddTabStop(2000, int32_t(TabKind::kCentred));
        RecordingMeasurer measurer;
        SetNumberingLayout(layout, paragraph, 20, measurer);
        EXPECT_TRUE(measurer.measured.empty());
        EXPECT_EQ(paragraph.UsedTabCount(), 1);
        EXPECT_EQ(paragraph.leftIndent, 720);
        EXPECT_EQ(paragraph.firstIndent, -360);
    }
}

TEST(NumberingLayoutTest, ApplyLayoutToOutputSetsThePageFontAndParagraph)
{
    BibliographyLayout layout = Layout(0, 0, 0);
    layout.pageSetup.leftMargin = 1000;
    layout.pageSetup.bottomMargin = 900;
    layout.pageSetup.numberPages = 0;
    layout.referenceList.lineSpacing = 2;
    layout.referenceList.spaceAfter = 4; // a page break: the formatter writes the form feed
    StyledOutputSink sink;
    FixedPitchTextMeasurer measurer;
    ApplyLayoutToOutput(sink, layout, 12, measurer);
    EXPECT_EQ(sink.m_pageFormat.leftMargin, 1000);
    EXPECT_EQ(sink.m_pageFormat.bottomMargin, 900);
    EXPECT_EQ(sink.m_pageFormat.pageNumbers, 0);
    EXPECT_EQ(sink.m_pageFormat.defaultFont.Face(), "Arial");
    EXPECT_EQ(sink.m_pageFormat.defaultFont.pointSize, 10);
    const ParagraphFormat& paragraph = sink.m_pageFormat.defaultParagraph;
    EXPECT_EQ(paragraph.lineSpacing, 2);
    EXPECT_EQ(paragraph.spaceAfter, 0);
    EXPECT_EQ(paragraph.UsedTabCount(), 1);
    EXPECT_FALSE(sink.m_currentParagraph.Differs(paragraph));
}

} // namespace
} // namespace qx
