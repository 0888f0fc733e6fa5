// The command-line style preview, run as a user runs it.
#include <gtest/gtest.h>

#include "styles/output_style_doc.h"
#include "tests/styles/stored_template.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Saves a style with one entry format and one citation format to a temporary folder, then runs the
// preview program on that file and compares its output and exit status for different reference
// type arguments.
test::ProgramRun RunPreview(const std::vector<std::string>& arguments)
{
    return test::RunProgram(QX_STYLE_PREVIEW_PROGRAM, arguments);
}

TEST(QxStylePreviewProgram, PrintsTheEntryAndTheCitationsOfAReferenceType)
{
    test::TempDir dir;
    const auto path = dir.File("fixture.qos");
    {
        COutputStyleDoc style;
        // The document lives on the stack, so it must not delete itself.
        style.m_bAutoDelete = false;
        ASSERT_TRUE(style.OnNewDocument());
        style.Style().referenceListSettings.numbered = 0;
        BibliographyEntryFormat entry;
        entry.templateText = CStyledString(test::StoredTemplate("{4}. {10}"));
        // The italic bit is on the first run, which holds the whole template, so the expected <i>
        // pair encloses both fields and the ". " between them.
        entry.templateText.Runs()[0].styleBits = FormatRun::kItalic;
        style.StoreEntryFormat(1, entry);
        CitationFormat citation;
        citation.templateText = CStyledString(test::StoredTemplate("{4}"));
        // Only the default type gets a citation format, so the preview of type 1 below has to fall
        // back to it.
        style.StoreFirstCitationFormat(kDefaultReferenceType, citation);
        ASSERT_TRUE(style.OnSaveDocument(path));
    }
    const test::ProgramRun run = RunPreview({path.string(), "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Bibliography:\n<i>An imaginary conversation. Journal of Historical "
                       "Fantasy</i>\n\n\nIn-text citations:\n(An imaginary conversation)\n");
    // "B" is the built-in workform 1 too; other types fall back to "<Default>".
    EXPECT_EQ(RunPreview({path.string(), "B"}).out, run.out);
    EXPECT_NE(RunPreview({path.string()}).out, run.out);

    // An unknown type ends with 1; a missing style file or no arguments end with 2.
    EXPECT_EQ(RunPreview({path.string(), "no such type"}).status, 1);
    EXPECT_EQ(RunPreview({dir.File("missing.qos").string()}).status, 2);
    EXPECT_EQ(RunPreview({}).status, 2);
}

} // namespace
} // namespace qx
