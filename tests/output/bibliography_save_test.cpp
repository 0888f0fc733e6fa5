// Saving a bibliography into word-processor files: the documents each writer makes of a small
// database, Stop, and saves that never start.
#include "output/bibliography/bibliography_save.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "database/db_index_set.h"
#include "database/index/sorted_record_cursor.h"
#include "output/bibliography/record_list_output.h"
#include "output/html_output_writer.h"
#include "output/rtf_font_table.h"
#include "output/rtf_output_writer.h"
#include "output/styled_string_output.h"
#include "output/text_output_writer.h"
#include "tests/database/db_database_test_access.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

using test::StoppingProgress;

struct BibliographySaveTest : test::CitationFixture {
    BibliographySaveTest()
    {
        MakeJournalEntryStyle();
        numbers[0] = Add("Smith, John", "A study of caf\xe9s", "1999", "Nature");
        numbers[1] = Add("Jones, Kay", "Why & how <now>", "2004", "Science");
        numbers[2] = Add("Brown, Lee", "Third", "2010", "Cell");
        output.document = doc.get();
        output.records = db().GetAllRecords();
        output.style = &style;
        output.layout.referenceList.title = CStyledString("References");
    }

    // Saves into `path` through a writer of `kind` (0 text, 1 RTF, 2 HTML).
    BibliographySaveResult Save(int kind, const std::filesystem::path& path, int stopAt = 0)
    {
        std::unique_ptr<FileOutputWriter> writer;
        if (kind == 0)
            writer = std::make_unique<TextOutputWriter>();
        else if (kind == 1)
            writer = std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard, &fonts);
        else
            writer = std::make_unique<HtmlOutputWriter>();
        writer->CreateOutputFile(path);
        BibliographySaveResult result;
        {
            BibliographyEntryStream stream(output, *writer);
            StoppingProgress progress(stopAt);
            result = WriteBibliography(stream, progress);
            positions = progress.positions;
        }
        return result;
    }

    FixedRtfFontProvider fonts{{{"Times New Roman", FontFamily::kRoman}}};
    int32_t numbers[3] = {};
    BibliographyOutput output;
    std::vector<int32_t> positions;
    test::TempDir dir;
};

TEST_F(BibliographySaveTest, EachWriterMatchesItsGoldenFile)
{
    for (const char* name : {"three.txt", "three.rtf", "three.htm"}) {
        const int kind = name[6] == 't' ? 0 : name[6] == 'r' ? 1 : 2;
        const BibliographySaveResult result = Save(kind, dir.File(name));
        EXPECT_TRUE(result.begun);
        EXPECT_FALSE(result.stopped);
        EXPECT_EQ(result.entries, 3);
        const std::filesystem::path golden = qx::test::DataDir() / "bibliography" / name;
        if (std::getenv("QX_WRITE_GOLDEN"))
            std::filesystem::copy_file(dir.File(name), golden,
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(ReadFile(dir.File(name)), ReadFile(golden)) << name;
    }
    // Position 0 before the first entry, then one more per entry, up to the record count.
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(BibliographySaveTest, StopStillClosesTheDocumentWithTheEntriesSoFar)
{
    // Stop at the update after the second entry.
    const BibliographySaveResult rtf = Save(1, dir.File("cut.rtf"), 3);
    EXPECT_TRUE(rtf.stopped);
    EXPECT_EQ(rtf.entries, 2);
    const std::string text = ReadFile(dir.File("cut.rtf"));
    EXPECT_NE(text.find("Jones"), std::string::npos);
    EXPECT_EQ(text.find("Brown"), std::string::npos);
    // Every group opened is closed, and the document ends with its closing brace.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(text.substr(text.find_last_not_of("\r\n")), "}");

    Save(2, dir.File("cut.htm"), 2);
    const std::string html = ReadFile(dir.File("cut.htm"));
    EXPECT_NE(html.find("Smith"), std::string::npos);
    EXPECT_EQ(html.find("Jones"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST_F(BibliographySaveTest, ASaveThatWritesNoEntryLeavesAnExistingFileAlone)
{
    const std::filesystem::path target = dir.File("keep.rtf");
    // Stop before the first entry.
    WriteFile(target, "precious");
    EXPECT_TRUE(Save(1, target, 1).stopped);
    EXPECT_EQ(ReadFile(target), "precious");
    // A stream that cannot start (no database).
    output.document = nullptr;
    EXPECT_FALSE(Save(1, target).begun);
    EXPECT_EQ(ReadFile(target), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left behind
}

TEST_F(BibliographySaveTest, ASetWritesItsMembersOnly)
{
    output.records = RecordSet();
    output.records.Add(numbers[0]);
    output.records.Add(numbers[2]);
    output.layout.referenceList.title = CStyledString();
    output.layout.referenceList.numbered = 0;
    Save(0, dir.File("two.txt"));
    EXPECT_EQ(ReadFile(dir.File("two.txt")),
              "Smith, John. A study of caf\xc3\xa9s. Nature 1999.\r\n\r\n"
              "Brown, Lee. Third. Cell 2010.\r\n\r\n");
}

TEST_F(BibliographySaveTest, EntriesFollowTheLayoutsReferenceListOrder)
{
    output.layout.referenceList.title = CStyledString();
    output.layout.referenceList.numbered = 0;
    const struct {
        int32_t order, ascending;
        const char* first;
        const char* last;
    } cases[] = {
        {0, 1, "Smith", "Brown"}, // record number
        {0, 0, "Brown", "Smith"},
        {1, 1, "Brown", "Smith"}, // author/title/date
        {1, 0, "Smith", "Brown"},
    };
    for (const auto& c : cases) {
        for (bool wholeDatabase : {true, false}) {
            output.records = db().GetAllRecords();
            if (!wholeDatabase) // a set sorted on its own
                output.records.Remove(numbers[1]);
            output.layout.referenceList.order = c.order;
            output.layout.referenceList.ascending = c.ascending;
            Save(0, dir.File("ordered.txt"));
            const std::string text = ReadFile(dir.File("ordered.txt"));
            EXPECT_EQ(text.rfind(c.first, 0), 0u) << c.order << c.ascending << text;
            EXPECT_LT(text.find(c.first), text.find(c.last));
        }
    }
}

TEST_F(BibliographySaveTest, AnOrderByAuthorIsSortedForEachRunAndTheRecordListKeepsItsOwn)
{
    const int32_t anonymous = Add("", "Lexicon", "2001", "Words");
    output.records = db().GetAllRecords();
    output.layout.referenceList.title = CStyledString();
    output.layout.referenceList.numbered = 0;
    output.layout.referenceList.order = 2; // author, date, title
    // Entries by the first letter of the word that begins them, in the order written.
    const auto written = [&](const std::string& text) {
        std::vector<std::pair<size_t, char>> at;
        for (const char* word : {"Brown", "Jones", "Lexicon", "Smith"})
            if (const size_t found = text.find(word); found != std::string::npos)
                at.emplace_back(found, word[0]);
        std::sort(at.begin(), at.end());
        std::string letters;
        for (const auto& [position, letter] : at)
            letters += letter;
        return letters;
    };
    for (const int ascending : {0, 1}) {
        output.layout.referenceList.ascending = ascending;
        StyledStringSink sink;
        BibliographyEntryStream stream(output, sink);
        // The work without an author files under its title, among the others.
        ASSERT_TRUE(WriteWholeStream(stream));
        EXPECT_EQ(written(sink.GetString().GetText()), ascending ? "BJLS" : "SLJB");
        if (!ascending)
            continue;
        // A preview that lays its pages out again sorts again: a record deleted meanwhile is
        // left out.
        ASSERT_TRUE(doc->Records().DeleteRecord(numbers[2]));
        sink.GetString().Empty();
        ASSERT_TRUE(WriteWholeStream(stream));
        EXPECT_EQ(written(sink.GetString().GetText()), "JLS");
    }
    // The record list's own order is untouched: its index of the order was neither built nor
    // changed, and the author/title index still lists the work without an author first.
    EXPECT_FALSE(doc->Sorts().IsSortIndexReady(2, db().GetAllRecords()));
    SortedRecordCursor list(&DBDatabaseTestAccess::Indexes(db()).GetSortIndex(1));
    EXPECT_EQ(list.MoveToNth(0, db().GetAllRecords(), true), anonymous);
}

TEST_F(BibliographySaveTest, AnEmptySetWritesTheTitleOnly)
{
    output.records = RecordSet();
    const BibliographySaveResult result = Save(0, dir.File("empty.txt"));
    EXPECT_EQ(result.entries, 0);
    EXPECT_EQ(ReadFile(dir.File("empty.txt")), "References\r\n\r\n");
}

} // namespace
} // namespace qx
