/*
 * Checks the HTML made from styled text, byte for byte. Each case sends stretches of text with a
 * style, face, size and character set through a new writer, and the result is compared between a
 * fixed head and tail. The cases cover links, numbered lists, style tags, escapes and the
 * conversion of code page bytes to UTF-8; a second test covers alignment and the space after
 * paragraphs.
 */
#include "output/html_output_writer.h"

#include <gtest/gtest.h>

#include "tests/output/writer_driver.h"

namespace qx {
namespace {

using test::DriveWriter;
using test::WriteIn;

// The head declares UTF-8, which is why the cases expect converted characters and not the bytes
// that were sent in.
constexpr const char* kHead =
    "<html>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "\r\n<title>Title</title>\r\n\r\n<body>\r\n";
constexpr const char* kTail = "</body>\r\n</html>\r\n";

struct HtmlCase {
    const char* name;
    std::function<void(StyledOutputSink&)> body;
    std::string expected; // between the head and the tail
};

// In the list cases the label "\t1.\t" is not printed: it turns into <li>, and the browser
// supplies the number.
TEST(HtmlOutputWriterTest, Golden)
{
    const HtmlCase cases[] = {
        {"link between spaces", [](StyledOutputSink& s) { WriteIn(s, 0, " ftp://doc "); },
         " <A HREF=\"ftp://doc\">ftp://doc</A> "},
        {"first colon without slashes: no link",
         [](StyledOutputSink& s) { WriteIn(s, 0, "see: http://x.org"); }, "see: http://x.org"},
        {"link at end of stretch, then a second one",
         [](StyledOutputSink& s) { WriteIn(s, 0, "a http://x.org/p mailto://me"); },
         "a <A HREF=\"http://x.org/p\">http://x.org/p</A> "
         "<A HREF=\"mailto://me\">mailto://me</A>"},
        {"scheme match is case-sensitive and needs a byte after ://",
         [](StyledOutputSink& s) { WriteIn(s, 0, "HTTP://x http://"); }, "HTTP://x http://"},
        {"link ends at a quote", [](StyledOutputSink& s) { WriteIn(s, 0, "http://a\"b"); },
         "<A HREF=\"http://a\">http://a</A>&quot;b"},
        {"numbered entry", [](StyledOutputSink& s) { WriteIn(s, 0, "\t1.\tSmith & Co\r"); },
         "\r\n<ol>\r\n<li>Smith &amp; Co<p>\r\n\r\n</ol>\r\n"},
        {"list closes at an unnumbered paragraph",
         [](StyledOutputSink& s) { WriteIn(s, 0, "\t1.\tA\r\t2.\tB\rplain\r"); },
         "\r\n<ol>\r\n<li>A<p>\r\n\r\n<li>B<p>\r\nplain<p>\r\n\r\n</ol>\r\n"},
        {"bold then plain",
         [](StyledOutputSink& s) {
             WriteIn(s, SinkStyle::kBold, "bold");
             WriteIn(s, 0, "plain");
         },
         "<b>bold</b>plain"},
        {"tags close and open in order",
         [](StyledOutputSink& s) {
             WriteIn(s, SinkStyle::kBold | SinkStyle::kItalic | SinkStyle::kSuperscript, "x");
             WriteIn(s, SinkStyle::kUnderline | SinkStyle::kSubscript, "y");
             // With both superscript and subscript set, superscript wins and no <sub> is written.
             WriteIn(s, SinkStyle::kSuperscript | SinkStyle::kSubscript, "z");
             WriteIn(s, 0, "w", 20, "Arial", 0);
         },
         "<b><i><sup>x</b></i></sup><u><sub>y</u></sub><sup>z</sup>w"},
        {"face and size make no tags",
         [](StyledOutputSink& s) { WriteIn(s, 0, "a", 30, "Courier New", 0); }, "a"},
        {"escapes and breaks", [](StyledOutputSink& s) { WriteIn(s, 0, "<a>\"&\"\nb\fc\td\ve"); },
         "&lt;a&gt;&quot;&amp;&quot;<br>\r\nb<hr>\r\nc\td\ve"},
        {"Western bytes as UTF-8", [](StyledOutputSink& s) { WriteIn(s, 0, "caf\xe9 \x80"); },
         "café €"},
        {"Cyrillic and Greek bytes through their code pages",
         [](StyledOutputSink& s) {
             // The last argument is the Windows character set of the font, and it picks the code
             // page: 204 is Cyrillic, so CC EE becomes "Мо".
             WriteIn(s, 0, "\xcc\xee", 12, "Arial", 204);
             // Under the Greek set 161, E1 is alpha; in the Western code page the same byte would
             // be "á".
             WriteIn(s, 0, "\xe1", 12, "Arial", 161);
             // Set 238 is Central European, where B9 is "ą".
             WriteIn(s, 0, "\xb9", 12, "Arial", 238);
         },
         "Моαą"},
        {"double-byte code pages, a second byte that looks like a backslash",
         [](StyledOutputSink& s) {
             // CD F5 is one character in the Chinese code page, and the "<" after it must still be
             // seen as a single byte and escaped.
             WriteIn(s, 0, "\xcd\xf5<", 12, "SimSun", 134);
             // The second byte, 5C, is a backslash on its own. The pair has to be converted
             // together to give one katakana letter.
             WriteIn(s, 0, "\x83\x5c", 12, "MS Mincho", 128);
         },
         "王&lt;ソ"},
        {"symbol font, an undefined byte kept as a private character",
         [](StyledOutputSink& s) { WriteIn(s, 0, "\xa5\xb3\x90", 12, "Symbol", 2); },
         "∞≥\xEF\x82\x90"},
    };
    for (const HtmlCase& c : cases) {
        // A new writer for each case keeps an open list or tag from reaching the next one.
        HtmlOutputWriter writer;
        EXPECT_EQ(DriveWriter(writer, c.body), kHead + c.expected + kTail) << c.name;
    }
}

TEST(HtmlOutputWriterTest, ParagraphFormats)
{
    HtmlOutputWriter writer;
    const std::string out = DriveWriter(writer, [](StyledOutputSink& s) {
        // Paragraph settings are changed before the text they apply to, and they stay in force
        // until changed again, so the alignment is put back to left by hand.
        s.m_currentParagraph.alignment = kAlignCentred;
        WriteIn(s, 0, "Title\r");
        s.m_currentParagraph.alignment = kAlignLeft;
        s.m_currentParagraph.spaceAfter = 2;
        WriteIn(s, 0, "two\r");
        // A spaceAfter of 2 is expected to add one empty <p> line after the paragraph, and 4 adds
        // none.
        s.m_currentParagraph.spaceAfter = 4;
        WriteIn(s, 0, "four\r");
    });
    EXPECT_EQ(out, std::string(kHead) + "<center>Title</center><p>\r\n<p>\r\n" +
                       "two<p>\r\n<p>\r\n" + "four<p>\r\n" + kTail);
}

} // namespace
} // namespace qx
