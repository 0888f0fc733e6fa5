/*
 * Checks the conversion between styled strings, which are text plus format runs, and sinks, which
 * receive text under a current font. One direction writes a string's runs to a sink, filling gaps
 * from the page's default font; the other collects what a sink receives back into a string. Run
 * and sink style bits differ in layout, so the bit mapping is tested first, and the last test
 * sends a collected string through both directions.
 */
#include "output/styled_string_output.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(StyleBitsTest, RunToSinkAndBack)
{
    // The low three bits pass through unchanged, while 0x0100 maps to 0x20 and 0x0200 to 0x40, so
    // 0x0107 gives 0x27. Both raised and lowered bits together, 0x0300, cancel to 0, and other
    // bits are dropped.
    const std::pair<std::uint16_t, std::uint32_t> runToSink[] = {
        {0x0000, 0x00}, {0x0001, 0x01}, {0x0007, 0x07}, {0x0100, 0x20}, {0x0200, 0x40},
        {0x0300, 0x00}, {0x0107, 0x27}, {0x0008, 0x00}, {0x8000, 0x00}, {0x1000, 0x00},
    };
    for (const auto& [run, sink] : runToSink)
        EXPECT_EQ(RunStyleToSinkStyle(run), sink) << run;
    // The way back is not an exact mirror: 0x60, with both position bits set, gives 0x0100, so
    // superscript wins here instead of cancelling.
    const std::pair<std::uint32_t, std::uint16_t> sinkToRun[] = {
        {0x00, 0x0000}, {0x07, 0x0007}, {0x20, 0x0100},  {0x40, 0x0200},
        {0x60, 0x0100}, {0x08, 0x0000}, {0x100, 0x0000}, {0x23, 0x0103},
    };
    for (const auto& [sink, run] : sinkToRun)
        EXPECT_EQ(SinkStyleToRunStyle(sink), run) << sink;
}

TEST(StyleBitsTest, RunFromFont)
{
    // Style 0x41 splits into 0x40, which becomes 0x0200, and 0x01, giving 0x0201. The run keeps
    // only the low byte of the character set, so 0x1CC becomes 0xCC.
    const FormatRun run = MakeRunFromFont(FontDescriptor("Arial", 0x41, 10, 0x1CC), 5);
    EXPECT_EQ(run.length, 5);
    EXPECT_EQ(run.styleBits, 0x0201);
    EXPECT_EQ(run.pointSize, 10);
    EXPECT_EQ(run.GetFaceName(), "Arial");
    EXPECT_EQ(run.charSet, 0xCC);
    EXPECT_EQ(run.sourceSet, 0);
}

struct Written {
    std::string face;
    std::uint32_t style;
    std::int32_t size;
    std::uint32_t charset;
    std::string text;
    bool operator==(const Written&) const = default;
};

// Lets GoogleTest print readable values when a comparison fails. It must stay in the same
// namespace as Written to be found.
std::ostream& operator<<(std::ostream& out, const Written& w)
{
    return out << "{" << w.face << "," << w.style << "," << w.size << "," << w.charset << ",'"
               << w.text << "'}";
}

// Takes a snapshot of the current font at every write, so a test fails if the font is set only
// after the text it belongs to.
class RecordingStyledSink : public StyledOutputSink {
public:
    void WriteRun(const char* text, int length) override
    {
        written.push_back({m_currentFont.Face(), m_currentFont.style, m_currentFont.pointSize,
                           m_currentFont.charset,
                           std::string(text, static_cast<std::size_t>(length))});
    }
    std::vector<Written> written;
};

// Does not check run lengths against the text, because several cases need runs that are too long,
// too short or negative.
CStyledString Styled(const std::string& text, const std::vector<FormatRun>& runs)
{
    CStyledString string;
    string.Text() = text;
    for (const FormatRun& run : runs)
        string.Runs().Add(run);
    return string;
}

TEST(WriteStyledStringToSinkTest, RunsTakeTheirFormatOrTheDefaults)
{
    struct Case {
        const char* name;
        CStyledString string;
        std::vector<Written> expected;
    };
    // A run without a face takes the default face, and size 0 takes the default size. Its
    // character set falls back to 238 only when the run gives none, so 204 is kept. The run of
    // length -3 covers no text, which leaves "cd" to the default format.
    const Case cases[] = {
        {"faces, sizes, styles",
         Styled("BoldxY\tz",
                {FormatRun(0x0001, 10, "Arial", 4, 0), FormatRun(0x0000, 0, "", 1, 204),
                 FormatRun(0x0300, 9, "Symbol", 3, 2)}),
         {{"Arial", 0x01, 10, 0, "Bold"},
          {"Courier New", 0x00, 9, 204, "x"}, // a run without a face keeps its code page
          {"Symbol", 0x00, 9, 2, "Y\t"},
          {"Symbol", 0x00, 9, 2, "z"}}},
        {"superscript run",
         Styled("2", {FormatRun(0x0100, 0, "", 1)}),
         {{"Courier New", 0x20, 9, 238, "2"}}},
        {"no runs: default format", Styled("abc", {}), {{"Courier New", 0, 9, 238, "abc"}}},
        {"runs longer than the text are cut",
         Styled("abc", {FormatRun(0x0002, 0, "", 10), FormatRun(1, 0, "", 5)}),
         {{"Courier New", 0x02, 9, 238, "abc"}}},
        {"text past the runs in the default format",
         Styled("abcd", {FormatRun(0x0004, 14, "Arial", 2), FormatRun(1, 0, "", -3)}),
         {{"Arial", 0x04, 14, 0, "ab"}, {"Courier New", 0, 9, 238, "cd"}}},
        {"empty string", Styled("", {}), {}},
    };
    for (const Case& c : cases) {
        RecordingStyledSink sink;
        // The default font is bold on purpose: the expected styles show that neither text without
        // runs nor a run without a face inherits that bit.
        sink.m_pageFormat.defaultFont = FontDescriptor("Courier New", 0x01, 9, 238);
        WriteStyledStringToSink(sink, c.string);
        EXPECT_EQ(sink.written, c.expected) << c.name;
    }
}

TEST(StyledStringSinkTest, CollectsRunsWithControlBytes)
{
    // A new run starts when the font changes, not with every write: the tab cuts "ab\tc" into two
    // pieces, but they share a font and join into one run of length 4.
    StyledStringSink sink;
    sink.m_currentFont = FontDescriptor("Arial", SinkStyle::kBold, 10, 0);
    sink.WriteString("ab\tc");
    sink.m_currentFont = FontDescriptor("Arial", SinkStyle::kSuperscript, 10, 0);
    sink.WriteChar('2');
    sink.m_currentFont = FontDescriptor("Arial", 0, 10, 204);
    sink.WriteString("\xcc\r");
    const CStyledString& collected = sink.GetString();
    EXPECT_EQ(collected.GetText(), "ab\tc2\xcc\r");
    ASSERT_EQ(collected.GetRuns().GetSize(), 3);
    const FormatRun& bold = collected.GetRuns()[0];
    EXPECT_EQ(bold.length, 4);
    EXPECT_EQ(bold.styleBits, FormatRun::kBold);
    EXPECT_EQ(bold.pointSize, 10);
    EXPECT_EQ(bold.GetFaceName(), "Arial");
    EXPECT_EQ(collected.GetRuns()[1].styleBits, FormatRun::kSuperscript);
    EXPECT_EQ(collected.GetRuns()[2].charSet, 204);
    EXPECT_EQ(collected.GetRuns()[2].length, 2);

    // Written back through a sink, the collected string gives the same formats.
    RecordingStyledSink again;
    // Four pieces come from three runs, since the tab cuts the bold run again into "ab\t" and "c".
    WriteStyledStringToSink(again, collected);
    ASSERT_EQ(again.written.size(), 4u);
    EXPECT_EQ(again.written[0], (Written{"Arial", SinkStyle::kBold, 10, 0, "ab\t"}));
    EXPECT_EQ(again.written[2], (Written{"Arial", SinkStyle::kSuperscript, 10, 0, "2"}));
    EXPECT_EQ(again.written[3], (Written{"Arial", 0, 10, 204, "\xcc\r"}));
}

} // namespace
} // namespace qx
