/*
 * Checks a cached, cursor-driven list against a grid by counting what it asks of its data source.
 * An in-memory cursor over sorted texts tallies its moves, a small list subclass tallies row
 * reads, and a fixture joins them to a ten-row grid over 1000 keys. Tests scroll, jump, refresh or
 * type, then compare row texts and tallies, so a wrong row fails and so does a needless move.
 * Tallies run on until reset, which is why tests clear them just before the step they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/grid/cursor_list.h"
#include "foundation/grid/grid_notification.h"
#include "foundation/grid/grid_state.h"

namespace qx {
namespace {

// Sorted texts behind a cursor that counts every move; position page = index + 1.
class FakeCursor : public RowCursor {
public:
    std::vector<std::string> keys;
    // -1 means on no object: GetPosition then gives page 0, and MoveNext lands on index 0.
    int32_t at = -1;
    int steps = 0, ends = 0, seeks = 0, textSeeks = 0;
    uint64_t generation = 0;
    int32_t unreachable = -1; // MoveToIndex fails for this object

    int32_t ObjectCount() const override { return static_cast<int32_t>(keys.size()); }
    bool MoveFirst() override { return Land(0, ends); }
    bool MoveLast() override { return Land(ObjectCount() - 1, ends); }
    bool MoveNext() override { return Land(at + 1, steps); }
    bool MovePrev() override { return Land(at - 1, steps); }
    // The unreachable index returns before Land, so at and seeks both keep their values.
    bool MoveToIndex(int32_t n) override { return n != unreachable && Land(n, seeks); }
    RowPosition GetPosition() const override { return {static_cast<uint32_t>(at + 1), 0}; }
    void SetPosition(RowPosition position) override
    {
        // Inverse of GetPosition: page 501 puts the cursor back on index 500. It counts as no
        // move, so returning to a remembered position is free in the tallies.
        at = static_cast<int32_t>(position.page) - 1;
    }
    int32_t IndexOfText(const std::string& text) override
    {
        ++textSeeks;
        if (keys.empty())
            return -1;
        // The keys are upper case and the search compares bytes, so a typed "am" has to become
        // "AM" first.
        std::string upper = text;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Index of the first key not below the text. A text past the last key gives ObjectCount(),
        // one beyond the last valid index, which the caller has to handle.
        return static_cast<int32_t>(std::lower_bound(keys.begin(), keys.end(), upper) -
                                    keys.begin());
    }
    uint64_t Generation() const override { return generation; }
    int Moves() const { return steps + ends + seeks; }

private:
    bool Land(int32_t n, int& counter)
    {
        // Counted before the range check, so a failed move is tallied too, while at stays where it
        // was.
        ++counter;
        if (n < 0 || n >= ObjectCount())
            return false;
        at = n;
        return true;
    }
};

class TextList : public CursorList {
public:
    int reads = 0;

protected:
    void ReadRow(RowCursor& cursor, ListRow& row) override
    {
        ++reads;
        auto& fake = static_cast<FakeCursor&>(cursor);
        // Indexes without a bounds check: the list must have put the cursor on an object before it
        // reads.
        row.texts[0] = fake.keys[static_cast<size_t>(fake.at)];
    }
};

std::vector<std::string> Keys(int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        char text[16];
        // Index 480 gives "AM0480": 480 / 1000 is 0 for A, 480 / 40 is 12 for M. The fixture's
        // 1000 keys run from AA0000 to AY0999.
        std::snprintf(text, sizeof text, "%c%c%04d", 'A' + i / 1000 % 26, 'A' + i / 40 % 26, i);
        keys.push_back(text);
    }
    // Matters above 1040 keys, where the second letter wraps and BZ1000 is made before BA1040.
    // IndexOfText needs sorted keys for its binary search.
    std::sort(keys.begin(), keys.end());
    return keys;
}

class CursorListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.SetViewSize(300, 160); // 10 rows
        cursor.keys = Keys(1000);
        list.SetGrid(&grid);
        list.Bind(&cursor, 1);
    }
    // Reads the rows on screen, as a paint does.
    void Paint()
    {
        for (int32_t r = grid.GetTopRow(); r < grid.GetTopRow() + grid.GetVisibleRowCount(); ++r)
            list.GetRow(r);
    }
    void ResetCounts()
    {
        cursor.steps = cursor.ends = cursor.seeks = cursor.textSeeks = 0;
        list.reads = 0;
    }

    // Declaration order matters: list is given pointers to the other two and is destroyed before
    // them.
    GridState grid;
    FakeCursor cursor;
    TextList list;
};

TEST_F(CursorListTest, BindShowsTheObjectsFromRowZero)
{
    EXPECT_EQ(grid.GetRowCount(), 1000);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(grid.ColumnGap(), 0);
    EXPECT_FALSE(grid.RowLines());
    EXPECT_TRUE(grid.RedrawOn());
    EXPECT_EQ(list.GetRow(0).texts[0].GetText(), cursor.keys[0]);
    EXPECT_EQ(list.GetRow(999).texts[0].GetText(), cursor.keys[999]);
}

TEST_F(CursorListTest, ScrollingStepsOncePerNewRow)
{
    Paint(); // first paint: row 0 from the start, then one step each
    EXPECT_EQ(cursor.ends, 1);
    EXPECT_EQ(cursor.steps, 9);
    EXPECT_EQ(list.reads, 10);
    ResetCounts();
    // Each step down reveals one new row, 10 to 249, hence 240 reads and 240 steps.
    for (int32_t top = 1; top <= 240; ++top) {
        grid.SetTopRow(top);
        Paint();
    }
    EXPECT_EQ(list.reads, 240);
    EXPECT_EQ(cursor.steps, 240);
    EXPECT_EQ(cursor.seeks + cursor.ends, 0);
    ResetCounts();
    for (int32_t top = 239; top >= 150; --top) { // back up within the cache: no reads
        grid.SetTopRow(top);
        Paint();
    }
    EXPECT_EQ(cursor.Moves(), 0);
    // The cursor was last moved to row 249, yet 50 steps cover rows 149 to 100: the list has to
    // return to the position kept for the row below before it steps back.
    for (int32_t top = 149; top >= 100; --top) { // further up steps backward
        grid.SetTopRow(top);
        Paint();
    }
    EXPECT_EQ(cursor.steps, 50);
    EXPECT_EQ(cursor.seeks + cursor.ends, 0);
    EXPECT_EQ(list.GetRow(100).texts[0].GetText(), cursor.keys[100]);
}

TEST_F(CursorListTest, JumpsSeekOnceAndEndsUseTheEnds)
{
    grid.SetTopRow(500);
    Paint();
    EXPECT_EQ(cursor.seeks, 1);
    EXPECT_EQ(cursor.steps, 9);
    ResetCounts();
    grid.SetCurrentRow(999);
    Paint();
    EXPECT_EQ(grid.GetTopRow(), 990);
    EXPECT_EQ(cursor.seeks, 1); // row 990 is sought, 991..999 step from it
    EXPECT_EQ(cursor.ends, 0);
    ResetCounts();
    // With the cache empty, row 999 has no neighbour to step from, and MoveLast replaces the seek.
    list.Clear();
    list.GetRow(999);
    EXPECT_EQ(cursor.ends, 1);
    list.GetRow(998);
    EXPECT_EQ(cursor.steps, 1);
    EXPECT_EQ(list.GetRow(998).texts[0].GetText(), cursor.keys[998]);
}

TEST_F(CursorListTest, RowsSharingASlotEvictEachOther)
{
    // 99 and 199 are 100 apart and share a slot, so the later read replaces the earlier one.
    list.GetRow(99);
    list.GetRow(199);
    ResetCounts();
    EXPECT_EQ(list.GetRow(199).texts[0].GetText(), cursor.keys[199]);
    EXPECT_EQ(list.reads, 0);
    EXPECT_EQ(list.GetRow(99).texts[0].GetText(), cursor.keys[99]);
    EXPECT_EQ(list.reads, 1);
}

TEST_F(CursorListTest, RefreshReadsOnlyTheVisibleRowsAndKeepsTheRow)
{
    grid.SetCurrentRow(600);
    Paint();
    cursor.keys.resize(995);
    ResetCounts();
    list.Refresh();
    EXPECT_EQ(grid.GetRowCount(), 995);
    EXPECT_EQ(grid.GetCurrentRow(), 600);
    Paint();
    // Counted from before Refresh, so Refresh itself reads no row.
    EXPECT_EQ(list.reads, grid.GetVisibleRowCount());
    EXPECT_EQ(cursor.seeks, 1);

    cursor.keys.resize(300);
    list.Refresh();
    // Row 600 is gone with 300 objects left, and the last row takes over.
    EXPECT_EQ(grid.GetCurrentRow(), 299);
    cursor.keys.clear();
    list.Refresh();
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    // With no current row before and five rows now, the first row is chosen.
    EXPECT_EQ(RowKeptByRefresh(-1, 5), 0);
}

TEST_F(CursorListTest, AnUnreachableRowStaysEmptyAndIsNotRetried)
{
    cursor.unreachable = 500;
    const ListRow& row = list.GetRow(500);
    EXPECT_EQ(row.row, 500);
    EXPECT_TRUE(row.texts[0].IsEmpty());
    ResetCounts();
    list.GetRow(500);
    EXPECT_EQ(cursor.Moves(), 0);
    // Its neighbour does not step from an empty position.
    EXPECT_EQ(list.GetRow(501).texts[0].GetText(), cursor.keys[501]);
}

TEST_F(CursorListTest, AChangedSourceEmptiesTheCache)
{
    list.GetRow(3);
    cursor.keys.insert(cursor.keys.begin(), "AAAA");
    // The new generation is the list's cue to drop row 3, whose old text now sits at index 4.
    ++cursor.generation;
    EXPECT_EQ(list.GetRow(3).texts[0].GetText(), cursor.keys[3]);
}

TEST_F(CursorListTest, SetSourceAndNone)
{
    grid.SetCurrentRow(700);
    FakeCursor other;
    other.keys = Keys(5);
    list.SetSource(&other);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(list.GetRow(4).texts[0].GetText(), other.keys[4]);
    list.SetSource(nullptr);
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    EXPECT_TRUE(list.GetRow(0).texts[0].IsEmpty());
}

TEST_F(CursorListTest, TypeAheadCollectsLettersAndJumps)
{
    EXPECT_TRUE(list.OnGridChar('a'));
    EXPECT_TRUE(list.OnGridChar('m'));
    EXPECT_FALSE(list.OnGridChar(' '));
    EXPECT_FALSE(list.OnGridChar('-'));
    EXPECT_EQ(list.TypedText(), "am");
    list.FinishTypeAhead();
    const auto first = std::lower_bound(cursor.keys.begin(), cursor.keys.end(), "AM");
    ASSERT_NE(first, cursor.keys.end());
    EXPECT_GT(first - cursor.keys.begin(), 0);
    // Row 480 here, the first key that starts with AM.
    EXPECT_EQ(grid.GetCurrentRow(), first - cursor.keys.begin());
    EXPECT_EQ(list.TypedText(), "");

    list.OnGridChar('z');
    list.OnGridChar('z');
    list.FinishTypeAhead(); // past every key: the last row
    EXPECT_EQ(grid.GetCurrentRow(), 999);

    // Special keys arrive negated, which keeps them apart from characters: VK_HOME is 36, also the
    // code of '$'. They move the row at once, yet return false.
    EXPECT_FALSE(list.OnGridChar(-VK_HOME));
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    list.OnGridChar(-VK_END);
    EXPECT_EQ(grid.GetCurrentRow(), 999);

    for (int i = 0; i < 300; ++i)
        list.OnGridChar('q');
    EXPECT_EQ(list.TypedText().size(), kMaxTypedText);
}

TEST_F(CursorListTest, KeysDoNothingWithoutRows)
{
    list.SetSource(nullptr);
    EXPECT_FALSE(list.OnGridChar('a'));
    EXPECT_FALSE(list.OnGridChar(-VK_END));
    list.FinishTypeAhead();
    // The cursor that SetSource replaced must not be searched any more.
    EXPECT_EQ(cursor.textSeeks, 0);
}

} // namespace
} // namespace qx
