/*
 * Checks how the base sink cuts text into pieces before handing them to WriteRun, the one method a
 * derived sink supplies here. WriteBytes, WriteString and WriteChar all end in WriteRun, and a
 * piece ends just after a tab, carriage return, newline or form feed.
 */
#include "output/styled_output_sink.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qx {
namespace {

// Keeps each WriteRun call as its own string, so the tests see where the text was cut and not just
// what was written.
class RecordingSink : public StyledOutputSink {
public:
    void WriteRun(const char* text, int length) override { pieces.emplace_back(text, length); }
    std::vector<std::string> pieces;
};

TEST(StyledOutputSinkTest, WriteSplitCutsAfterControlBytes)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // A vertical tab and a zero byte do not cut. In the last case the zero stays inside the first
    // piece, "a", zero, "b" and tab, which is why both strings there need explicit lengths.
    const Case cases[] = {
        {"a\tb\rc", {"a\t", "b\r", "c"}},
        {"x", {"x"}},
        {"", {}},
        {"a\vb", {"a\vb"}},
        {"\n\f\r", {"\n", "\f", "\r"}},
        {"ab\r", {"ab\r"}},
        {std::string("a\0b\tc", 5), {std::string("a\0b\t", 4), "c"}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        sink.WriteBytes(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(sink.pieces, c.pieces) << c.text;
    }
}

TEST(StyledOutputSinkTest, StringCharAndNegativeLength)
{
    RecordingSink sink;
    // A negative length writes nothing; it is not taken as a request to measure the string.
    sink.WriteBytes("abc", -1);
    EXPECT_TRUE(sink.pieces.empty());
    sink.WriteString("one\rtwo");
    sink.WriteChar('\t');
    EXPECT_EQ(sink.pieces, (std::vector<std::string>{"one\r", "two", "\t"}));
}

TEST(StyledOutputSinkTest, InitialState)
{
    RecordingSink sink;
    EXPECT_FALSE(sink.m_currentFont.Differs(FontDescriptor("Times New Roman", 0, 12, 0)));
    EXPECT_FALSE(sink.m_currentParagraph.Differs(ParagraphFormat()));
    EXPECT_EQ(sink.m_pageFormat.leftMargin, 1800);
}

} // namespace
} // namespace qx
