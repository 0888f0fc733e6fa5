/*
 * Exercises the record list's model without a window: the tests play the grid's part by calling
 * the button and row-change handlers themselves. A click or drag is a press, one or more row
 * changes and a release, and the selection follows from the keys, the row the action started from
 * and the mouse state. Other tests rebuild or re-sort the list and check where the current record,
 * the highlight and the top row end up. Hooks and the fixture's failure list show what the model
 * reports to its owner.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "database/lists/record_list_arithmetic.h"
#include "database/sort_index_definitions.h"
#include "foundation/grid/grid_notification.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/record_list_test_support.h"

namespace qx {
namespace {

using Rows = std::vector<int32_t>;

struct RecordListSelectionTest : test::RecordListFixture {
    RecordListSelectionTest()
    {
        numbers = AddListRecords(40);
        ShowAll();
    }
    // A press and release on a row with the keys, the grid moving its current row between.
    void Click(int32_t row, int32_t keys = 0)
    {
        // The order matters: at the press the model still has the old current row and selection,
        // which decide what a shift click extends from and whether a drag may start. The release
        // ends the mouse state.
        model.OnRowButton(row, true, keys);
        model.OnRowChanged(row, keys);
        model.OnRowButton(row, false, keys);
    }
    void Drag(int32_t from, std::initializer_list<int32_t> over)
    {
        model.OnRowButton(from, true, 0);
        model.OnRowChanged(from, 0);
        for (int32_t row : over)
            model.OnRowChanged(row, 0);
        // The release falls on the last row passed, or on the starting row when the list is empty
        // and has no last element to read.
        model.OnRowButton(over.size() ? *(over.end() - 1) : from, false, 0);
    }
    std::vector<int32_t> numbers;
};

TEST_F(RecordListSelectionTest, ShowingASetHighlightsTheFirstRow)
{
    // The model and the grid each keep a row count, and the two must agree.
    EXPECT_EQ(model.RowCount(), 40);
    EXPECT_EQ(grid.GetRowCount(), 40);
    EXPECT_EQ(model.CurrentRow(), 0);
    EXPECT_EQ(model.CurrentRecord(), model.GetRow(0).record);
    EXPECT_EQ(SelectedRows(), Rows{0});
}

TEST_F(RecordListSelectionTest, ClickShiftClickAndCtrlClick)
{
    Click(5);
    EXPECT_EQ(SelectedRows(), Rows{5});
    Click(8, kGridKeyShift);
    EXPECT_EQ(SelectedRows(), (Rows{5, 6, 7, 8}));
    // Ctrl takes row 6 out of the selection but still makes it the current row, from which the
    // next shift click starts.
    Click(6, kGridKeyCtrl);
    EXPECT_EQ(SelectedRows(), (Rows{5, 7, 8}));
    // Shift adds the rows up to the new one and leaves the starting row as it was, so row 6 stays
    // out, and 7 and 8 stay in.
    Click(2, kGridKeyShift); // from row 6 up: 2 to 5
    EXPECT_EQ(SelectedRows(), (Rows{2, 3, 4, 5, 7, 8}));
    Click(20);
    EXPECT_EQ(SelectedRows(), Rows{20});
    EXPECT_EQ(model.CurrentRecord(), model.GetRow(20).record);
}

// Has no records of its own, so that the test's 260 are the whole list.
struct RecordListLongSelectionTest : test::RecordListFixture {};

TEST_F(RecordListLongSelectionTest, ShiftSelectsLongRangesWithoutReadingEveryRow)
{
    AddListRecords(260);
    ShowAll();
    model.MoveToRow(250);
    model.OnRowChanged(10, kGridKeyShift); // up over more rows than the cache holds
    // Rows 10 to 250 are 241 rows. Row 250 is among them because MoveToRow had already selected
    // it.
    Rows expected(241);
    std::iota(expected.begin(), expected.end(), 10);
    EXPECT_EQ(SelectedRows(), expected);
    model.MoveToRow(0);
    model.OnRowChanged(259, kGridKeyShift);
    EXPECT_EQ(model.GetSelectionCount(), 260);
    model.OnRowButton(259, true, 0); // highlighted: no drag hook, so not dragging
    model.MoveToRow(5);
    // Ends the press made on row 259, so that the press on row 6 starts a new action.
    model.OnRowButton(5, false, 0);
    model.OnRowButton(6, true, 0);
    model.OnRowChanged(6, 0);
    model.OnRowChanged(200, 0); // dragged down past the cache's reach
    // Rows 6 to 200 make 195; row 5, selected before the press, is no longer counted.
    EXPECT_EQ(model.GetSelectionCount(), 195);
    EXPECT_TRUE(model.IsRowSelected(200));
    EXPECT_FALSE(model.IsRowSelected(201));
    EXPECT_TRUE(failures.empty());
}

TEST_F(RecordListSelectionTest, DraggingDownHighlightsEveryRowPassedAndBackUpUndoesIt)
{
    Drag(3, {4, 5, 6, 7});
    EXPECT_EQ(SelectedRows(), (Rows{3, 4, 5, 6, 7}));
    EXPECT_EQ(model.MouseState(), ListMouseState::idle);
    // Down to 13 selects 10 to 13; the step back to 12 drops row 13 and the step to 11 drops row
    // 12.
    Drag(10, {11, 12, 13, 12, 11});
    EXPECT_EQ(SelectedRows(), (Rows{10, 11}));
    // Up from the anchor and back down across it: the rows above are dropped again and the
    // anchor row with them; the rows below it stay unselected.
    Drag(20, {19, 18, 21});
    // With the anchor at 20, rows 19 and 18 are added on the way up. The step from 18 to 21 then
    // deselects 18 to 20 and does not select 21, so nothing is left.
    EXPECT_EQ(SelectedRows(), Rows{});
}

TEST_F(RecordListSelectionTest, PressOnAHighlightedRowTriesTheDragFirst)
{
    Click(5);
    Click(6, kGridKeyShift);
    int drags = 0;
    // Returning true tells the model that a drag took place, and the counter shows that one press
    // asks once.
    model.Hooks().tryDrag = [&] { return ++drags > 0; };
    // A press on a highlighted row may be the start of dragging the whole selection, so it must
    // not reduce the selection to that row yet.
    model.OnRowButton(6, true, 0);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(model.MouseState(), ListMouseState::dropped);
    model.OnRowChanged(6, 0); // the drop ended: the selection stays
    EXPECT_EQ(SelectedRows(), (Rows{5, 6}));
    EXPECT_EQ(model.MouseState(), ListMouseState::idle);
    model.Hooks().tryDrag = [] { return false; };
    Click(5); // no drag: the row alone
    EXPECT_EQ(SelectedRows(), Rows{5});
}

TEST_F(RecordListSelectionTest, NavigationSelectsOnlyTheNewRowWhateverKeys)
{
    Click(3);
    Click(9, kGridKeyShift);
    model.MoveToRow(12);
    EXPECT_EQ(SelectedRows(), Rows{12});
    EXPECT_EQ(grid.GetCurrentRow(), 12);
    // Rows run from 0 to 39, so 40 is the first one past the end.
    model.MoveToRow(40); // outside: ignored
    EXPECT_EQ(model.CurrentRow(), 12);
    model.SelectAll();
    EXPECT_EQ(model.GetSelectionCount(), 40);
    model.ClearSelection();
    EXPECT_EQ(model.GetSelectionCount(), 0);
}

TEST_F(RecordListSelectionTest, RebuildKeepsThePositionOfTheHighlightedCurrentRecord)
{
    Click(10);
    const int32_t record = model.CurrentRecord();
    // Two records that sort before every other (IDs are compared as numbers).
    RecordSet all = db().GetAllRecords();
    db().DeleteRecord(model.GetRow(0).record);
    db().DeleteRecord(model.GetRow(1).record);
    // Both deleted records stood above the current one, so it moves from row 10 to row 8 and takes
    // the highlight along.
    model.RebuildFromSet(db().GetAllRecords());
    EXPECT_EQ(model.RowCount(), 38);
    EXPECT_EQ(model.CurrentRecord(), record);
    EXPECT_EQ(model.CurrentRow(), 8);
    EXPECT_EQ(model.GetRow(8).record, record);
    EXPECT_EQ(SelectedRows(), Rows{8});
}

TEST_F(RecordListSelectionTest, RebuildAfterTheCurrentRecordWasDeletedKeepsTheRowIndex)
{
    Click(10);
    // Read before the deletion: this record moves up from row 11 into the free place at row 10.
    const int32_t next = model.GetRow(11).record;
    db().DeleteRecord(model.CurrentRecord());
    model.RebuildFromSet(db().GetAllRecords());
    EXPECT_EQ(model.CurrentRow(), 10);
    EXPECT_EQ(model.CurrentRecord(), next);
    EXPECT_EQ(SelectedRows(), Rows{10});
    // The last row deleted: the new last row.
    model.MoveToRow(38);
    // 39 records are left at this point, so row 38 is the last. After the deletion the rows end at
    // 37, and the current row is moved back to that.
    db().DeleteRecord(model.CurrentRecord());
    model.RebuildFromSet(db().GetAllRecords());
    EXPECT_EQ(model.CurrentRow(), 37);
    EXPECT_EQ(SelectedRows(), Rows{37});
}

TEST_F(RecordListSelectionTest, RebuildWithOthersHighlightedMovesToTheFirstOfThem)
{
    Click(4);
    Click(7, kGridKeyShift);
    Click(20, kGridKeyCtrl);
    Click(20, kGridKeyCtrl); // current row 20, not highlighted
    EXPECT_EQ(SelectedRows(), (Rows{4, 5, 6, 7}));
    // The set is the same, yet the current row moves: row 20 is not highlighted while others are,
    // so the first highlighted row takes over and the selection stays whole.
    model.RebuildFromSet(db().GetAllRecords());
    EXPECT_EQ(model.CurrentRow(), 4);
    EXPECT_EQ(SelectedRows(), (Rows{4, 5, 6, 7}));
}

TEST_F(RecordListSelectionTest, RefreshKeepsTheTopRow)
{
    grid.SetTopRow(15);
    model.MoveToRow(20);
    // Taken after the move, which may itself scroll the grid.
    const int32_t top = grid.GetTopRow();
    model.SetOrder(0, false);
    model.Refresh();
    EXPECT_EQ(grid.GetTopRow(), top);
    // Of 40 rows, row 20 becomes 39 - 20 = 19 when the direction is reversed.
    EXPECT_EQ(model.CurrentRow(), 19); // the same record, counted from the other end
}

TEST_F(RecordListSelectionTest, AnEmptySetHasNoRowsAndIgnoresEveryRowOperation)
{
    model.ShowSet(RecordSet());
    EXPECT_EQ(model.RowCount(), 0);
    EXPECT_EQ(model.CurrentRecord(), -1);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    // Without rows there is no valid index, not even 0: the actions change nothing and the lookups
    // answer -1.
    Click(0);
    model.MoveToRow(0);
    model.SelectRow(0);
    model.ToggleMark(0);
    model.DragSelectTo(3);
    model.Refresh();
    EXPECT_EQ(model.GetSelectionCount(), 0);
    EXPECT_EQ(model.FirstMarkedRow(), -1);
    EXPECT_EQ(model.RowOfText("A"), -1);
    EXPECT_EQ(model.GetRow(0).record, -1);
    // A row outside the list gives a blank row but is not reported as a failure; reports are for
    // rows that ought to exist.
    EXPECT_TRUE(failures.empty());
}

TEST_F(RecordListSelectionTest, HeadingClicksReverseOrFindAnOrderOrBeep)
{
    std::vector<unsigned> chosen;
    model.Hooks().onOrderChosen = [&](unsigned order) { chosen.push_back(order); };
    // Columns Author, Title, Date over order 0 (record ID): Author picks Author/Title/Date.
    EXPECT_TRUE(model.HeadingClick(0));
    EXPECT_EQ(model.Order(), 1u);
    EXPECT_TRUE(model.Ascending());
    EXPECT_EQ(chosen, std::vector<unsigned>{1});
    EXPECT_EQ(model.GetRow(0).texts[0].GetText(), "Author 00000");
    // Author again reverses the direction, same order.
    EXPECT_TRUE(model.HeadingClick(0));
    EXPECT_EQ(model.Order(), 1u);
    EXPECT_FALSE(model.Ascending());
    EXPECT_EQ(model.GetRow(0).texts[0].GetText(), "Author 00039");
    // Date after Author/Title/Date: Date/Author/Title matches two keys (built on demand).
    EXPECT_TRUE(model.HeadingClick(2));
    EXPECT_EQ(model.Order(), 5u);
    // Nothing starts with the date any more: a beep, nothing changes.
    DBDatabaseTestAccess::Indexes(doc->GetDatabase()).GetSortSpec(5).keys[0].ascending = 0;
    // Order 0 does not start with the date, so the click has to search for an order instead of
    // reversing the present one. The search wants the date ascending, which order 5 no longer
    // offers.
    model.SetOrder(0, true);
    EXPECT_FALSE(model.HeadingClick(2));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(model.Order(), 0u);
    // The hook hears of a newly found order only: neither the reversal nor the refused click added
    // an entry.
    EXPECT_EQ(chosen, (std::vector<unsigned>{1, 5}));
}

TEST_F(RecordListSelectionTest, MarkedRowsAreFoundInListOrder)
{
    EXPECT_EQ(model.FirstMarkedRow(), -1);
    for (int32_t row : {3, 17, 30})
        model.ToggleMark(row);
    EXPECT_TRUE(model.IsRowMarked(17));
    EXPECT_EQ(model.FirstMarkedRow(), 3);
    EXPECT_EQ(model.LastMarkedRow(), 30);
    // The search starts beside the current row and leaves that row out: from row 3 the next mark
    // is 17, and there is none before it.
    model.MoveToRow(3);
    EXPECT_EQ(model.NextMarkedRow(), 17);
    EXPECT_EQ(model.PreviousMarkedRow(), -1);
    model.MoveToRow(30);
    EXPECT_EQ(model.NextMarkedRow(), -1);
    EXPECT_EQ(model.PreviousMarkedRow(), 17);
    // Marks on the very first and last rows check that the searches reach both ends.
    model.ToggleMark(0);
    model.ToggleMark(39);
    EXPECT_EQ(model.FirstMarkedRow(), 0);
    EXPECT_EQ(model.LastMarkedRow(), 39);
    model.ToggleMark(17);
    EXPECT_FALSE(model.IsRowMarked(17));
    // Five rows were marked and row 17 was unmarked again, which leaves 0, 3, 30 and 39.
    EXPECT_EQ(db().GetMarkedRecords().Count(), 4);
}

TEST_F(RecordListSelectionTest, TextFindsTheFirstRowAtOrAfterIt)
{
    model.SetOrder(1, true);
    model.Refresh();
    // In this order the author's number equals the row. Author 000105 sorts between 00010 and
    // 00011 and so gives row 11, while text past the last author gives the last row instead of -1.
    EXPECT_EQ(model.RowOfText("Author 00010"), 10);
    EXPECT_EQ(model.RowOfText("Author 000105"), 11);
    EXPECT_EQ(model.RowOfText("ZZZ"), 39);
}

TEST_F(RecordListSelectionTest, ColumnsShowTheirFieldsFirstLineAndUnknownCodesEmpty)
{
    DBRecord record;
    record.SetRecordIdText("900");
    // The cell shows the text before the first line break, whether that is CR LF as here or a lone
    // LF as in field 45.
    record.SetField(1, CStyledString("Doe, J.\r\nSecond line"));
    record.SetField(45, CStyledString("alpha\nbeta"));
    record.SetWorkform(19000); // no such workform
    db().AddRecord(record, db().NextFreeRecordNumber());
    // Codes 251 and 46 stand for nothing the list can show; 46 is one past the last field. Their
    // columns remain, with empty cells.
    model.SetColumns({{"ID", 0},
                      {"Author", 255},
                      {"Keywords", 45},
                      {"Workform", 252},
                      {"Odd", 251},
                      {"Past fields", 46}});
    model.RebuildFromSet(db().GetAllRecords());
    // IDs are compared as numbers and 900 is the highest here, so the new record is in the last
    // row.
    const RecordListRow& row = model.GetRow(model.RowCount() - 1);
    ASSERT_EQ(row.texts[0].GetText(), "900");
    EXPECT_EQ(row.texts[1].GetText(), "Doe, J.");
    EXPECT_EQ(row.texts[2].GetText(), "alpha");
    EXPECT_EQ(row.texts[3].GetText(), kUnknownWorkformName);
    EXPECT_EQ(row.texts[4].GetText(), "");
    EXPECT_EQ(row.texts[5].GetText(), "");
    // The generated records have a known workform, so the fallback name must not appear for them.
    EXPECT_NE(model.GetRow(0).texts[3].GetText(), kUnknownWorkformName);
}

TEST_F(RecordListSelectionTest, RowsThatCannotBeFoundAreReportedOnceAndLeftBlank)
{
    // The record goes from the database behind the list's back: the list set still counts it.
    db().DeleteRecord(model.GetRow(39).record);
    // Without this, row 39 would still come from the cache, since GetRow has just read it. As it
    // is the last row, rows 0 to 38 keep their places.
    model.ClearCache();
    // The second pass asks for the blank row again, to show that the failure is not reported
    // twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t r = 0; r < model.RowCount(); ++r)
            model.GetRow(r);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].row, 39);
    EXPECT_EQ(failures[0].messageId, IDS_DATABASE_DAMAGED);
    EXPECT_EQ(model.GetRow(39).record, -1);
    EXPECT_EQ(model.GetRow(39).texts[0].GetText(), "");
}

} // namespace
} // namespace qx
