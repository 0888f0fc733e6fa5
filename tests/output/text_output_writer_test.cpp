/*
 * Checks the plain text writer by sending styled runs through its sink and comparing the whole
 * output. Paragraph marks must become "\r\n" plus any blank lines for the space after, and text in
 * various character sets must become UTF-8.
 */
#include "output/text_output_writer.h"

#include <gtest/gtest.h>

#include "tests/output/writer_driver.h"

namespace qx {
namespace {

using test::DriveWriter;
using test::WriteIn;

TEST(TextOutputWriterTest, LineEndsAndSpaceAfter)
{
    // Codes 1, 2 and 3 add one, two and two blank lines after a paragraph; the other codes tried
    // add none.
    struct Case {
        const char* name;
        int spaceAfter;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"paragraph, no space after", 0, "one\rtwo", "one\r\ntwo"},
        {"space after 1 adds one blank line", 1, "one\r", "one\r\n\r\n"},
        {"one and a half lines round up to two", 2, "one\r", "one\r\n\r\n\r\n"},
        {"two lines", 3, "a\r", "a\r\n\r\n\r\n"},
        {"page-break code adds nothing", 4, "a\r", "a\r\n"},
        {"negative adds nothing", -1, "a\r", "a\r\n"},
        {"line break, no extra lines", 2, "a\nb", "a\r\nb"},
        {"tab, page break and byte 11 pass; text is UTF-8", 0, "a\tb\fc\vd\xe9", "a\tb\fc\vdé"},
    };
    for (const Case& c : cases) {
        TextOutputWriter writer;
        const std::string out = DriveWriter(writer, [&](StyledOutputSink& sink) {
            // Set before the text, since the paragraph mark inside it applies the spacing.
            sink.m_currentParagraph.spaceAfter = c.spaceAfter;
            WriteIn(sink, SinkStyle::kBold, c.text);
        });
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(TextOutputWriterTest, EveryCodePageComesOutAsUtf8)
{
    TextOutputWriter writer;
    const std::string out = DriveWriter(writer, [](StyledOutputSink& sink) {
        // The last argument is the run's character set, which decides what its bytes mean: F8 is ř
        // under 238, while CD F5 under 134 is the single character 王.
        WriteIn(sink, 0, "Dvo\xf8\xe1k ", 12, "Arial", 238);
        WriteIn(sink, 0, "\xcf\xf0\xe8\xec\xe5\xf0 ", 12, "Arial", 204);
        WriteIn(sink, 0, "\xcd\xf5 ", 12, "SimSun", 134);
        WriteIn(sink, 0, "Nguy\xea\xden\r", 12, "Arial", 163);
    });
    EXPECT_EQ(out, "Dvořák Пример 王 Nguyễn\r\n");
}

} // namespace
} // namespace qx
