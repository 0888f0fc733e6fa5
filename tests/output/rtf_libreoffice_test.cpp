// Opens an RTF document written by the writer in LibreOffice (converted to PDF) and checks that
// its styles and non-Latin text survive. Skipped where LibreOffice or pdftotext is missing.
#include <cstdlib>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "output/rtf_output_writer.h"
#include "tests/output/writer_driver.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::WriteIn;

// The shell's "command -v" exits with 0 when it finds the program. The name goes into the command
// unquoted, so callers pass plain program names.
bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep the shell from splitting a path at spaces. The path itself must contain no
// single quote.
std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// yMax of the first word with this text in pdftotext's -bbox output; -1 when absent.
double WordBottom(const std::string& bboxHtml, const std::string& word)
{
    // The word goes into the pattern as it stands, so it must hold no regex metacharacters. The
    // only capture group is yMax, which match[1] returns.
    const std::regex pattern("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" "
                             "yMax=\"([0-9.]+)\">" +
                             word + "</word>");
    std::smatch match;
    return std::regex_search(bboxHtml, match, pattern) ? std::stod(match[1]) : -1;
}

TEST(RtfLibreOfficeTest, StylesAndNonLatinTextSurvive)
{
    if (!OnPath("soffice") || !OnPath("pdftotext") || !OnPath("pdffonts")) {
        GTEST_SKIP() << "LibreOffice or poppler-utils not installed";
    }
    test::TempDir dir;
    // A fixed list keeps the font table the same on every machine, whatever fonts are installed.
    FixedRtfFontProvider fonts(
        {{"Times New Roman", FontFamily::kRoman}, {"Arial", FontFamily::kSwiss}});
    {
        // The writer lives in this inner block, so it is gone before soffice opens the file.
        RtfOutputWriter writer(RtfOutputWriter::Variant::kStandard, &fonts);
        writer.CreateOutputFile(dir.File("styles.rtf"));
        // The second page has to show a number and the first must not, so both settings can be
        // read back from the PDF's text.
        auto pageNumbersFromSecondPage = [](PageFormat& page) {
            page.pageNumbers = 1;
            page.notOnFirstPage = 1;
            page.position = kPageNumberInFooter;
        };
        test::DriveProtocol(
            writer,
            [](StyledOutputSink& s) {
                WriteIn(s, 0, "Plain ");
                WriteIn(s, SinkStyle::kBold, "Strong");
                WriteIn(s, 0, " ");
                WriteIn(s, SinkStyle::kItalic, "Slanted");
                WriteIn(s, 0, " note ");
                // The spaces in the runs on both sides make "77" a word of its own, which
                // WordBottom can find later.
                WriteIn(s, SinkStyle::kSuperscript, "77", 9);
                // Byte e9 is é in Windows-1252; the search below expects it as the UTF-8 pair c3
                // a9.
                WriteIn(s, 0, " caf\xe9\r");
                // "Москва" in Windows-1251, and "αβ" in Windows-1253.
                WriteIn(s, 0, "\xcc\xee\xf1\xea\xe2\xe0 ", 12, "Arial", 204);
                WriteIn(s, 0, "\xe1\xe2\r", 12, "Arial", 161);
                // The form feed starts the second page, which the page number checks need.
                WriteIn(s, 0, "\fSecond page\r");
            },
            pageNumbersFromSecondPage);
    }
    // A profile inside the temporary directory keeps this run apart from the user's own
    // LibreOffice settings and from an instance that is already open.
    const std::string profile = "file://" + dir.File("profile").string();
    const std::string convert = "soffice --headless -env:UserInstallation=" + profile +
                                " --convert-to pdf --outdir " + Quoted(dir.Path()) + " " +
                                Quoted(dir.File("styles.rtf")) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    // The exit status alone does not show that a PDF was written, so the file is looked for too.
    ASSERT_TRUE(std::filesystem::exists(dir.File("styles.pdf")));

    const std::string toText = "pdftotext -enc UTF-8 " + Quoted(dir.File("styles.pdf")) + " " +
                               Quoted(dir.File("styles.txt"));
    ASSERT_EQ(std::system(toText.c_str()), 0);
    const std::string text = test::ReadFileBytes(dir.File("styles.txt"));
    for (const char* expected :
         {"Plain", "Strong", "Slanted", "caf\xc3\xa9",
          "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", "\xce\xb1\xce\xb2"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }

    // Page numbers in the footer, none on the first page.
    const std::string secondPage = "pdftotext -f 2 -l 2 -enc UTF-8 " +
                                   Quoted(dir.File("styles.pdf")) + " " +
                                   Quoted(dir.File("page2.txt"));
    ASSERT_EQ(std::system(secondPage.c_str()), 0);
    const std::string page2 = test::ReadFileBytes(dir.File("page2.txt"));
    EXPECT_NE(page2.find("Second page"), std::string::npos) << page2;
    // The page number stands on a line of its own, so the line breaks around the digit keep a 2
    // inside other text from matching.
    EXPECT_NE(page2.find("\n2\n"), std::string::npos) << page2;
    EXPECT_EQ(text.find("\n1\n"), std::string::npos) << text;

    const std::string fontList = dir.File("fonts.txt").string();
    ASSERT_EQ(std::system(
                  ("pdffonts " + Quoted(dir.File("styles.pdf")) + " > '" + fontList + "'").c_str()),
              0);
    const std::string fontNames = test::ReadFileBytes(fontList);
    // Fonts in a PDF usually carry their style in the name, so these words show that bold and
    // italic reached the layout.
    EXPECT_NE(fontNames.find("Bold"), std::string::npos) << fontNames;
    EXPECT_NE(fontNames.find("Italic"), std::string::npos) << fontNames;

    const std::string toBoxes = "pdftotext -bbox -enc UTF-8 " + Quoted(dir.File("styles.pdf")) +
                                " " + Quoted(dir.File("boxes.html"));
    ASSERT_EQ(std::system(toBoxes.c_str()), 0);
    const std::string boxes = test::ReadFileBytes(dir.File("boxes.html"));
    // The boxes measure y downwards from the top of the page, so raised text has the smaller yMax.
    // WordBottom gives -1 for a missing word, which the two assertions catch before the
    // comparison.
    const double noteBottom = WordBottom(boxes, "note");
    const double superBottom = WordBottom(boxes, "77");
    ASSERT_GT(noteBottom, 0) << boxes;
    ASSERT_GT(superBottom, 0) << boxes;
    EXPECT_LT(superBottom, noteBottom - 1.0) << "superscript is not raised";
}

} // namespace
} // namespace qx
