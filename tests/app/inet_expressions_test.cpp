// Saved expressions of the internet search windows: each entry is the archive of the rows.
#include "app/internet_search/inet_expressions.h"

#include <gtest/gtest.h>

#include "app/search/saved_expression_list.h"
#include "exchange/pubmed/pubmed_query.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Flattens the rows, in order, into tuples that compare by value, so one EXPECT_EQ covers
// operator, field and term of every row.
std::vector<std::tuple<int32_t, int32_t, std::string>> Values(const SearchItemRows& rows)
{
    std::vector<std::tuple<int32_t, int32_t, std::string>> values;
    for (int i = 0; i < rows.GetRowCount(); ++i)
        values.emplace_back(rows.Row(i).op, rows.Row(i).field, rows.Row(i).term);
    return values;
}

// The file member is initialised from dir and so must stay declared after it. The prompt collects
// messages, which lets a test assert that none were shown.
struct InetExpressions : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path file = dir.File("PmedExpr");
    ScriptedPrompt prompt;
};

TEST_F(InetExpressions, RowsComeBackFromTheListFile)
{
    PubMedSearchRows rows;
    rows.Attach();
    rows.ResetToDefault();
    // Done before any row is filled, as inserting shifts the rows from index 2 on; the indexes
    // below count the new row.
    rows.InsertRow(2);
    rows.Row(0).term = "smith j";
    rows.Row(2).op = 1;
    rows.Row(2).term = "heart \xE9t\xE9"; // stored text, Windows-1252
    rows.Row(4).op = 2;
    rows.Row(4).term = "review";
    const auto saved = Values(rows);
    {
        // This list is gone before the next one opens the same file, so what is recalled has to
        // come from disk.
        SavedExpressionList list("PmedExpr", file);
        list.AddText("other", "x");
        AddRowsExpression(list, "Heart", rows);
    }

    SavedExpressionList list("PmedExpr", file);
    list.Load();
    // "Heart" was added after "other" yet comes first, so entries don't keep the order they were
    // added in.
    ASSERT_EQ(list.GetName(0), "Heart");
    PubMedSearchRows recalled;
    recalled.Attach();
    recalled.ResetToDefault();
    // The lower-case name must find "Heart": lookup ignores case.
    ASSERT_TRUE(RecallRowsExpression(list, "heart", recalled));
    EXPECT_EQ(Values(recalled), saved);
    EXPECT_EQ(recalled.ToBytes(), rows.ToBytes()); // the entry holds exactly the rows archive
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(InetExpressions, AMissingOrDamagedEntryLeavesTheRows)
{
    SavedExpressionList list("PmedExpr", file);
    // The explicit length keeps the two zero bytes; built from the literal alone, the string would
    // end after the first byte.
    list.AddText("cut short", std::string("\x05\x00\x00", 3)); // five rows promised, none there
    PubMedSearchRows rows;
    rows.Attach();
    rows.ResetToDefault();
    // A value unlike the defaults, so a failed recall that merely reset the rows would be noticed.
    rows.Row(1).term = "kept";
    const auto before = Values(rows);
    for (const char* name : {"cut short", "no such entry"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RecallRowsExpression(list, name, rows));
        EXPECT_EQ(Values(rows), before);
    }
}

} // namespace
} // namespace qx
