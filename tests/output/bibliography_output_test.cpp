// Bibliography entries formatted through the composer into the file writers.
#include <gtest/gtest.h>

#include "output/composer_sink_adapter.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "styles/format/compiled_template.h"
#include "tests/output/writer_driver.h"
#include "tests/styles/fake_formattable_record.h"

namespace qx {
namespace {

// Author. Title. Journal Volume(Issue):Pages, the journal in italics, the groups vanishing
// with their fields.
std::string EntryTemplate()
{
    using T = TemplateTokenTable;
    // The bytes AB and BB bracket a group. The space, the parentheses and the colon stand inside
    // their groups, so a record without fields 13, 14 and 25 leaves no stray punctuation behind
    // the journal.
    return T::StoredToken(TemplateCode::Author) + ". " + T::StoredToken(TemplateCode::Title) +
           ". " + T::StoredToken(FieldTemplateCode(10)) + "\xAB " +
           T::StoredToken(FieldTemplateCode(13)) + "\xBB" + "\xAB(" +
           T::StoredToken(FieldTemplateCode(14)) + ")\xBB" +
           "\xAB:" + T::StoredToken(FieldTemplateCode(25)) + "\xBB.";
}

std::string FormatFixture(FileOutputWriter& writer)
{
    CStyledString text(EntryTemplate());
    // The journal token is italic in the template.
    const size_t journal =
        text.GetText().find(TemplateTokenTable::StoredToken(FieldTemplateCode(10)));
    // Cuts the journal token out and puts the same characters back as an italic run, so the text
    // is unchanged and just its format differs. The token takes 4 characters: the run's length,
    // its end and the offset of the tail all rest on that.
    text = text.Left(static_cast<int>(journal)) + [&] {
        CStyledString italic;
        const std::string token = TemplateTokenTable::StoredToken(FieldTemplateCode(10));
        italic.AppendRun(token.data(), 4, FormatRun(FormatRun::kItalic, 0, "", 4));
        return italic;
    }() + text.Mid(static_cast<int>(journal + 4));
    TemplateTokenTable table;
    // The table is built before the parser uses it to find the tokens.
    table.BuildStoredTable();
    TemplateElementList parsed;
    ParseTemplate(table, text.GetText(), parsed);

    const test::FakeFormattableRecord records[] = {
        test::FakeFormattableRecord({{1, "Smith, J."},
                                     {4, "A study"},
                                     {10, "Nature"},
                                     {13, "12"},
                                     {14, "3"},
                                     {25, "45-67"}}),
        test::FakeFormattableRecord({{1, "Jones, K."}, {4, "Why?"}, {10, "Science"}}),
    };
    return test::DriveWriter(writer, [&](StyledOutputSink& sink) {
        // The state and its composer both point at this adapter. It is declared first, so it
        // outlives them.
        ComposerSinkAdapter adapter(sink);
        FormatterState state;
        state.output.sink = &adapter;
        state.output.composer = std::make_unique<PunctuationComposer>(&adapter);
        state.run.entryNumbering.Set(true, EntryNumbering::kLeft, CStyledString(""),
                                     CStyledString("."));
        // One state serves both records, which lets the numbers run on from 1 to 2. The parsed
        // template is shared too, but compiling takes the record and so is done for each.
        for (const auto& record : records) {
            FormatEntry(state, *CompileTemplate(text, parsed, ElementOptions(), record), record);
        }
    });
}

TEST(BibliographyOutputTest, PlainText)
{
    TextOutputWriter writer;
    // The template puts ". " after author and title. "Smith, J." keeps a single period, and "Why?"
    // keeps its question mark with no period added.
    EXPECT_EQ(FormatFixture(writer), "1.\tSmith, J. A study. Nature 12(3):45-67.\r\n"
                                     "2.\tJones, K. Why? Science.\r\n");
}

TEST(BibliographyOutputTest, Rtf)
{
    RtfOutputWriter writer;
    const std::string rtf = FormatFixture(writer);
    // Looks for fragments that end where the italics start, as control words may stand between the
    // title and the journal.
    EXPECT_NE(rtf.find("Smith, J. A study. "), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\i Nature"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("Jones, K. Why? "), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("Why?."), std::string::npos) << rtf;
}

} // namespace
} // namespace qx
