#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "database/lists/record_list_box_ui.h"
#include "tests/database/record_list_test_support.h"

namespace qx {
namespace {

// A record list control over generated records in a plain frame.
struct RecordListWindow : test::RecordListFixture {
    RecordListWindow()
    {
        AddListRecords(60);
        frame = new wxFrame(nullptr, wxID_ANY, "Records", wxDefaultPosition, wxSize(560, 360));
        window = list.Create(frame, *doc);
        list.Events().selectionChanged = [this] { ++selectionEvents; };
        list.Events().orderChosen = [this](unsigned order) { chosen.push_back(order); };
        frame->Show();
        list.ApplyLayout(RecordListLayout());
        list.ShowSet(db().GetAllRecords());
        Settle();
    }
    ~RecordListWindow() override { delete frame; }
    void Settle()
    {
        frame->Update();
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    // A press and release of the left button on a row's first cell, with the keys.
    void Click(int32_t row, bool ctrl = false, bool shift = false)
    {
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
    std::vector<int32_t> ControlSelectedRows()
    {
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
    Click(6, false, true);
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{3, 4, 5, 6}));
    Click(4, true);
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{3, 5, 6}));
    Click(1);
    EXPECT_EQ(ControlSelectedRows(), (std::vector<int32_t>{1}));
}

} // namespace
} // namespace qx
