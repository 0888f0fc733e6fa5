/*
 * Drives the grid's row, column, scrolling and repaint state with no window behind it. A subclass
 * records what the grid reports through its virtual hooks, and the tests call setters, then
 * compare the getters and those records. Rows or columns have to be added before one of them can
 * be chosen or sized, since numbers outside the count are ignored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/grid/grid_state.h"

namespace qx {
namespace {

// Rows of 16 pixels (font 13 + spacing 3) in a 160-pixel client: 10 rows on screen.
class RecordingGrid : public GridState {
public:
    // The vectors are already built when this body runs, so a hook reached from SetViewSize could
    // use them. The width of 300 is what the stretched column test counts on.
    RecordingGrid() { SetViewSize(300, 160); }
    std::vector<int32_t> rowChanges;
    std::vector<int32_t> repaints;
    int topMoves = 0;

protected:
    void OnCurrentRowSet(int32_t) override { rowChanges.push_back(GetCurrentRow()); }
    void OnTopRowSet() override { ++topMoves; }
    void OnRepaint(int32_t row) override { repaints.push_back(row); }
};

TEST(GridState, CurrentRowStaysWithinTheRowCount)
{
    RecordingGrid grid;
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    grid.SetRowCount(1000000);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    grid.SetCurrentRow(999999);
    EXPECT_EQ(grid.GetCurrentRow(), 999999);
    // The row is brought in at the bottom of the view: 999999 - 10 + 1 = 999990.
    EXPECT_EQ(grid.GetTopRow(), 999990);
    grid.SetCurrentRow(1000000); // out of range: ignored
    grid.SetCurrentRow(-1);
    EXPECT_EQ(grid.GetCurrentRow(), 999999);
    // Shrinking below the current row pulls it back to the last row, 49, and the top row to 50 -
    // 10 = 40.
    grid.SetRowCount(50);
    EXPECT_EQ(grid.GetCurrentRow(), 49);
    EXPECT_EQ(grid.GetTopRow(), 40);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    EXPECT_EQ(grid.GetTopRow(), 0);
    // The two ignored calls leave no entry, while shrinking and emptying the grid each report the
    // row they led to.
    EXPECT_EQ(grid.rowChanges, (std::vector<int32_t>{0, 999999, 49, -1}));
}

TEST(GridState, SettingTheCurrentRowScrollsItIntoView)
{
    RecordingGrid grid;
    grid.SetRowCount(100);
    EXPECT_EQ(grid.GetVisibleRowCount(), 10);
    grid.SetCurrentRow(9);
    EXPECT_EQ(grid.GetTopRow(), 0);
    // Row 10 is just below the shown rows 0 to 9, so the view moves by one. Row 3 then lies within
    // 1 to 10 and moves nothing.
    grid.SetCurrentRow(10);
    EXPECT_EQ(grid.GetTopRow(), 1);
    grid.SetCurrentRow(3);
    EXPECT_EQ(grid.GetTopRow(), 1);
    grid.SetCurrentRow(0);
    EXPECT_EQ(grid.GetTopRow(), 0);
    grid.SetTopRow(500);
    // The top row stops where the last page is full: 100 - 10 = 90.
    EXPECT_EQ(grid.GetTopRow(), 90);
    EXPECT_EQ(grid.RowAt(0), 90);
    // 159 / 16 is 9, so the row is 90 + 9; pixel 160 is already outside the client.
    EXPECT_EQ(grid.RowAt(159), 99);
    EXPECT_EQ(grid.RowAt(160), -1);
}

TEST(GridState, RowHeightFromFontAndSpacingUnlessSet)
{
    RecordingGrid grid;
    grid.SetFontHeight(17);
    EXPECT_EQ(grid.GetRowHeight(), 20);
    grid.SetRowSpacing(2);
    EXPECT_EQ(grid.GetRowHeight(), 19);
    grid.SetRowHeight(25);
    // A height set outright wins over the font: 30 + 2 would otherwise give 32.
    grid.SetFontHeight(30);
    EXPECT_EQ(grid.GetRowHeight(), 25);
    EXPECT_EQ(grid.GetVisibleRowCount(), 7); // 160 / 25, a partly shown row included
    EXPECT_EQ(grid.GetFullRowCount(), 6);
}

TEST(GridState, ColumnWidthsAndStretchedLastColumn)
{
    RecordingGrid grid;
    grid.SetColumnCount(3);
    EXPECT_EQ(grid.GetColumnWidth(2), kDefaultColumnWidth);
    grid.SetColumnWidth(0, 50);
    grid.SetColumnWidth(1, 1024); // ignored
    grid.SetColumnWidth(1, -3);   // ignored
    grid.SetColumnWidth(7, 10);   // no such column
    grid.SetColumnWidth(1, 1023);
    EXPECT_EQ(grid.ColumnWidths(), (std::vector<int>{50, 1023, 100}));
    grid.SetColumnCount(2);
    grid.SetColumnWidth(1, 60);
    EXPECT_EQ(grid.DrawnColumnWidth(1), 60);
    grid.StretchLastColumn(true);
    // The last column takes what the others leave, 300 - 50 = 250, for drawing and hit tests,
    // while its stored width stays 60.
    EXPECT_EQ(grid.DrawnColumnWidth(1), 250);
    EXPECT_EQ(grid.GetColumnWidth(1), 60);
    EXPECT_EQ(grid.ColumnAt(49), 0);
    EXPECT_EQ(grid.ColumnAt(50), 1);
    EXPECT_EQ(grid.ColumnAt(299), 1);
    EXPECT_EQ(grid.ColumnAt(300), -1);
}

TEST(GridState, WholeRowSelectionMarksEveryCellOfTheCurrentRow)
{
    RecordingGrid grid;
    grid.SetColumnCount(2);
    grid.SetRowCount(5);
    grid.SetCurrentRow(2);
    EXPECT_TRUE(grid.IsCellSelected(0, 2));
    EXPECT_FALSE(grid.IsCellSelected(1, 2));
    grid.SetWholeRowSelection(true);
    EXPECT_TRUE(grid.IsCellSelected(1, 2));
    EXPECT_FALSE(grid.IsCellSelected(1, 3));
}

TEST(GridState, KeyMovesAndTheirEnds)
{
    RecordingGrid grid;
    grid.SetRowCount(30);
    bool past = false, before = false;
    EXPECT_EQ(grid.RowAfterMove(GridMove::up, past, before), 0);
    EXPECT_TRUE(before);
    // A page is one row less than the view, so one row stays in sight: 0 + 9 here, and 29 - 9 = 20
    // for the page up below.
    EXPECT_EQ(grid.RowAfterMove(GridMove::pageDown, past, before), 9);
    grid.SetCurrentRow(25);
    // 25 + 9 would be 34, so the move stops at row 29. It still moved, so past stays false; that
    // flag is for a move starting on the last row.
    EXPECT_EQ(grid.RowAfterMove(GridMove::pageDown, past, before), 29);
    EXPECT_FALSE(past);
    grid.SetCurrentRow(29);
    EXPECT_EQ(grid.RowAfterMove(GridMove::down, past, before), 29);
    EXPECT_TRUE(past);
    EXPECT_EQ(grid.RowAfterMove(GridMove::pageUp, past, before), 20);
    RecordingGrid empty;
    EXPECT_EQ(empty.RowAfterMove(GridMove::down, past, before), -1);
}

TEST(GridState, RedrawLockHoldsRepaintsAndRestores)
{
    RecordingGrid grid;
    grid.SetRowCount(20);
    grid.repaints.clear();
    {
        GridRedrawLock lock(grid);
        grid.SetCurrentRow(4);
        grid.RepaintRow(4);
        {
            // Locks nest: the end of this one must not turn drawing back on while the outer one
            // still holds.
            GridRedrawLock inner(grid);
        }
        EXPECT_FALSE(grid.RedrawOn());
        EXPECT_TRUE(grid.repaints.empty());
    }
    EXPECT_TRUE(grid.RedrawOn());
    // The repaints held back are not replayed row by row; releasing the last lock asks once, with
    // -1 in place of a row.
    EXPECT_EQ(grid.repaints, std::vector<int32_t>{-1});
    grid.repaints.clear();
    grid.RepaintRow(6);
    grid.RepaintRow(20); // no such row
    EXPECT_EQ(grid.repaints, std::vector<int32_t>{6});
}

} // namespace
} // namespace qx
