// The bibliography pass: a sorted set of records written as entries under a centred title.
#include "output/bibliography_writer.h"

#include <gtest/gtest.h>

#include "database/db_index_set.h"
#include "output/composer_sink_adapter.h"
#include "output/text_output_writer.h"
#include "styles/format/bibliography_formatter.h"
#include "tests/database/db_database_test_access.h"
#include "tests/output/citation_fixture.h"

namespace qx {
namespace {

// A formatter without numbers writing plain text into memory.
struct TextOutput {
    TextOutput(COutputStyleDoc& style, const char* title) : formatter(&style)
    {
        writer.AttachFile(&file);
        BibliographyLayout layout;
        layout.referenceList.title = CStyledString(title);
        layout.referenceList.numbered = 0;
        layout.referenceList.spaceAfter = 0;
        ApplyLayoutToFormatter(formatter, layout);
        formatter.SetOutputSink(&adapter);
    }
    std::string Text() const { return std::string(file.Bytes().begin(), file.Bytes().end()); }

    CMemFile file;
    TextOutputWriter writer;
    ComposerSinkAdapter adapter{writer};
    BibliographyFormatter formatter;
};

struct BibliographyWriterTest : test::CitationFixture {
    BibliographyWriterTest()
    {
        BibliographyEntryFormat entry;
        entry.templateText = CStyledString(test::StoredTemplate("{T}."));
        style.StoreEntryFormat(kDefaultReferenceType, entry);
        for (const char* title : {"One", "Two", "Three"})
            Add("", title, "");
    }

    // Runs a pass over every record by record ID.
    void Pass(TextOutput& output, bool ascending, bool endsOutputRun)
    {
        BibliographyWriter pass(doc.get(), &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0),
                                db().GetAllRecords(), ascending, endsOutputRun);
        pass.SetFormatter(&output.formatter, &output.writer);
        EXPECT_TRUE(pass.Run(false, 0));
    }
    std::string Write(const char* title, bool ascending)
    {
        TextOutput output(style, title);
        Pass(output, ascending, true);
        return output.Text();
    }
};

TEST_F(BibliographyWriterTest, WritesTheTitleOnceThenTheEntriesInListOrder)
{
    EXPECT_EQ(Write("Works Cited", true), "Works Cited\r\n\r\nOne.\r\nTwo.\r\nThree.\r\n");
    EXPECT_EQ(Write("Works Cited", false), "Works Cited\r\n\r\nThree.\r\nTwo.\r\nOne.\r\n");
    // Unlike the citation link's list, an empty title writes nothing.
    EXPECT_EQ(Write("", true), "One.\r\nTwo.\r\nThree.\r\n");
}

TEST_F(BibliographyWriterTest, LeavesTheOutputRunOpenWhenAsked)
{
    TextOutput output(style, "Reference List");
    Pass(output, true, false);
    EXPECT_TRUE(output.formatter.output.begun);
    Pass(output, false, true);
    // Both passes wrote into one run, each with its title; the run ended after the second.
    EXPECT_EQ(output.Text(), "Reference List\r\n\r\nOne.\r\nTwo.\r\nThree.\r\n"
                             "Reference List\r\n\r\nThree.\r\nTwo.\r\nOne.\r\n");
    const size_t written = output.file.Bytes().size();
    DBRecord record;
    output.formatter.FormatRecord(record); // after the end: nothing
    EXPECT_EQ(output.file.Bytes().size(), written);
}

} // namespace
} // namespace qx
