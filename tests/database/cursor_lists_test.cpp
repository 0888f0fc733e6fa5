/*
 * Drives IndexKeyRows through a GridState without a window and checks the rows against a sorted
 * vector of the same keys, so that row n must show keys[n]. The fixture fills a tree in a
 * temporary file and joins the grid to the rows, and each test then binds the rows to the tree.
 * From there the tests move the current row, type text, or change or remove the tree, and look at
 * the rows and the read counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "database/lists/index_key_rows.h"
#include "database/record_set.h"
#include "database/storage/leaf_count_index.h"
#include "database/storage/text_key_tree.h"
#include "foundation/grid/grid_state.h"
#include "tests/database/btree_test_support.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using KeyTreeFile = test::BasicTreeFile<TextKeyTree>;

// Upper-case keys of two letters and four digits, as a term index stores them.
std::string KeyText(int i)
{
    char text[16];
    // The letters repeat every 26 numbers, so the digits keep the keys distinct: 1 gives HL0001
    // and 27 gives HL0027. Four digits are enough for numbers up to 9999.
    std::snprintf(text, sizeof text, "%c%c%04d", 'A' + i * 7 % 26, 'A' + i * 11 % 26, i);
    return text;
}

// 10,000 named record sets in a text-key tree of a temporary file; set i has i % 20 members.
class CursorListsTest : public ::testing::Test {
protected:
    static constexpr int kKeys = 10000;

    void SetUp() override
    {
        const auto path = dir.File("terms.qdx");
        file.SetPath(path);
        file.Create();
        ASSERT_TRUE(file.Open(path, false));
        // Attached before the first AddObject, so the index is in place for every insertion.
        file.tree.SetLeafCountIndex(&counts);
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = KeyText(i);
            std::string name = key;
            // Only the first letter stays a capital, so HL0001 is named Hl0001 and a test can tell
            // the name from the key.
            std::transform(name.begin() + 1, name.end(), name.begin() + 1,
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            RecordSet set(name);
            for (int m = 0; m < i % 20; ++m)
                set.Add(m * 3);
            ASSERT_TRUE(file.tree.AddObject(set, key));
            keys.push_back(key);
        }
        // Keys are added in number order, not key order, so the expected rows need this sort.
        std::sort(keys.begin(), keys.end());
        grid.SetViewSize(300, 320); // 20 rows of 16 pixels
        rows.SetGrid(&grid);
    }
    void TearDown() override
    {
        // The tree holds a pointer to counts, which is destroyed before file because it is
        // declared after it.
        file.tree.SetLeafCountIndex(nullptr);
        file.Abort();
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            rows.OnGridChar(c);
        // Ends the search, so that the next call starts a new one instead of adding to this text.
        rows.FinishTypeAhead();
    }
    std::string CurrentText() { return rows.GetRow(grid.GetCurrentRow()).texts[0].GetText(); }

    // Declared first and so destroyed last, after the file whose path lies in it.
    test::TempDir dir;
    KeyTreeFile file;
    LeafCountIndex counts;
    std::vector<std::string> keys;
    GridState grid;
    IndexKeyRows rows;
};

TEST_F(CursorListsTest, RowsShowNamesAndCounts)
{
    rows.Bind(&file.tree, true);
    EXPECT_EQ(grid.GetRowCount(), kKeys);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(rows.ColumnAlignment(1), TA_RIGHT);
    for (int32_t r : {0, 1, 4321, 9998, 9999}) {
        const ListRow& row = rows.GetRow(r);
        const std::string& key = keys[static_cast<size_t>(r)];
        // The digits of the key give back the set's number, and with it the member count: HL0027
        // is set 27 and has 7 members.
        const int i = std::stoi(key.substr(2));
        EXPECT_EQ(row.texts[0].GetText().substr(2), key.substr(2)) << r;
        EXPECT_EQ(row.texts[0].GetText()[1], std::tolower(key[1])) << r;
        EXPECT_EQ(row.texts[1].GetText(), std::to_string(i % 20)) << r;
    }
    grid.SetCurrentRow(12);
    RecordSet set;
    ASSERT_TRUE(rows.GetCurrentRecordSet(set));
    EXPECT_EQ(set.Count(), std::stoi(keys[12].substr(2)) % 20);
    CStyledString name;
    ASSERT_TRUE(rows.GetCurrentItem(name));
    EXPECT_EQ(name.GetText(), set.GetName().GetText());

    IndexKeyRows single;
    GridState other;
    single.SetGrid(&other);
    single.Bind(&file.tree, false);
    EXPECT_EQ(other.GetColumnCount(), 1);
    // Bound without counts, a row leaves its second text empty.
    EXPECT_TRUE(single.GetRow(5).texts[1].IsEmpty());
}

TEST_F(CursorListsTest, TypeAheadFindsTheFirstRowAtOrAfterTheText)
{
    rows.Bind(&file.tree, false);
    Type("sm");
    const auto at = std::lower_bound(keys.begin(), keys.end(), "SM");
    EXPECT_EQ(grid.GetCurrentRow(), at - keys.begin());
    std::string shown = CurrentText();
    std::transform(shown.begin(), shown.end(), shown.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(shown, *at);
    // The row before must sort below the text, which shows that the row found is the first match
    // and not just any.
    EXPECT_LT(keys[static_cast<size_t>(at - keys.begin() - 1)], "SM");
    Type("S"); // a new search, not "SMS"
    EXPECT_EQ(grid.GetCurrentRow(), std::lower_bound(keys.begin(), keys.end(), "S") - keys.begin());
    Type("zzzz"); // past every key
    // With no key at or after the text, the current row is the last one, not one past the end.
    EXPECT_EQ(grid.GetCurrentRow(), kKeys - 1);
    Type("a");
    EXPECT_EQ(grid.GetCurrentRow(), 0);
}

TEST_F(CursorListsTest, PaintsReadOnlyTheRowsOnScreen)
{
    rows.Bind(&file.tree, true);
    auto paint = [&] {
        for (int32_t r = grid.GetTopRow(); r < grid.GetTopRow() + grid.GetVisibleRowCount(); ++r)
            rows.GetRow(r);
    };
    paint();
    EXPECT_EQ(rows.ObjectReads(), 20u);
    // The first row is reached from an end of the tree and the other 19 by stepping on from it, so
    // a paint costs one positioning and no search per row.
    EXPECT_EQ(rows.Source().Counts().ends, 1u);
    EXPECT_EQ(rows.Source().Counts().steps, 19u);
    rows.ResetObjectReads();
    rows.Source().ResetCounts();
    grid.SetCurrentRow(kKeys - 1); // End
    paint();
    EXPECT_EQ(rows.ObjectReads(), 20u);
    // The jump to the last rows takes a single seek, however many rows are skipped.
    EXPECT_EQ(rows.Source().Counts().seeks, 1u);
    rows.ResetObjectReads();
    rows.Refresh();
    paint();
    // Refresh discards the rows already read, so the same screen costs 20 reads again.
    EXPECT_EQ(rows.ObjectReads(), 20u);
}

TEST_F(CursorListsTest, AChangedTreeIsReadAfreshBeforeRefresh)
{
    rows.Bind(&file.tree, false);
    EXPECT_EQ(rows.GetRow(0).texts[0].GetText(), "Aa0000");
    RecordSet first("Aaaa");
    first.Add(1);
    // "A" sorts before "AA0000", so the new set becomes row 0 and the old first row moves to 1.
    // Row 0 had already been read, and Refresh is not called.
    ASSERT_TRUE(file.tree.AddObject(first, "A"));
    EXPECT_EQ(rows.GetRow(0).texts[0].GetText(), "Aaaa");
    EXPECT_EQ(rows.GetRow(1).texts[0].GetText(), "Aa0000");
}

TEST_F(CursorListsTest, NoTreeShowsNoRows)
{
    rows.Bind(&file.tree, false);
    rows.SetTree(nullptr);
    EXPECT_EQ(grid.GetRowCount(), 0);
    RecordSet set;
    EXPECT_FALSE(rows.GetCurrentRecordSet(set));
    // Given a text beforehand to show that a failed call leaves the caller's value alone.
    CStyledString name("kept");
    EXPECT_FALSE(rows.GetCurrentItem(name));
    EXPECT_EQ(name.GetText(), "kept");
    // Setting the tree again brings the rows back without another Bind.
    rows.SetTree(&file.tree);
    EXPECT_EQ(grid.GetRowCount(), kKeys);
}

} // namespace
} // namespace qx
