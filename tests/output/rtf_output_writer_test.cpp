/*
 * Drives the RTF writer with small documents and compares its output byte for byte, from the font
 * table through the section line to the paragraph groups and escapes. WriteRtf runs a body
 * callback, and a page setup callback if there is one, against a new writer; Body then cuts off
 * the document start so that a golden case holds only its paragraphs. Random runs check the line
 * length limit and where lines may break. The last tests cover the fonts a writer takes when given
 * none and the family guessed from a face name.
 */
#include "output/rtf_output_writer.h"

#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "output/rtf_font_table.h"
#include "tests/output/writer_driver.h"

namespace qx {
namespace {

using test::DriveWriter;
using test::WriteIn;
using Variant = RtfOutputWriter::Variant;

// The list is static, so the pointer given to the writers stays valid for the whole run. Its order
// sets the font numbers: Times New Roman is \f1, Arial \f2 and Courier New \f3. The low bits added
// to the family do not show in the output; kRoman | 0x02 is still written as \froman.
FixedRtfFontProvider& Fonts()
{
    static FixedRtfFontProvider fonts({{"Times New Roman", FontFamily::kRoman | 0x02},
                                       {"Arial", FontFamily::kSwiss | 0x02},
                                       {"Courier New", FontFamily::kModern | 0x01}});
    return fonts;
}

// The break inside "Arial" is the line limit at work: the first line is exactly 80 characters long
// up to and including the "A". RTF readers skip line breaks, so the name stays whole.
constexpr const char* kDocumentStart =
    "{\\rtf1\\ansi\\deff1\\deflang1033{\\fonttbl{\\f1\\froman Times New Roman;}{\\f2\\fswiss A\r\n"
    "rial;}{\\f3\\fmodern Courier New;}}\r\n"
    "\r\n"
    "\\margl1800\\margr1800\\margt1440\\margb1440\\sectd\r\n";

// Each call makes its own writer, so no formatting carries over from one case to the next. Passing
// null for fonts gives a document with an empty font table.
std::string WriteRtf(Variant variant, const std::function<void(StyledOutputSink&)>& body,
                     const std::function<void(PageFormat&)>& setup = {},
                     RtfFontProvider* fonts = &Fonts())
{
    RtfOutputWriter writer(variant, fonts);
    return DriveWriter(writer, body, setup);
}

// The part after the section line.
std::string Body(const std::string& rtf)
{
    const std::size_t at = rtf.find("\\sectd\r\n");
    // The 8 is the length of "\sectd" plus the two line break characters. If the marker is missing
    // the whole text comes back, so a failed comparison shows all of it.
    return at == std::string::npos ? rtf : rtf.substr(at + 8);
}

TEST(RtfOutputWriterTest, WholeDocument)
{
    const std::string rtf =
        WriteRtf(Variant::kStandard, [](StyledOutputSink& s) { WriteIn(s, 0, "Hello\r"); });
    // \fs counts half points, so 12-point text is \fs24. The last brace closes the document group,
    // the one before it the run.
    EXPECT_EQ(rtf, std::string(kDocumentStart) + "\r\n"
                                                 "\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n"
                                                 "{\\f1\\cchs0\\fs24 Hello\\par }}");
}

// expected starts with the line break in front of the first paragraph, and its last brace closes
// the document.
struct BodyCase {
    const char* name;
    Variant variant;
    std::function<void(StyledOutputSink&)> body;
    std::string expected;
};

TEST(RtfOutputWriterTest, BodyGolden)
{
    const BodyCase cases[] = {
        {"second paragraph, same formats: new group, no \\pard", Variant::kStandard,
         [](StyledOutputSink& s) { WriteIn(s, 0, "one\rtwo\r"); },
         "\r\n\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n{\\f1\\cchs0\\fs24 one\\par }"
         "\r\n{\\f1\\cchs0\\fs24 two\\par }}"},
        {"WordPerfect 6.x repeats \\pard", Variant::kWordPerfect6,
         [](StyledOutputSink& s) { WriteIn(s, 0, "one\rtwo\r"); },
         "\r\n\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n{\\f1\\cchs0\\fs24 one\\par }"
         "\r\n\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n{\\f1\\cchs0\\fs24 two\\par }}"},
        {"tab stop, standard", Variant::kStandard,
         [](StyledOutputSink& s) {
             // The standard variant writes the stop at 1440 as given, although the indent is 720.
             // Kind 2 comes out as \tqr, a right-aligned stop.
             s.m_currentParagraph.leftIndent = 720;
             s.m_currentParagraph.AddTabStop(1440, 2);
             WriteIn(s, 0, "a\tb\r");
         },
         "\r\n\\pard\\li720\\ri0\\fi0\\tqr\\tx1440\\f1\\cchs0\\fs24\r\n"
         "{\\f1\\cchs0\\fs24 a\\tab b\\par }}"},
        {"tab stop, WordPerfect 6.x is relative to the indent", Variant::kWordPerfect6,
         [](StyledOutputSink& s) {
             // Here the left indent is taken off each stop: 1440 - 720 = 720 and 2880 - 720 =
             // 2160. Kind 0 needs no word before its \tx; kind 3 gives \tqdec.
             s.m_currentParagraph.leftIndent = 720;
             s.m_currentParagraph.AddTabStop(1440, 0);
             s.m_currentParagraph.AddTabStop(2880, 3);
             WriteIn(s, 0, "a\r");
         },
         "\r\n\\pard\\li720\\ri0\\fi0\\tx720\\tqdec\\tx2160\\f1\\cchs0\\fs24\r\n"
         "{\\f1\\cchs0\\fs24 a\\par }}"},
        {"superscript keeps the page size", Variant::kStandard,
         [](StyledOutputSink& s) {
             // The raised and lowered runs arrive at size 10 but are written as \fs24, while the
             // ordinary run of size 10 in Arial becomes \fs20.
             WriteIn(s, 0, "E=mc");
             WriteIn(s, SinkStyle::kSuperscript, "2", 10);
             WriteIn(s, SinkStyle::kBold | SinkStyle::kItalic | SinkStyle::kUnderline, "x", 10,
                     "Arial");
             // A face that is not in the font table has no number, so \f is left out and only the
             // character set is written.
             WriteIn(s, SinkStyle::kSubscript, "y", 10, "Unknown Face", 204);
             WriteIn(s, 0, "\r");
         },
         "\r\n\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n{\\f1\\cchs0\\fs24 E=mc}"
         "{\\f1\\cchs0\\fs24\\super 2}{\\f2\\cchs0\\fs20\\b\\i\\ul x}{\\cchs204\r\n"
         "\\fs24\\sub y}"
         "{\\f1\\cchs0\\fs24 \\par }}"},
        {"escapes", Variant::kStandard,
         [](StyledOutputSink& s) { WriteIn(s, 0, "a\\b{c}d\xe9\x80\tx\ny\fz\vq\r"); },
         "\r\n\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n"
         "{\\f1\\cchs0\\fs24 a\\\\b\\{c\\}d\\'e9\\'80\\tab x\\line y\\page \r\nz\vq\\par }}"},
        {"bytes of other code pages also name their character", Variant::kStandard,
         [](StyledOutputSink& s) {
             WriteIn(s, 0, "\xcc\xe9", 12, "Arial", 204);
             WriteIn(s, 0, "\xe9\xa5", 12, "Symbol", 2);
             WriteIn(s, 0, "\xe9\r", 12, "Arial", 0);
         },
         "\r\n\\pard\\li0\\ri0\\fi0\\f2\\cchs204\\fs24\r\n{\\f2\\cchs204\\fs24 "
         "\\u1052\\'cc\\u1081\\'e9}"
         "{\\cchs2\\fs24 \\'e9\\'a5}{\\f2\\cchs0\\fs24 \r\n\\'e9\\par }}"},
        {"double-byte characters are named whole, with two fallback bytes", Variant::kStandard,
         [](StyledOutputSink& s) {
             // Shift-JIS "ソ" ends in the byte of a backslash; the Latin letter in between
             // needs no \uc change.
             WriteIn(s, 0,
                     "\x83\x5c"
                     "a\xb1\r",
                     12, "Arial", 128);
         },
         "\r\n\\pard\\li0\\ri0\\fi0\\f2\\cchs128\\fs24\r\n{\\f2\\cchs128\\fs24 "
         "\\uc2\\u12477\\'83\\'5ca\\uc1\\u-143\\'b1\\par }}"},
        {"spacing", Variant::kStandard,
         [](StyledOutputSink& s) {
             // These fields hold codes, not measures. Here 3 gives \sa480, and 2 gives \sl480 with
             // \slmult1, which is double spacing because 240 stands for one line.
             s.m_currentParagraph.spaceAfter = 3;
             s.m_currentParagraph.lineSpacing = 2;
             s.m_currentParagraph.alignment = kAlignJustified;
             WriteIn(s, 0, "a\r");
             // Code 1 gives \sa240 and \sl360, one and a half lines (360 / 240).
             s.m_currentParagraph.spaceAfter = 1;
             s.m_currentParagraph.lineSpacing = 1;
             s.m_currentParagraph.alignment = kAlignRight;
             WriteIn(s, 0, "b\r");
             // Neither of these codes writes a control word; \pard has already cleared the spacing
             // of the paragraph before.
             s.m_currentParagraph.spaceAfter = 4;
             s.m_currentParagraph.lineSpacing = 0;
             s.m_currentParagraph.alignment = kAlignCentred;
             WriteIn(s, 0, "c\r");
         },
         "\r\n\\pard\\qj\\li0\\ri0\\fi0\\sl480\\slmult1\\sa480\\f1\\cchs0\\fs24\r\n"
         "{\\f1\\cchs0\\fs24 a\\par }"
         "\r\n\\pard\\qr\\li0\\ri0\\fi0\\sl360\\slmult1\\sa240\\f1\\cchs0\\fs24\r\n"
         "{\\f1\\cchs0\\fs24 b\\par }"
         "\r\n\\pard\\qc\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n"
         "{\\f1\\cchs0\\fs24 c\\par }}"},
        {"text without a paragraph end takes the format in force at EndBody", Variant::kStandard,
         [](StyledOutputSink& s) {
             // The indent is set after the text and still appears in front of it as \fi-360, so
             // the writer has to hold a paragraph's text back until the paragraph is finished.
             // With no \r there is no \par either.
             WriteIn(s, 0, "tail");
             s.m_currentParagraph.firstIndent = -360;
         },
         "\r\n\\pard\\li0\\ri0\\fi-360\\f1\\cchs0\\fs24\r\n{\\f1\\cchs0\\fs24 tail}}"},
        {"page break after a paragraph end goes behind the next formatting", Variant::kStandard,
         [](StyledOutputSink& s) { WriteIn(s, 0, "a\r\fb\r"); },
         "\r\n\\pard\\li0\\ri0\\fi0\\f1\\cchs0\\fs24\r\n{\\f1\\cchs0\\fs24 a\\par }"
         "\r\n{\\f1\\cchs0\\fs24 \\page \r\nb\\par }}"},
    };
    for (const BodyCase& c : cases) {
        EXPECT_EQ(Body(WriteRtf(c.variant, c.body)), c.expected) << c.name;
    }
}

TEST(RtfOutputWriterTest, EmptyFontTableNamesNoFonts)
{
    // Without fonts there is nothing for a number to refer to, so \deff and \f disappear along
    // with the table entries. \b stands only in the run's group, not on the \pard line.
    const std::string rtf = WriteRtf(
        Variant::kStandard, [](StyledOutputSink& s) { WriteIn(s, SinkStyle::kBold, "x\r"); }, {},
        nullptr);
    EXPECT_EQ(rtf, "{\\rtf1\\ansi\\deflang1033{\\fonttbl}\r\n\r\n"
                   "\\margl1800\\margr1800\\margt1440\\margb1440\\sectd\r\n"
                   "\r\n\\pard\\li0\\ri0\\fi0\\cchs0\\fs24\r\n{\\cchs0\\fs24\\b x\\par }}");
}

TEST(RtfOutputWriterTest, SectionAndPageNumbers)
{
    struct Case {
        const char* name;
        std::function<void(PageFormat&)> setup;
        std::string expected; // from the margins to the first paragraph
    };
    const Case cases[] = {
        {"margins only",
         [](PageFormat& p) {
             // A margin of 0 is a real value: it is written as \margb0 and not replaced by the
             // default of 1440.
             p.leftMargin = 1440;
             p.rightMargin = 720;
             p.topMargin = 360;
             p.bottomMargin = 0;
         },
         "\\margl1440\\margr720\\margt360\\margb0\\sectd\r\n"},
        {"numbers in the header, none on the first page",
         [](PageFormat& p) {
             // Position and alignment keep their defaults, which come out as \header and \qc.
             p.pageNumbers = 1;
             p.notOnFirstPage = 1;
         },
         "\\margl1800\\margr1800\\margt1440\\margb1440\\sectd\\titlepg\r\n"
         "{\\header \\pard\\qc\\li0\\ri0\\fi0\\f1\\fs24{\\field{\\*\\fldinst PAGE}}\\par }\r\n"},
        {"numbers in the footer from 5, right, in Arial 10",
         [](PageFormat& p) {
             // A first number of 5 adds \pgnstarts5 and also \pgnrestart, without which RTF
             // readers go on counting. "arial" finds Arial as \f2 although the case differs, and
             // size 10 becomes \fs20.
             p.pageNumbers = 1;
             p.firstPageNumber = 5;
             p.position = kPageNumberInFooter;
             p.alignment = kAlignRight;
             p.defaultFont = FontDescriptor("arial", 0, 10, 0);
         },
         "\\margl1800\\margr1800\\margt1440\\margb1440\\sectd\\pgnstarts5\\pgnrestart\r\n"
         "{\\footer \\pard\\qr\\li0\\ri0\\fi0\\f2\\fs20{\\field{\\*\\fldinst PAGE}}\\par }\r\n"},
        {"not on the first page without numbers still sets \\titlepg",
         [](PageFormat& p) { p.notOnFirstPage = 1; },
         "\\margl1800\\margr1800\\margt1440\\margb1440\\sectd\\titlepg\r\n"},
    };
    for (const Case& c : cases) {
        // An empty body leaves only the closing brace after the section part, hence the "}" added
        // to each expected text.
        const std::string rtf = WriteRtf(
            Variant::kStandard, [](StyledOutputSink&) {}, c.setup);
        const std::size_t from = rtf.find("\\margl");
        ASSERT_NE(from, std::string::npos) << c.name;
        EXPECT_EQ(rtf.substr(from), c.expected + "}") << c.name;
    }
}

TEST(RtfOutputWriterTest, LinesNeverPass80Columns)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(14);
    // Most of these characters grow when written, for example \xe9 into \'e9 and a tab into \tab,
    // so line breaks fall close to escapes.
    const std::string alphabet = "ab c\\{}\xe9\t\n\r\f";
    for (int round = 0; round < 50; ++round) {
        std::vector<std::pair<std::uint32_t, std::string>> runs;
        for (int r = 0; r < 20; ++r) {
            std::string text;
            // Lengths run from 0 to 119, so empty runs occur as well as runs longer than a line.
            const int length = static_cast<int>(random() % 120);
            for (int i = 0; i < length; ++i)
                text += alphabet[random() % alphabet.size()];
            // The style is any combination of the seven lowest bits.
            runs.emplace_back(random() % 0x80, text);
        }
        const Variant variant = round % 2 ? Variant::kWordPerfect6 : Variant::kStandard;
        const std::string rtf = WriteRtf(variant, [&](StyledOutputSink& s) {
            for (const auto& [style, text] : runs) {
                // The indent is 0, 360 or 720. Changing it and adding a stop for each run makes
                // the writer put out fresh \pard lines, where control words stand close together.
                s.m_currentParagraph.leftIndent = static_cast<std::int32_t>(random() % 3) * 360;
                s.m_currentParagraph.AddTabStop(static_cast<std::int32_t>(random() % 9000), 1);
                WriteIn(s, style, text, 9 + static_cast<std::int32_t>(random() % 4),
                        random() % 2 ? "Arial" : "Courier New");
            }
        });
        std::size_t start = 0;
        while (start < rtf.size()) {
            std::size_t end = rtf.find("\r\n", start);
            // The last line has no break after it, so it ends where the text ends.
            if (end == std::string::npos)
                end = rtf.size();
            ASSERT_LE(end - start, 80u) << rtf.substr(start, end - start);
            // A control word is never cut: a line does not end inside "\x" followed by letters
            // that continue on the next line.
            const std::string line = rtf.substr(start, end - start);
            // Only the last backslash can begin a control word that the break cuts. The check on
            // end + 2 makes sure that there is a next line to look at.
            const std::size_t slash = line.rfind('\\');
            if (slash != std::string::npos && end + 2 < rtf.size() && slash + 1 < line.size() &&
                std::isalpha(static_cast<unsigned char>(line[slash + 1]))) {
                bool allLetters = true;
                for (std::size_t i = slash + 1; i < line.size(); ++i) {
                    allLetters = allLetters && std::isalpha(static_cast<unsigned char>(line[i]));
                }
                // This would catch a line ending in \ta with the b of \tab at the start of the
                // next.
                EXPECT_FALSE(allLetters && std::isalpha(static_cast<unsigned char>(rtf[end + 2])))
                    << line;
                // Nor is its delimiting space moved to the next line, where it reads as text.
                bool controlWord = true;
                for (std::size_t i = slash + 1; i < line.size(); ++i) {
                    const unsigned char c = static_cast<unsigned char>(line[i]);
                    // Digits and a minus sign belong to the control word's number, as in \fs24 or
                    // \fi-360.
                    controlWord = controlWord && (std::isalnum(c) || c == '-');
                }
                EXPECT_FALSE(controlWord && rtf[end + 2] == ' ') << line;
            }
            start = end + 2;
        }
        EXPECT_EQ(rtf.back(), '}');
    }
}

TEST(RtfOutputWriterTest, DefaultProviderFillsTheTable)
{
    // The writer below is given no provider, so its fonts have to come from this slot.
    RtfFontsSlot().Install(&Fonts());
    RtfOutputWriter writer;
    const std::string rtf = DriveWriter(writer, [](StyledOutputSink&) {});
    // The first 80 characters reach the start of the second font entry, which is enough to show
    // that the installed fonts were used.
    EXPECT_EQ(rtf.substr(0, 80), std::string(kDocumentStart).substr(0, 80));
}

} // namespace
} // namespace qx

namespace qx {
namespace {

TEST(RtfFontTableTest, GuessFontFamilyFromName)
{
    // Several names match more than one family, and these rows fix which wins: Mono over Sans in
    // "DejaVu Sans Mono", and Sans over Serif in "MS Sans Serif". Capitals make no difference, and
    // a name with no known word gives kDontCare.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"DejaVu Sans Mono", FontFamily::kModern}, {"Courier New", FontFamily::kModern},
        {"DejaVu Sans", FontFamily::kSwiss},       {"Arial", FontFamily::kSwiss},
        {"MS Sans Serif", FontFamily::kSwiss},     {"Liberation Serif", FontFamily::kRoman},
        {"TIMES NEW ROMAN", FontFamily::kRoman},   {"Symbol", FontFamily::kDecorative},
        {"URW Chancery L", FontFamily::kScript},   {"Cantarell", FontFamily::kDontCare},
    };
    for (const auto& [face, family] : cases)
        EXPECT_EQ(GuessFontFamily(face), family) << face;
}

} // namespace
} // namespace qx
