/*
 * Checks that a grid notification record reaches the right list handler for its pair of child id
 * and code, and that key and character values turn into the expected flags. A recording handler
 * writes each call down as text, so one comparison shows both which handler ran and which field of
 * the record it was given. A second pair of classes joins a grid to its handlers, so that a click
 * moves the current row and starts a second dispatch inside the first. Those two objects hold raw
 * pointers to each other, which must be set before the grid is given rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/grid/grid_notification.h"
#include "foundation/grid/grid_state.h"

namespace qx {
namespace {

// Records which handler ran with which argument.
class RecordingHandlers : public GridListHandlers {
public:
    // Holds calls in the order they came; a list rather than the last call, so that a second
    // handler run for the same record also fails the comparison.
    std::vector<std::string> calls;

    void Note(const char* name, int32_t value)
    {
        // The inner parentheses are needed: they make a std::string first, to which name can be
        // joined. Without them, name + ":" would add two char pointers, which does not compile.
        calls.push_back(name + (":" + std::to_string(value)));
    }
    void OnCellClick(int32_t row, GridNotification&) override { Note("CellClick", row); }
    void OnClickOutsideCells(int32_t row, GridNotification&) override { Note("ClickOutside", row); }
    void OnCellRightClick(int32_t row, GridNotification&) override { Note("CellRightClick", row); }
    void OnCellDoubleClick(int32_t row, GridNotification&) override
    {
        Note("CellDoubleClick", row);
    }
    void OnFilesDropped(int32_t row, GridNotification&) override { Note("FilesDropped", row); }
    void OnEnterKey(int32_t row, GridNotification&) override { Note("EnterKey", row); }
    void OnGridChar(int32_t row, GridNotification&) override { Note("GridChar", row); }
    void OnGridKillFocus(int32_t row, GridNotification&) override { Note("KillFocus", row); }
    // This handler and OnMoveBeforeFirstRow are given the record's flags instead of a row, so a
    // record with row 7 and flags 5 is noted as "PastLast:5".
    void OnMovePastLastRow(int32_t flags, GridNotification&) override { Note("PastLast", flags); }
    void OnMoveBeforeFirstRow(int32_t flags, GridNotification&) override
    {
        Note("BeforeFirst", flags);
    }
    void OnCurrentRowChanged(int32_t row, GridNotification&) override { Note("RowChanged", row); }
    // The second argument is left out of the note, so the table below checks only the column for
    // this handler.
    void OnDrawCell(int32_t column, int32_t, GridNotification&) override
    {
        Note("DrawCell", column);
    }
    void OnTopHeadingDoubleClick(int32_t c, GridNotification&) override { Note("TopDouble", c); }
    void OnTopHeadingClick(int32_t c, GridNotification&) override { Note("TopClick", c); }
    void OnTopHeadingRightClick(int32_t c, GridNotification&) override { Note("TopRight", c); }
    void OnDrawTopHeading(int32_t c, GridNotification&) override { Note("DrawTop", c); }
    void OnColumnSized(int32_t c, GridNotification&) override { Note("Sized", c); }
    void OnColumnSizing(int32_t c, GridNotification&) override { Note("Sizing", c); }
    void OnColumnSizeStart(int32_t c, GridNotification&) override { Note("SizeStart", c); }
    void OnSideHeadingDoubleClick(int32_t r, GridNotification&) override { Note("SideDouble", r); }
    void OnSideHeadingClick(int32_t r, GridNotification&) override { Note("SideClick", r); }
    void OnSideHeadingRightClick(int32_t r, GridNotification&) override { Note("SideRight", r); }
    void OnDrawSideHeading(int32_t r, GridNotification&) override { Note("DrawSide", r); }
};

TEST(GridNotification, EachChildAndCodeReachesItsHandler)
{
    // The three numbers in the record differ, so the one after the colon tells which field was
    // passed on. The same code can pass different fields: kGridClick gives "CellClick:7", a row,
    // from the grid, but "TopClick:3", a column, from the top heading.
    struct Case {
        int child;
        int32_t code;
        const char* expected; // empty: no handler
    };
    // Row 7, column 3, flags 5 in every record.
    const Case cases[] = {
        {kGridChildId, kGridDrawCell, "DrawCell:3"},
        {kGridChildId, kGridCurrentRowChanged, "RowChanged:7"},
        {kGridChildId, kGridChar, "GridChar:7"},
        {kGridChildId, kGridClick, "CellClick:7"},
        {kGridChildId, kGridRightClick, "CellRightClick:7"},
        {kGridChildId, kGridDoubleClick, "CellDoubleClick:7"},
        {kGridChildId, kGridEnterKey, "EnterKey:7"},
        {kGridChildId, kGridClickOutsideCells, "ClickOutside:7"},
        {kGridChildId, kGridKillFocus, "KillFocus:7"},
        {kGridChildId, kGridFilesDropped, "FilesDropped:7"},
        {kGridChildId, kGridMovePastLastRow, "PastLast:5"},
        {kGridChildId, kGridMoveBeforeFirstRow, "BeforeFirst:5"},
        {kGridChildId, kGridColumnSizing, ""},
        {kTopHeadingId, kGridDrawCell, "DrawTop:3"},
        {kTopHeadingId, kGridClick, "TopClick:3"},
        {kTopHeadingId, kGridRightClick, "TopRight:3"},
        {kTopHeadingId, kGridDoubleClick, "TopDouble:3"},
        {kTopHeadingId, kGridColumnSizeStart, "SizeStart:3"},
        {kTopHeadingId, kGridColumnSizing, "Sizing:3"},
        {kTopHeadingId, kGridColumnSized, "Sized:3"},
        {kTopHeadingId, kGridEnterKey, ""},
        {kSideHeadingId, kGridDrawCell, "DrawSide:7"},
        {kSideHeadingId, kGridClick, "SideClick:7"},
        {kSideHeadingId, kGridRightClick, "SideRight:7"},
        {kSideHeadingId, kGridDoubleClick, "SideDouble:7"},
        {kSideHeadingId, kGridColumnSizing, ""},
        {kListWindowId, kGridClick, ""},
    };
    for (const auto& c : cases) {
        // New for each case, so that calls holds only what this one dispatch caused.
        RecordingHandlers handlers;
        GridNotification record;
        record.code = c.code;
        record.row = 7;
        record.column = 3;
        record.flags = 5;
        const bool handled = DispatchGridNotification(handlers, c.child, record);
        const std::string expected = c.expected;
        // The result must agree with the calls: false goes with no handler run. kGridColumnSizing
        // is such a case from the grid child, though from the top heading it gives "Sizing:3".
        EXPECT_EQ(handled, !expected.empty()) << c.child << "/" << c.code;
        // The empty case needs its own branch, because a vector built from an empty string has one
        // element and would not equal an empty list.
        EXPECT_EQ(handlers.calls, expected.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{expected})
            << c.child << "/" << c.code;
    }
}

// A grid that notifies its list of row changes through its own record, as the window does.
class NotifyingGrid : public GridState {
public:
    // Not owned. It has to be set before the first row change, since OnCurrentRowSet dereferences
    // it directly.
    GridListHandlers* handlers = nullptr;

protected:
    // Runs when the new row is already in place, so GetCurrentRow gives the row moved to. The
    // record is a local, which gives every notification its own, even when one is sent while
    // another is being handled.
    void OnCurrentRowSet(int32_t) override
    {
        GridNotification record;
        record.code = kGridCurrentRowChanged;
        record.row = GetCurrentRow();
        DispatchGridNotification(*handlers, kGridChildId, record);
    }
};

// A click handler that moves the current row: the nested notification must not overwrite the
// record the click handler still reads.
class MovingHandlers : public GridListHandlers {
public:
    NotifyingGrid* grid = nullptr;
    // Starts at a value that is neither a row nor the -1 of a grid without a current row, so a
    // click handler that never ran is noticed.
    int32_t rowSeenAfterMove = -2;
    std::vector<int32_t> changes;
    void OnCellClick(int32_t, GridNotification& record) override
    {
        // With record.row 5 this sets row 15, and before the call returns the grid has dispatched
        // to OnCurrentRowChanged on this same object. Reading record.row only afterwards is the
        // point of the test, as record is a reference.
        grid->SetCurrentRow(record.row + 10);
        rowSeenAfterMove = record.row;
    }
    void OnCurrentRowChanged(int32_t row, GridNotification&) override { changes.push_back(row); }
};

TEST(GridNotification, NestedNotificationsKeepTheirOwnRecords)
{
    NotifyingGrid grid;
    MovingHandlers handlers;
    grid.handlers = &handlers;
    handlers.grid = &grid;
    grid.SetViewSize(200, 200);
    // Rows must exist before the click, because a row outside the count is ignored and the move to
    // 15 would do nothing.
    grid.SetRowCount(100);
    // Giving the grid rows made row 0 current and sent a notification of its own; dropping it
    // leaves just the change made by the click.
    handlers.changes.clear();
    GridNotification click;
    click.code = kGridClick;
    click.row = 5;
    DispatchGridNotification(handlers, kGridChildId, click);
    EXPECT_EQ(handlers.rowSeenAfterMove, 5);
    EXPECT_EQ(click.code, kGridClick);
    EXPECT_EQ(handlers.changes, std::vector<int32_t>{15});
}

TEST(GridNotification, KeyCodes)
{
    // A listed key gives its code negated, so VK_DELETE, 46, becomes -46. The range of function
    // keys ends at VK_F10, 0x79: the next code, 0x7A, gives 0, as do the two after it.
    const std::pair<int32_t, int32_t> keys[] = {
        {VK_BACK, -8},   {VK_TAB, -9},     {VK_ESCAPE, -27}, {VK_END, -35},
        {VK_HOME, -36},  {VK_INSERT, -45}, {VK_DELETE, -46}, {VK_F1, -0x70},
        {VK_F10, -0x79}, {0x7A, 0},        {0x0D, 0},        {0x26, 0},
    };
    for (const auto& [key, flags] : keys)
        EXPECT_EQ(GridKeyFlags(key), flags) << key;
    // Printable characters keep their positive value, which sets them apart from the negative key
    // flags. Control codes give 0, both below the space and at 127 and 0x85, while 0xE9 passes
    // unchanged.
    const std::pair<int32_t, int32_t> chars[] = {
        {'a', 'a'},   {'Z', 'Z'}, {'7', '7'}, {' ', ' '}, {'!', '!'},
        {0xE9, 0xE9}, {9, 0},     {13, 0},    {127, 0},   {0x85, 0},
    };
    for (const auto& [c, flags] : chars)
        EXPECT_EQ(GridCharFlags(c), flags) << c;
}

} // namespace
} // namespace qx
