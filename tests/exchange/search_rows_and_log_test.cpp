// The internet search views' temporary logs and their rows of search items.
#include <gtest/gtest.h>

#include "exchange/internet_search/search_item_rows.h"
#include "exchange/internet_search/search_log_file.h"
#include "exchange/pubmed/pubmed_query.h"
#include "foundation/files/temp_folder.h"
#include "tests/support/process_temp_folder.h"

namespace qx {
namespace {

// Checks the temporary log of a search and the rows in which its terms are entered. The log tests
// follow one file from its creation through appends and truncation to its deletion, with ReadAll
// moving the shared file position in between. The row tests insert, delete and resize rows and
// check the operators, the fields and the current cell, written as column then row. The last test
// covers the matching of a field name to a list of labels.
std::string ReadAll(CFile& file)
{
    file.SeekToBegin();
    std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
    if (!text.empty())
        file.Read(text.data(), static_cast<unsigned>(text.size()));
    return text;
}

TEST(SearchLogFile, AppendsAtTheEndAfterAReaderAndDeletesItsFile)
{
    // The scoped folder must exist before the log, so that the log's file is made inside it and is
    // gone before the files are counted.
    test::ScopedProcessTempFolder temp;
    std::filesystem::path path;
    {
        SearchLogFile log;
        ASSERT_TRUE(log.Create());
        // A copy of the path is kept because the log is destroyed before its deletion is checked.
        path = log.GetFile().GetFilePath();
        EXPECT_EQ(path.parent_path(), GetProcessTempFolder());
        // The process folder lies two levels below the scoped one, which gives three steps up from
        // the file.
        EXPECT_EQ(path.parent_path().parent_path().parent_path(), temp.Path());
        EXPECT_EQ(path.filename().string().substr(0, 2), "qx");
        log.AppendText("Requesting record count...\n");
        EXPECT_EQ(ReadAll(log.GetFile()), "Requesting record count...\n");
        // The reader left the position at the end, then at the start: appends still go last.
        log.GetFile().SeekToBegin();
        log.Append("abc", 3);
        EXPECT_EQ(ReadAll(log.GetFile()), "Requesting record count...\nabc");
        // Truncating empties the file but keeps it, and the next text starts at the beginning with
        // nothing of the old search before it.
        log.Truncate();
        log.AppendText("new search");
        EXPECT_EQ(ReadAll(log.GetFile()), "new search");
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(temp.FileCount(), 0u);
}

TEST(SearchLogFile, AClosedLogIgnoresEveryOperation)
{
    // The state a log is left in when its file could not be made.
    SearchLogFile log;
    EXPECT_FALSE(log.IsOpen());
    EXPECT_NO_THROW(log.Truncate());
    EXPECT_NO_THROW(log.AppendText("ignored"));
    EXPECT_NO_THROW(log.GetFile());
    EXPECT_FALSE(log.IsOpen());
}

// Rows whose field list is the PubMed one; the row rules are the base's.
PubMedSearchRows AttachedRows(int count)
{
    // Attach makes the first row and SetRowCount adds the rest, so a count of 1 leaves the rows as
    // attached.
    PubMedSearchRows rows;
    rows.Attach();
    rows.SetRowCount(count);
    return rows;
}

TEST(SearchItemRows, AttachGivesOneRowWithoutOperatorAndCurrentTerm)
{
    PubMedSearchRows rows;
    rows.Attach();
    EXPECT_EQ(rows.GetRowCount(), 1);
    // Column 2 is the term, column 1 the field and column 0 the operator, which the first row
    // lacks. The checks below also try a column and a row past the end.
    EXPECT_EQ(rows.GetCurrentCell(), (SearchCell{2, 0}));
    EXPECT_FALSE(rows.HasControl({0, 0}));
    EXPECT_TRUE(rows.HasControl({1, 0}));
    EXPECT_FALSE(rows.HasControl({3, 0}));
    EXPECT_FALSE(rows.HasControl({1, 1}));
    EXPECT_TRUE(rows.AreAllTermsEmpty());
}

TEST(SearchItemRows, ControlIdsFollowRowOrder)
{
    // An ID is 256 times the row plus one, plus the column: row 2, column 2 gives 3 * 256 + 2 =
    // 770. The arguments are row then column, the reverse of SearchCell.
    EXPECT_EQ(SearchItemRows::GetControlId(0, 0), 256);
    EXPECT_EQ(SearchItemRows::GetControlId(0, 2), 258);
    EXPECT_EQ(SearchItemRows::GetControlId(2, 2), 770); // the third row's term box
    EXPECT_EQ(SearchItemRows::GetCellFromId(770), (SearchCell{2, 2}));
    // The bits above the low 16 are ignored, and 513 is 2 * 256 + 1, so row 1, column 1.
    EXPECT_EQ(SearchItemRows::GetCellFromId(0x10000 + 513), (SearchCell{1, 1}));
}

TEST(SearchItemRows, NewRowCopiesTheChoicesOfTheRowAboveAddedRowsStartUnselected)
{
    auto rows = AttachedRows(1);
    rows.Row(0).field = kPubMedFieldTitle;
    rows.InsertRow(1);
    EXPECT_EQ(rows.Row(1).op, 0); // the row above has no operator
    EXPECT_EQ(rows.Row(1).field, kPubMedFieldTitle);
    EXPECT_EQ(rows.GetCurrentCell(), (SearchCell{2, 1}));
    rows.Row(1).op = 2;
    rows.Row(1).field = kPubMedFieldAuthor;
    rows.InsertRow(2);
    EXPECT_EQ(rows.Row(2).op, 2);
    EXPECT_EQ(rows.Row(2).field, kPubMedFieldAuthor);
    // Inserting at 0 or beyond the end is ignored and the count stays at 3.
    rows.InsertRow(0); // the first row has nothing above it
    rows.InsertRow(9);
    EXPECT_EQ(rows.GetRowCount(), 3);
    // Rows added by a new count take nothing from the row above; their operator and field are -1,
    // meaning no choice.
    rows.SetRowCount(5);
    EXPECT_EQ(rows.Row(4).op, -1);
    EXPECT_EQ(rows.Row(4).field, -1);
}

TEST(SearchItemRows, DeletingKeepsTheCurrentCellOnAControl)
{
    struct Case {
        const char* name;
        int rowCount;
        SearchCell current;
        int deleted;
        SearchCell expected;
    };
    // In the first and fourth cases the current cell would land on the operator of row 0, which
    // has no control, so it moves to the field at {1, 0}. In the second the last row goes and the
    // cell moves up a row in the same column.
    const Case cases[] = {
        {"second row's operator, second row deleted", 2, {0, 1}, 1, {1, 0}},
        {"last row's term, last row deleted", 3, {2, 2}, 2, {2, 1}},
        {"row 0 deleted, current stays in range", 3, {1, 0}, 0, {1, 0}},
        {"row 0 deleted while the new row 0's operator was current", 2, {0, 1}, 0, {1, 0}},
        {"a row below the current one deleted", 3, {2, 0}, 2, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = AttachedRows(c.rowCount);
        // Later rows get an operator so that, when row 0 is deleted, the row taking its place can
        // be seen to lose it.
        for (int i = 1; i < c.rowCount; ++i)
            rows.Row(i).op = 1;
        rows.SetCurrentCell(c.current);
        rows.DeleteRow(c.deleted);
        EXPECT_EQ(rows.GetRowCount(), c.rowCount - 1);
        EXPECT_EQ(rows.Row(0).op, -1);
        EXPECT_EQ(rows.GetCurrentCell(), c.expected);
        EXPECT_TRUE(rows.HasControl(rows.GetCurrentCell()));
    }
    auto single = AttachedRows(1);
    // The last remaining row cannot be deleted.
    single.DeleteRow(0);
    EXPECT_EQ(single.GetRowCount(), 1);
}

TEST(SearchItemRows, FieldNamesMatchByLongestPrefixThenAny)
{
    const std::vector<std::string> labels{"Abstract", "Any Field", "Author", "Title", "Titles"};
    const std::vector<std::string> noAny{"Date", "Title"};
    struct Case {
        const std::vector<std::string>* list;
        const char* name;
        int expected;
    };
    // Case is ignored and the longest shared beginning wins: "Authority" shares six letters with
    // "Author". "Titlex" shares five with both "Title" and "Titles", and the earlier label is
    // taken. With nothing in common the answer is "Any Field", or the first label if the list
    // lacks it.
    const Case cases[] = {
        {&labels, "title", 3},     {&labels, "Titlex", 3}, {&labels, "Aut", 2},
        {&labels, "Authority", 2}, {&labels, "Abc", 0},    {&labels, "Zoology", 1},
        {&labels, "", 1},          {&noAny, "Zoology", 0}, {&noAny, "titles", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchFieldLabel(*c.list, c.name), c.expected);
    }
    // An empty list has no label to fall back on, so callers must be ready for -1.
    EXPECT_EQ(MatchFieldLabel({}, "Title"), -1);
}

} // namespace
} // namespace qx
