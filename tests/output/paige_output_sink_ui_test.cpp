// Formatted output written into a styled-text control.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange.h"
#include "output/paige_output_sink_ui.h"

namespace qx {
namespace {

// Gives each test a styled-text control inside a frame that is really shown. The frame is the
// parent and owns the control, so TearDown destroys only the frame.
class PaigeOutputSinkUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default font is shared state; resetting it keeps an earlier test from changing the
        // runs read here.
        ResetStyledTextDefaultFont();
        m_frame =
            new wxFrame(nullptr, wxID_ANY, wxS("preview"), wxDefaultPosition, wxSize(400, 300));
        m_edit = new CPaigeEdit(m_frame, wxID_ANY);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    wxFrame* m_frame = nullptr;
    CPaigeEdit* m_edit = nullptr;
};

TEST_F(PaigeOutputSinkUi, EachRunGetsItsOwnStyleAndParagraphsTheirFormat)
{
    // Old text is loaded first so that the check after BeginOutput proves the control was emptied.
    m_edit->LoadStyled(CStyledString("old text"));
    PaigeOutputSink sink(m_edit);
    sink.BeginOutput();
    EXPECT_EQ(m_edit->GetLastPosition(), 0);
    sink.m_currentParagraph.leftIndent = 720;
    sink.m_currentFont = FontDescriptor("Arial", SinkStyle::kBold, 12, 0);
    sink.WriteString("a");
    sink.m_currentFont = FontDescriptor("Arial", 0x08, 12, 0); // bit 8 means nothing here
    sink.WriteString("b\t");
    // Changed in the middle of a paragraph, after a tab: the indent must wait for the next
    // paragraph start.
    sink.m_currentParagraph.leftIndent = 1440;
    sink.m_currentFont = FontDescriptor("Arial", SinkStyle::kSuperscript, 12, 0);
    sink.WriteString("c\r");
    sink.m_currentParagraph.alignment = kAlignCentred;
    sink.m_currentFont = FontDescriptor("Symbol", 0, 10, 2);
    sink.WriteString("p");
    sink.EndOutput();

    const CStyledString shown = m_edit->ReadStyled();
    EXPECT_EQ(shown.GetText(), "ab\tc\rp");
    // The runs are "a", "b" with its tab, "c" with its paragraph end, and "p".
    ASSERT_EQ(shown.GetRuns().GetSize(), 4);
    EXPECT_EQ(shown.GetRuns()[0].styleBits, FormatRun::kBold);
    EXPECT_EQ(shown.GetRuns()[1].styleBits, 0);
    EXPECT_EQ(shown.GetRuns()[1].length, 2);
    EXPECT_EQ(shown.GetRuns()[2].styleBits, FormatRun::kSuperscript);
    EXPECT_EQ(shown.GetRuns()[3].charSet, 2);
    EXPECT_EQ(shown.GetRuns()[3].GetFaceName(), "Symbol");

    // The tab did not start a paragraph, so the first paragraph keeps the first indent; the
    // second takes the format current after the paragraph end.
    wxRichTextAttr first;
    wxRichTextAttr second;
    m_edit->GetStyle(0, first);
    // Position 5 is the "p": "ab", the tab, "c" and the paragraph end take 0 to 4.
    m_edit->GetStyle(5, second);
    EXPECT_EQ(first.GetLeftIndent(), 127);
    EXPECT_EQ(second.GetLeftIndent(), 254);
    EXPECT_EQ(second.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    // Output leaves the caret at the start and does not count as an edit by the user.
    EXPECT_EQ(m_edit->GetInsertionPoint(), 0);
    EXPECT_FALSE(m_edit->IsModified());
}

// Lengths go from twips to tenths of a millimetre, 1440 twips being 254, and fractions are
// dropped: 288 twips are 50.8 and give 50.
TEST(ParagraphAttrFromFormatTest, ConvertsTwipsAndCodes)
{
    ParagraphFormat format;
    format.leftIndent = 1440;
    format.firstIndent = -720;
    format.rightIndent = 288;
    format.lineSpacing = 1;
    format.spaceAfter = 2;
    format.alignment = kAlignJustified;
    format.AddTabStop(2880, 2);
    const wxRichTextAttr attr = ParagraphAttrFromFormat(format);
    // wx counts the left indent for the first line and adds the sub-indent for the others. The
    // first line is at 1440 - 720 = 720 twips, or 127, and the rest lie another 127 in.
    EXPECT_EQ(attr.GetLeftIndent(), 127);
    EXPECT_EQ(attr.GetLeftSubIndent(), 127);
    EXPECT_EQ(attr.GetRightIndent(), 50);
    // wx gives line spacing in tenths of a line, so 15 is one and a half.
    EXPECT_EQ(attr.GetLineSpacing(), 15);
    EXPECT_EQ(attr.GetParagraphSpacingAfter(), 63); // one and a half lines: 360 twips
    EXPECT_EQ(attr.GetAlignment(), wxTEXT_ALIGNMENT_JUSTIFIED);
    ASSERT_EQ(attr.GetTabs().GetCount(), 1u);
    EXPECT_EQ(attr.GetTabs()[0], 508);
    // A code below the known range gives no space.
    format.spaceAfter = -1;
    EXPECT_EQ(ParagraphAttrFromFormat(format).GetParagraphSpacingAfter(), 0);
}

} // namespace
} // namespace qx
