// How the manuscript command reads typed citations from text and RTF and writes formatted ones
// back as RTF (the whole command runs in tests/automation/manuscript_bus_test.cpp).
#include <gtest/gtest.h>

#include "app/automation/manuscript.h"
#include "foundation/styled_string.h"

namespace qx {
namespace {

// The groups as "[member|member]" in document order, with the text each one covers.
std::string Groups(std::string_view document, bool rtf)
{
    std::string out;
    for (const TypedCitation& citation : FindTypedCitations(document, rtf)) {
        out += '[';
        for (std::size_t m = 0; m < citation.members.size(); ++m)
            out += (m ? "|" : "") + citation.members[m];
        // The offsets count bytes of the original document, with end one past the closing brace,
        // so this is the exact stretch a formatted citation would replace.
        out += "]=" + std::string(document.substr(citation.begin, citation.end - citation.begin));
        out += ' ';
    }
    return out;
}

// Semicolons separate members except inside double quotes; blanks around members are trimmed and
// empty ones dropped. Of nested braces only the innermost pair counts. In RTF a citation needs
// escaped braces, because plain ones are groups, and a \par inside it reads as a blank.
TEST(ManuscriptCitations, FindsTheCitationsTypedInBraces)
{
    const struct {
        const char* document;
        bool rtf;
        const char* groups;
    } cases[] = {
        {"a {Smith 1999} b", false, "[Smith 1999]={Smith 1999} "},
        {"{ Brown 2001 ;Lee;; }", false, "[Brown 2001|Lee]={ Brown 2001 ;Lee;; } "},
        {"{} { } {unclosed", false, ""},
        {"{a {b} c}", false, "[b]={b} "},
        {"{van \"a; b\" 1999; O'Brien; Lee}", false,
         "[van \"a; b\" 1999|O'Brien|Lee]={van \"a; b\" 1999; O'Brien; Lee} "},
        {"x \\{Smith, {\\i 1999}\\} y", true, "[Smith, 1999]=\\{Smith, {\\i 1999}\\} "},
        {"\\{M\\'fcller\\par 2010\\}", true, "[M\xc3\xbcller 2010]=\\{M\\'fcller\\par 2010\\} "},
        {"\\\\{\\i not\\} {a}", true, ""},
        {"\\{open \\{Lee\\}", true, "[Lee]=\\{Lee\\} "},
        // Characters outside Windows-1252 come as \uN with stand-ins for older readers.
        {"\\{Dvo\\u345?\\'e1k 2021\\}", true,
         "[Dvo\u0159\u00E1k 2021]=\\{Dvo\\u345?\\'e1k 2021\\} "},
        {"\\{\\uc2\\u29579\\'cd\\'f5 2020\\}", true,
         "[\u738B 2020]=\\{\\uc2\\u29579\\'cd\\'f5 2020\\} "},
        {"\\{\\u-10174?\\u-8265? x\\}", true, "[\U00020BB7 x]=\\{\\u-10174?\\u-8265? x\\} "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Groups(c.document, c.rtf), c.groups) << c.document;
}

// The byte E4 starts a UTF-8 sequence that "g" does not continue. It alone becomes U+FFFD, the
// three bytes EF BF BD, and the citation is still found.
TEST(ManuscriptCitations, InvalidUtf8InATextCitationIsReplaced)
{
    const auto citations = FindTypedCitations("{J\xe4ger 2006}", false);
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_EQ(citations[0].members[0], "J\xef\xbf\xbdger 2006");
}

TEST(ManuscriptCitations, WritesStyledTextAsRtfGroups)
{
    CStyledString text("(Smith, ");
    text.AppendRun("Journal", 7, FormatRun(FormatRun::kItalic | FormatRun::kBold, 0, "", 7));
    // The four bytes are the three characters RTF reserves and one above ASCII. The first three
    // get a backslash and the last becomes \'e9. Each run has its own group, so its style ends
    // with the brace.
    text.AppendRun("{\\}\xe9", 4, FormatRun(FormatRun::kSuperscript, 0, "", 4));
    EXPECT_EQ(StyledTextToRtf(text), "{(Smith, }{\\b\\i Journal}{\\super \\{\\\\\\}\\'e9}");
}

TEST(ManuscriptCitations, TakesTheParagraphsOfAReferenceListFile)
{
    // The footer holds a \pard of its own, which must not be taken for the start of the body. The
    // last brace closes the whole document and is left out of the result.
    const std::string list = "{\\rtf1\\ansi{\\fonttbl}\r\n\r\n\\margl1440\\sectd\r\n"
                             "{\\footer \\pard\\qc{\\field}\\par }\r\n\r\n"
                             "\\pard\\qc\r\n{References\\par }\r\n{\\par }}";
    EXPECT_EQ(RtfListBody(list), "\\pard\\qc\r\n{References\\par }\r\n{\\par }");
    EXPECT_EQ(RtfListBody("not rtf"), "");
}

} // namespace
} // namespace qx
