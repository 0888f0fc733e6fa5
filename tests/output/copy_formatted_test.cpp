// Copy Formatted Records and Copy In-text Citations as the blocks they put on the clipboard:
// the RTF and the text of the same entries, in the layout's order, each ended by a zero byte;
// one citation naming every record; Stop and orders that cannot be prepared copy nothing.
#include "database/document_sorts.h"
#include "output/formatted_copy/copy_formatted.h"

#include <gtest/gtest.h>

#include "database/db_document.h"
#include "database/key_file_rebuild.h"
#include "output/bibliography/record_list_output.h"
#include "output/rtf_font_table.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "platform/file.h"
#include "resources/strings_foundation.h"
#include "styles/records/bibliography_layout.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/stopping_progress.h"

namespace qx {
namespace {

struct CopyFormattedTest : test::CitationFixture {
    CopyFormattedTest()
    {
        MakeJournalEntryStyle(); // Author. Title. *Journal* date.
        // Record order differs from author order.
        Add("Smith, John", "Caf\xe9s", "1999", "Nature");
        Add("Adams, Kay", "Why", "2004", "Science");
        Add("Brown, Lee", "Third", "2010", "Cell");
        layout.referenceList.order = 1; // author/title/date
        layout.referenceList.numbered = 0;
    }

    CopyOutcome Copy(ClipboardBlocks& blocks, test::StoppingProgress& progress)
    {
        return BuildFormattedRecordBlocks(*doc, db().GetAllRecords(), layout, style, progress,
                                          blocks, &fonts);
    }

    FixedRtfFontProvider fonts{{{"Times New Roman", FontFamily::kRoman}}};
    BibliographyLayout layout;
};

TEST_F(CopyFormattedTest, BothBlocksHoldTheEntriesInTheLayoutsOrder)
{
    for (const int ascending : {1, 0}) {
        layout.referenceList.ascending = ascending;
        ClipboardBlocks blocks;
        test::StoppingProgress progress;
        ASSERT_EQ(Copy(blocks, progress), CopyOutcome::copied);
        // The title, then each entry with its space after as a blank line.
        const std::string adams = "Adams, Kay. Why. Science 2004.\r\n\r\n";
        const std::string brown = "Brown, Lee. Third. Cell 2010.\r\n\r\n";
        const std::string smith = "Smith, John. Caf\xc3\xa9s. Nature 1999.\r\n\r\n";
        const std::string expected =
            "Reference List\r\n\r\n" + (ascending ? adams + brown + smith : smith + brown + adams);
        EXPECT_EQ(blocks.text, expected + '\0');
        // The RTF block: the same entries in the same order, the journal in italics, the
        // accented letter escaped, one zero byte after the closing brace.
        ASSERT_FALSE(blocks.rtf.empty());
        EXPECT_EQ(blocks.rtf.compare(0, 6, "{\\rtf1"), 0);
        EXPECT_EQ(blocks.rtf.back(), '\0');
        EXPECT_EQ(blocks.rtf[blocks.rtf.find_last_not_of(std::string("\r\n\0", 3))], '}');
        EXPECT_NE(blocks.rtf.find("\\i Science}"), std::string::npos) << blocks.rtf;
        EXPECT_NE(blocks.rtf.find("Caf\\'e9s"), std::string::npos);
        EXPECT_EQ(blocks.rtf.find("Adams") < blocks.rtf.find("Smith"), ascending == 1);
        {
            // Each block is the document a bibliography saved in that form is, in either
            // direction.
            BibliographyOutput output;
            output.document = doc.get();
            output.records = db().GetAllRecords();
            output.style = &style;
            output.layout = layout;
            for (const bool rtf : {true, false}) {
                CMemFile file;
                std::unique_ptr<FileOutputWriter> writer;
                if (rtf)
                    writer = std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard,
                                                               &fonts);
                else
                    writer = std::make_unique<TextOutputWriter>();
                writer->AttachFile(&file);
                {
                    BibliographyEntryStream stream(output, *writer);
                    ASSERT_TRUE(WriteWholeStream(stream));
                }
                const std::vector<uint8_t> saved = file.Detach();
                EXPECT_EQ(std::string(saved.begin(), saved.end()) + '\0',
                          rtf ? blocks.rtf : blocks.text);
            }
        }
        // One step before each entry, over 0 to the count.
        EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 1, 2, 3}));
    }
}

TEST_F(CopyFormattedTest, StopAndUnpreparedOrdersCopyNothing)
{
    ClipboardBlocks blocks{"old rtf", "old text"};
    // The title order's index cannot be built (as when its build is stopped).
    layout.referenceList.order = 4;
    ASSERT_FALSE(doc->Sorts().IsSortIndexReady(4, db().GetAllRecords()));
    SortIndexBuildSlot().Install([](DBDatabase&, const RecordSet&, unsigned) { return false; });
    test::StoppingProgress progress;
    const CopyOutcome outcome = Copy(blocks, progress);
    SortIndexBuildSlot().Install(RunSortIndexBuild);
    EXPECT_EQ(outcome, CopyOutcome::failed);
    EXPECT_EQ(blocks.text, "old text");
    EXPECT_TRUE(progress.positions.empty());
    layout.referenceList.order = 1;
    {
        // Stop while the records are sorted by author for the copy.
        test::ScriptedProgressFactory sorting;
        sorting.stopAtUpdate = 2;
        EXPECT_EQ(Copy(blocks, progress), CopyOutcome::failed);
        ASSERT_EQ(sorting.ranges.size(), 1u);
        EXPECT_EQ(sorting.ranges[0].titleId, IDS_SORTING_DATABASE);
        EXPECT_EQ(blocks.text, "old text");
        EXPECT_TRUE(progress.positions.empty());
    }

    test::StoppingProgress stopBeforeTheLastEntry(3);
    EXPECT_EQ(Copy(blocks, stopBeforeTheLastEntry), CopyOutcome::stopped);
    EXPECT_EQ(blocks.rtf, "old rtf");
    EXPECT_EQ(blocks.text, "old text");
}

TEST_F(CopyFormattedTest, InTextCitationsNameEveryRecordInOneCitation)
{
    const struct {
        bool numbered;
        int32_t firstNumber;
        const char* expected;
    } cases[] = {
        {true, 1, "[1-3]"},
        {true, 7, "[7-9]"},
        {false, 1, "(Smith, 1999; Adams, 2004; Brown, 2010)"},
    };
    for (const auto& c : cases) {
        if (c.numbered)
            MakeNumberedStyle();
        else
            MakeAuthorDateStyle();
        CitationLayout citation;
        citation.bibliography.referenceList.firstNumber = c.firstNumber;
        ClipboardBlocks blocks;
        ASSERT_TRUE(
            BuildInTextCitationBlocks(*doc, db().GetAllRecords(), citation, style, blocks, &fonts));
        EXPECT_EQ(blocks.text, std::string(c.expected) + '\0') << c.expected;
        EXPECT_EQ(blocks.rtf.back(), '\0');
        EXPECT_NE(blocks.rtf.find(c.expected), std::string::npos) << blocks.rtf;
    }
    ClipboardBlocks untouched{"r", "t"};
    EXPECT_FALSE(BuildInTextCitationBlocks(*doc, RecordSet(), CitationLayout(), style, untouched));
    EXPECT_EQ(untouched.text, "t");
}

} // namespace
} // namespace qx
