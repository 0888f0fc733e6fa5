/*
 * Drives a record list control in a real frame and checks what the user would see: selected rows,
 * sort order, marks and column widths. The fixture fills the database, creates the control,
 * applies a layout and shows the set, in that order, before a test starts. Mouse input is built as
 * wx events and handed to the grid body or a heading window, while keys and column resizing call
 * the control's handlers directly. Results are read back from the control and its model, and from
 * the counters that the fixture's callbacks fill.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>

#include "database/lists/record_list_box_ui.h"
#include "foundation/tasks/notification.h"
#include "tests/database/record_list_test_support.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// A record list control over generated records in a plain frame.
struct RecordListWindow : test::RecordListFixture {
    // The callbacks are set before the set is shown, so selectionEvents and chosen count from
    // there on, not from a test's first click.
    RecordListWindow()
    {
        AddListRecords(60);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Records"), wxDefaultPosition, wxSize(560, 360));
        window = list.Create(frame, *doc);
        list.Events().selectionChanged = [this] { ++selectionEvents; };
        list.Events().orderChosen = [this](unsigned order) { chosen.push_back(order); };
        frame->Show();
        list.ApplyLayout(RecordListLayout());
        list.ShowSet(db().GetAllRecords());
        Settle();
    }
    // The frame goes while the list member and the document are still alive, since members and the
    // base fixture are destroyed after this body.
    ~RecordListWindow() override { delete frame; }
    void Settle()
    {
        // Paints at once, then runs the queued events and yields, so that work put off by a click
        // is done before a test looks at the result.
        frame->Update();
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    // A press and release of the left button on a row's first cell, with the keys.
    void Click(int32_t row, bool ctrl = false, bool shift = false)
    {
        // The point is given in the grid's own coordinates, just inside the first cell. Press and
        // release carry the same keys, and the button counts as down in the press only.
        GridBody& grid = *list.GridWindow();
        const GridRect cell = grid.CellRect(0, row);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetEventObject(&grid);
            event.m_x = cell.x + 5;
            event.m_y = cell.y + 2;
            event.SetControlDown(ctrl);
            event.SetShiftDown(shift);
            event.SetLeftDown(type == wxEVT_LEFT_DOWN);
            grid.GetEventHandler()->ProcessEvent(event);
        }
    }
    // A press and release on a heading window at a point.
    void PressOn(wxWindow& window, int x, int y)
    {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetEventObject(&window);
            event.m_x = x;
            event.m_y = y;
            event.SetLeftDown(type == wxEVT_LEFT_DOWN);
            window.GetEventHandler()->ProcessEvent(event);
        }
    }
    void ClickHeading(int32_t column)
    {
        // Row 0 serves only to find the column's horizontal place, so it does not matter whether
        // that row is scrolled out of view. The 5 is a height inside the heading.
        const GridRect cell = list.GridWindow()->CellRect(column, 0);
        PressOn(*list.TopHeading(), cell.x + cell.width / 2, 5);
    }
    void ClickGlyph(int32_t row)
    {
        // The reverse of ClickHeading: the row's cell gives the height, and the 5 is a distance
        // from the left edge of the side heading.
        const GridRect cell = list.GridWindow()->CellRect(0, row);
        PressOn(*list.SideHeading(), 5, cell.y + cell.height / 2);
    }
    std::vector<int32_t> ControlSelectedRows()
    {
        // Asks the model row by row from the top, so the result is in ascending order and can be
        // compared with a plain list.
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < list.Model().RowCount(); ++r)
            if (list.Model().IsRowSelected(r))
                rows.push_back(r);
        return rows;
    }

    wxFrame* frame = nullptr;
    CRecordListBox list;
    GridListWindow* window = nullptr;
    int selectionEvents = 0;
    std::vector<unsigned> chosen;
};

TEST_F(RecordListWindow, ShowsTheStoredLayoutsColumnsOverTheWholeWidth)
{
    GridBody& grid = *list.GridWindow();
    ASSERT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(list.Model().Column(0).heading, "Author");
    int total = 0;
    for (int32_t c = 0; c < 3; ++c)
        total += grid.GetColumnWidth(c);
    // Shares are rounded down, so the sum can fall short of the client width: 602 pixels over
    // three equal columns give 200 each and leave 2.
    EXPECT_NEAR(total, grid.GetClientWidth(), 3);
    EXPECT_NEAR(grid.GetColumnWidth(0), grid.GetClientWidth() / 3, 2);
    EXPECT_EQ(list.GetCurrentRow(), 0);
    EXPECT_EQ(list.GetSelectionCount(), 1);
    EXPECT_EQ(list.Model().GetRow(0).texts[1].GetText(), "Title 1");
}

TEST_F(RecordListWindow, ClicksSelectAsInAListBox)
{
    Click(3);
    Settle();
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{3}));
    EXPECT_EQ(list.GetCurrentRow(), 3);
    EXPECT_GT(selectionEvents, 0);
    // Shift extends the selection from row 3, the ctrl click then takes only row 4 out, and the
    // plain click at the end drops all the others.
    Click(6, false, true);
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{3, 4, 5, 6}));
    Click(4, true);
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{3, 5, 6}));
    Click(1);
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{1}));
}

TEST_F(RecordListWindow, HeadingClickResortsAndAgainReverses)
{
    ClickHeading(1); // Title: Title/Date
    Settle();
    EXPECT_EQ(list.GetOrder(), 4u);
    EXPECT_EQ(chosen, std::vector<unsigned>{4});
    // Titles compare as text, not as numbers: Title 10 follows Title 1 directly, and Title 9 is
    // the highest of the sixty, so it leads once the order is reversed.
    EXPECT_EQ(list.Model().GetRow(0).texts[1].GetText(), "Title 1");
    EXPECT_EQ(list.Model().GetRow(1).texts[1].GetText(), "Title 10");
    ClickHeading(1);
    EXPECT_FALSE(list.IsAscending());
    EXPECT_EQ(list.Model().GetRow(0).texts[1].GetText(), "Title 9");
    test::TakeScreenshot("record_list_title_descending");
}

// Thousands of records: a heading click keeps the current record, found far down the new
// order, and the rows on screen are the new order's.
TEST_F(RecordListWindow, HeadingClickOnALargeListKeepsAFarRecord)
{
    // These come on top of the fixture's 60. The set has to be shown again, because the list still
    // holds the one taken before they were added.
    AddListRecords(2600);
    list.ShowSet(db().GetAllRecords());
    list.MoveToRow(1800);
    Settle();
    // The record number is kept rather than the row, since the row changes with the order.
    const int32_t record = list.Model().CurrentRecord();
    ClickHeading(1); // Title: Title/Date
    Settle();
    ASSERT_EQ(list.GetOrder(), 4u);
    // The expected order is worked out apart from the control, over the same set; the record's
    // index in it is the row that must be current.
    const std::vector<int32_t> order = ListOrder(4, true, list.Model().ListSet());
    const auto at = std::find(order.begin(), order.end(), record);
    ASSERT_NE(at, order.end());
    EXPECT_EQ(list.Model().CurrentRecord(), record);
    EXPECT_EQ(list.GetCurrentRow(), at - order.begin());
    const int32_t top = list.GridWindow()->GetTopRow();
    EXPECT_EQ(list.Model().GetRow(top).record, order[static_cast<size_t>(top)]);
    EXPECT_TRUE(failures.empty());
    test::TakeScreenshot("record_list_large_resorted");
}

TEST_F(RecordListWindow, GlyphClickMarksTheRowAndTellsTheViews)
{
    int hints = 0;
    struct Listener : NotificationListener {
        explicit Listener(int& count) : m_count(count) {}
        int OnSourceNotify(uint32_t hint, CObject*) override
        {
            // Other hints are ignored, so the count is the number of changes to the marked set:
            // two glyph clicks, two hints.
            m_count += hint == kHintMarkedSetChanged ? 1 : 0;
            return 0;
        }
        int& m_count;
    } listener(hints);
    doc->AddListener(&listener);
    ClickGlyph(2);
    ClickGlyph(4);
    Settle();
    EXPECT_TRUE(list.Model().IsRowMarked(2));
    EXPECT_TRUE(list.Model().IsRowMarked(4));
    // Marks belong to the database's marked set, so they are checked there as well as in the
    // model.
    EXPECT_EQ(db().GetMarkedRecords().Count(), 2);
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(list.FirstMarkedRow(), 2);
    Click(6);
    Click(9, true);
    test::TakeScreenshot("record_list_marked_and_selected");
    // A second click on the same glyph takes the mark away again.
    ClickGlyph(2);
    EXPECT_FALSE(list.Model().IsRowMarked(2));
}

TEST_F(RecordListWindow, KeysOpenGoToDeleteAndJumpToTheEnds)
{
    std::vector<std::string> goTo;
    int deletes = 0;
    list.Events().goTo = [&](const std::string& text) { goTo.push_back(text); };
    list.Events().deleteRecord = [&] { ++deletes; };
    GridBody& grid = *list.GridWindow();
    // Characters are passed as positive flags and virtual keys as negative ones. The sign keeps
    // them apart where the values meet: VK_DELETE is 46, which is also the code of a full stop.
    auto type = [&](int32_t flags) {
        GridNotification record;
        record.code = kGridChar;
        record.flags = flags;
        list.OnGridChar(grid.GetCurrentRow(), record);
    };
    type('s');
    type(-VK_DELETE);
    type(-VK_END);
    EXPECT_EQ(list.GetCurrentRow(), 59);
    EXPECT_EQ(ControlSelectedRows(), std::vector<int32_t>{59});
    type(-VK_HOME);
    EXPECT_EQ(list.GetCurrentRow(), 0);
    EXPECT_EQ(goTo, std::vector<std::string>{"s"});
    EXPECT_EQ(deletes, 1);
    // Go To answered in the title order.
    ASSERT_TRUE(list.GoTo("Title 3", 4));
    // The list was sorted by another order until now; GoTo leaves it in the order it was given,
    // and the row is looked up in that one.
    EXPECT_EQ(list.GetOrder(), 4u);
    EXPECT_EQ(list.Model().GetRow(list.GetCurrentRow()).texts[1].GetText(), "Title 3");
}

TEST_F(RecordListWindow, ResizingAColumnTakesFromTheNextAndTheLastEdgeIsFixed)
{
    GridBody& grid = *list.GridWindow();
    const int client = grid.GetClientWidth();
    const int first = grid.GetColumnWidth(0);
    // The flags field carries the proposed width in and the accepted width out. With three columns
    // of 200 pixels, column 0 goes to 160 and column 1 to 240, so the sum stays at the client
    // width.
    GridNotification record;
    record.flags = first - 40;
    list.OnColumnSizing(0, record);
    EXPECT_EQ(record.flags, first - 40);
    grid.SetColumnWidth(0, record.flags);
    EXPECT_EQ(grid.GetColumnWidth(0) + grid.GetColumnWidth(1) + grid.GetColumnWidth(2), client);
    // Here flags is a yes or no: it goes in as 1 and comes back as 0 when the edge may not be
    // dragged. Column 2 is the last and has no neighbour to take width from.
    GridNotification start;
    start.flags = 1;
    list.OnColumnSizeStart(2, start);
    EXPECT_EQ(start.flags, 0);
    // List columns count only the shown ones. Record ID, layout column 0, is hidden, so list
    // column 0 is layout column 1.
    RecordListLayout layout;
    list.ReadColumnWidths(layout);
    EXPECT_EQ(static_cast<int>(layout.GetWidth(1)), first - 40);
    EXPECT_EQ(layout.GetWidth(0), 180u); // hidden: untouched
}

TEST_F(RecordListWindow, OneShownColumnFillsTheList)
{
    RecordListLayout layout;
    for (int i = 0; i < kLayoutColumns; ++i)
        layout.Column(i).shown = i == 5 ? 1 : 0;
    list.ApplyLayout(layout);
    GridBody& grid = *list.GridWindow();
    ASSERT_EQ(grid.GetColumnCount(), 1);
    // One column gets the whole width whatever width is stored for it; the check allows a single
    // pixel less.
    EXPECT_GE(grid.DrawnColumnWidth(0), grid.GetClientWidth() - 1);
    EXPECT_EQ(list.Model().Column(0).heading, "Workform");
}

} // namespace
} // namespace qx
