/*
 * Drives a cursor-backed list of a million rows in a real frame and checks scrolling, column
 * sizing, highlighting, posted notes, type-ahead and the corner box. CountingCursor makes up the
 * positions, MillionRows turns the cursor's place into row texts and counts the reads, and
 * MillionList joins the rows to the list box and records its callbacks. Key, mouse and scroll
 * events are made by hand and sent straight to the windows' handlers; Settle then delivers what
 * was posted. The read counts show that a long list fetches just the rows it displays.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/grid/cursor_list_box_ui.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

constexpr int32_t kMillion = 1000000;

// "Row 0000000" ... "Row 0999999": object n is at position n + 1.
class CountingCursor : public RowCursor {
public:
    int32_t at = -1;
    int moves = 0;
    int32_t ObjectCount() const override { return kMillion; }
    bool MoveFirst() override { return Land(0); }
    bool MoveLast() override { return Land(kMillion - 1); }
    bool MoveNext() override { return Land(at + 1); }
    bool MovePrev() override { return Land(at - 1); }
    bool MoveToIndex(int32_t n) override { return Land(n); }
    // Positions count from 1, which leaves 0 for a cursor that is before the first row;
    // SetPosition takes the 1 off again.
    RowPosition GetPosition() const override { return {static_cast<uint32_t>(at + 1), 0}; }
    void SetPosition(RowPosition p) override { at = static_cast<int32_t>(p.page) - 1; }
    int32_t IndexOfText(const std::string& text) override
    {
        // Texts are "Row nnnnnnn"; past them all lands past the end.
        const bool row = text.size() >= 3 && std::toupper(text[0]) == 'R' &&
                         std::toupper(text[1]) == 'O' && std::toupper(text[2]) == 'W';
        // row12 gives 12, and a text that does not begin with ROW in either case gives the count,
        // one past the last index.
        return row ? std::atoi(text.c_str() + 3) : kMillion;
    }

private:
    // Failed moves are counted too but leave the cursor where it was, so MoveNext at the last row
    // returns false and stays there.
    bool Land(int32_t n)
    {
        ++moves;
        if (n < 0 || n >= kMillion)
            return false;
        at = n;
        return true;
    }
};

class MillionRows : public CursorList {
public:
    int reads = 0;

protected:
    void ReadRow(RowCursor& cursor, ListRow& row) override
    {
        ++reads;
        const int32_t n = static_cast<CountingCursor&>(cursor).at;
        char text[32];
        std::snprintf(text, sizeof text, "Row %07d", n);
        row.texts[0] = text;
        row.texts[1] = std::to_string(n * 7 % 1000);
    }
};

class MillionList : public CCursorListBox {
public:
    CursorList& Rows() override { return rows; }
    void OnDrawTopHeading(int32_t column, GridNotification& record) override
    {
        record.text = column == 0 ? "Term" : "Count";
    }
    // Clearing the flags refuses the sizing. The start is recorded either way, so a test can
    // compare attempts with finished sizings.
    void OnColumnSizeStart(int32_t column, GridNotification& record) override
    {
        if (refuseSizing)
            record.flags = 0;
        sizingStarts.push_back(column);
    }
    void OnColumnSized(int32_t column, GridNotification&) override { sized.push_back(column); }

    MillionRows rows;
    bool refuseSizing = false;
    std::vector<int32_t> sizingStarts, sized;
};

// A frame with the list and a parent that records what the list posts to it.
class GridListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame =
            new wxFrame(nullptr, wxID_ANY, wxS("Grid list"), wxDefaultPosition, wxSize(640, 480));
        panel = new wxWindow(frame, wxID_ANY);
        panel->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { selections.push_back(e.GetInt()); });
        panel->Bind(wxEVT_LISTBOX_DCLICK,
                    [this](wxCommandEvent& e) { doubleClicks.push_back(e.GetInt()); });
        window = list.CreateListWindow(kListTopHeading | kListSideHeading | wxVSCROLL, panel, 0, 0,
                                       600, 440);
        list.Bind(window, &cursor, 2);
        list.GridWindow()->SetColumnWidth(0, 300);
        frame->Show();
        Settle();
    }
    // Deleted now, not at idle time (which tests never reach), so no later test runs the
    // handlers above on a finished fixture.
    void TearDown() override { delete frame; }
    // Runs queued events, paints at once and then delivers what was posted meanwhile. Tests need
    // it before they check what the parent received.
    void Settle()
    {
        wxYield();
        frame->Update();
        wxTheApp->ProcessPendingEvents();
    }
    GridBody& Grid() { return *list.GridWindow(); }
    void Key(int code)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.SetEventObject(&Grid());
        Grid().GetEventHandler()->ProcessEvent(down);
    }
    // leftDown says whether the button is held during the event; a motion without it looks like a
    // release that was missed.
    void Mouse(wxWindow* target, wxEventType type, int x, int y, bool leftDown = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(leftDown);
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    }
    // Rows read by one paint of the rows on screen.
    int PaintReads()
    {
        // Painting into a bitmap of the test's own makes the count that of one PaintRows call,
        // whatever the screen does.
        const int before = list.rows.reads;
        wxBitmap bitmap(Grid().GetClientSize());
        wxMemoryDC dc(bitmap);
        Grid().PaintRows(dc, Grid().GetClientSize());
        return list.rows.reads - before;
    }

    wxFrame* frame = nullptr;
    wxWindow* panel = nullptr;
    GridListWindow* window = nullptr;
    // Declared before the list, which is given its address, so that it is destroyed after the
    // list.
    CountingCursor cursor;
    MillionList list;
    std::vector<int> selections, doubleClicks;
};

TEST_F(GridListFixture, AMillionRowsShowScrollToTheEndAndBack)
{
    EXPECT_EQ(Grid().GetRowCount(), kMillion);
    EXPECT_FALSE(window->HasScrollbar(wxVERTICAL) && window->GetScrollRange(wxVERTICAL) > 0);
    EXPECT_EQ(Grid().GetScrollRange(wxVERTICAL), kMillion);
    const int32_t visible = Grid().GetVisibleRowCount();
    ASSERT_GT(visible, 10);
    EXPECT_LE(PaintReads(), visible);

    list.rows.reads = 0;
    Key(WXK_END);
    EXPECT_EQ(Grid().GetCurrentRow(), kMillion - 1);
    // Counted in whole rows, so the last row is not cut off at the bottom.
    EXPECT_EQ(Grid().GetTopRow(), kMillion - Grid().GetFullRowCount());
    EXPECT_EQ(Grid().GetScrollPos(wxVERTICAL), Grid().GetTopRow());
    EXPECT_EQ(PaintReads(), kMillion - Grid().GetTopRow());

    Key(WXK_PAGEUP);
    EXPECT_LT(Grid().GetCurrentRow(), kMillion - 1);
    Key(WXK_HOME);
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    EXPECT_EQ(Grid().GetTopRow(), 0);
    EXPECT_LE(PaintReads(), visible);

    wxScrollWinEvent bottom(wxEVT_SCROLLWIN_BOTTOM, 0, wxVERTICAL);
    Grid().GetEventHandler()->ProcessEvent(bottom);
    EXPECT_EQ(Grid().GetTopRow(), kMillion - Grid().GetFullRowCount());
    // The scroll range equals the row count, so a thumb position is a row number.
    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 500000, wxVERTICAL);
    Grid().GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(Grid().GetTopRow(), 500000);
    Grid().SetLiveScrolling(false); // rows hold still until the box is let go
    wxScrollWinEvent track(wxEVT_SCROLLWIN_THUMBTRACK, 10, wxVERTICAL);
    Grid().GetEventHandler()->ProcessEvent(track);
    EXPECT_EQ(Grid().GetTopRow(), 500000);
    wxScrollWinEvent release(wxEVT_SCROLLWIN_THUMBRELEASE, 10, wxVERTICAL);
    Grid().GetEventHandler()->ProcessEvent(release);
    EXPECT_EQ(Grid().GetTopRow(), 10);
    // Counted from just before End was pressed: jumping half a million rows must not read those
    // between.
    EXPECT_LT(list.rows.reads, 10 * visible); // only rows that were on screen were read
}

TEST_F(GridListFixture, ColumnSizingAndItsVeto)
{
    GridTopHeading* heading = list.TopHeading();
    ASSERT_NE(heading, nullptr);
    Mouse(heading, wxEVT_LEFT_DOWN, 300, 5);
    Mouse(heading, wxEVT_MOTION, 350, 5, true);
    Mouse(heading, wxEVT_LEFT_UP, 350, 5);
    EXPECT_EQ(Grid().GetColumnWidth(0), 350);
    EXPECT_EQ(list.sizingStarts, std::vector<int32_t>{0});
    EXPECT_EQ(list.sized, std::vector<int32_t>{0});

    // The refused drag sends the same kind of events, but the width stays 350 and no finished
    // sizing is recorded.
    list.refuseSizing = true;
    Mouse(heading, wxEVT_LEFT_DOWN, 350, 5);
    Mouse(heading, wxEVT_MOTION, 200, 5, true);
    Mouse(heading, wxEVT_LEFT_UP, 200, 5);
    EXPECT_EQ(Grid().GetColumnWidth(0), 350);
    EXPECT_EQ(list.sized.size(), 1u);

    // A release that went elsewhere: the next motion without the button ends the sizing.
    list.refuseSizing = false;
    Mouse(heading, wxEVT_LEFT_DOWN, 350, 5);
    // Width 400 is the last one seen with the button held. The motion to 450 ends the sizing there
    // without using its position, and the one to 480 comes too late.
    Mouse(heading, wxEVT_MOTION, 400, 5, true);
    Mouse(heading, wxEVT_MOTION, 450, 5);
    Mouse(heading, wxEVT_MOTION, 480, 5, true);
    EXPECT_EQ(Grid().GetColumnWidth(0), 400);
    EXPECT_EQ(list.sized.size(), 2u);
}

TEST_F(GridListFixture, TheCurrentRowIsHighlightedAcrossEveryColumn)
{
    Grid().SetCurrentRow(3);
    const wxSize size = Grid().GetClientSize();
    wxBitmap bitmap(size);
    {
        // The DC must be gone before the bitmap is converted, since it holds the bitmap while it
        // is selected; hence the inner block.
        wxMemoryDC dc(bitmap);
        Grid().PaintRows(dc, size);
    }
    const wxImage image = bitmap.ConvertToImage();
    const int rowHeight = Grid().GetRowHeight();
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    auto pixel = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // Two pixels above the lower edge of row 3: with rows 20 high, 60 + 18 = 78. One row height
    // further down falls in row 4, which must have the window colour.
    const int y = 3 * rowHeight + rowHeight - 2;
    const int column1 = Grid().GetColumnWidth(0) + Grid().GetColumnWidth(1) - 5;
    EXPECT_EQ(pixel(column1, y).GetRGB(), highlight.GetRGB()); // column 1, right end
    EXPECT_EQ(pixel(1, y).GetRGB(), highlight.GetRGB());       // column 0
    EXPECT_EQ(pixel(column1, y + rowHeight).GetRGB(), background.GetRGB());
}

TEST_F(GridListFixture, DoubleClickAndEnterArePostedToTheParent)
{
    selections.clear();
    const int y = 2 * Grid().GetRowHeight() + 3;
    Mouse(&Grid(), wxEVT_LEFT_DOWN, 20, y);
    Mouse(&Grid(), wxEVT_LEFT_UP, 20, y);
    Mouse(&Grid(), wxEVT_LEFT_DCLICK, 20, y);
    EXPECT_EQ(Grid().GetCurrentRow(), 2);
    EXPECT_TRUE(doubleClicks.empty()); // queued, not sent from inside the handler
    EXPECT_TRUE(selections.empty());
    Settle();
    EXPECT_EQ(doubleClicks, std::vector<int>{2});
    // The press and the double click both hit row 2, yet the selection is posted once.
    EXPECT_EQ(selections, std::vector<int>{2});

    Key(WXK_DOWN);
    // Enter counts as a double click on the current row, here row 3.
    Key(WXK_RETURN);
    EXPECT_EQ(doubleClicks.size(), 1u);
    Settle();
    EXPECT_EQ(doubleClicks, (std::vector<int>{2, 3}));
    EXPECT_EQ(selections, (std::vector<int>{2, 3}));
}

TEST_F(GridListFixture, NotesStillQueuedAreDroppedWhenTheListOrItsWindowGoes)
{
    Settle();
    selections.clear();
    {
        // Destroyed at the end of the block with its note for row 5 still queued. The panel lives
        // on, so a note that survived would show up in selections.
        MillionList gone;
        GridListWindow* other = gone.CreateListWindow(wxVSCROLL, panel, 0, 0, 200, 200);
        gone.Bind(other, &cursor, 1);
        gone.GridWindow()->SetCurrentRow(5);
    }
    {
        MillionList kept;
        GridListWindow* closing = kept.CreateListWindow(wxVSCROLL, panel, 0, 0, 200, 200);
        kept.Bind(closing, &cursor, 1);
        kept.GridWindow()->SetCurrentRow(6);
        // The list's destructor then runs after its window was told to go, and has to cope with
        // that.
        closing->Destroy(); // the window before its list
    }
    Settle();
    EXPECT_TRUE(selections.empty());
}

TEST_F(GridListFixture, TypedTextJumpsAfterTheWait)
{
    // The letters are collected, and the current row stays put until the wait ends.
    // FinishTypeAhead ends it at once, and row12 leads to index 12 through IndexOfText.
    for (char c : std::string("row12")) {
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_keyCode = c;
        typed.m_uniChar = c;
        Grid().GetEventHandler()->ProcessEvent(typed);
    }
    EXPECT_EQ(Grid().GetCurrentRow(), 0);
    EXPECT_TRUE(list.TypeAheadWaiting());
    list.FinishTypeAhead();
    EXPECT_EQ(Grid().GetCurrentRow(), 12);
}

TEST_F(GridListFixture, CornerBoxIsHitWhereItIsPainted)
{
    EXPECT_EQ(window->GetChildren().size(), 3u); // grid and headings, once though bound twice
    const GridRect box = list.CornerBox();
    EXPECT_EQ(box.width, list.SideHeading()->GetSize().x);
    EXPECT_EQ(box.height, list.TopHeading()->GetSize().y);
    wxMouseEvent inside(wxEVT_LEFT_DOWN);
    // The last pixel inside the box; one to the right is already outside.
    inside.SetPosition(wxPoint(box.width - 1, box.height - 1));
    EXPECT_TRUE(list.OnMouseMessage(inside));
    wxMouseEvent outside(wxEVT_LEFT_DOWN);
    outside.SetPosition(wxPoint(box.width, box.height - 1));
    EXPECT_FALSE(list.OnMouseMessage(outside));
}

TEST_F(GridListFixture, FarDownTheListOnlyTheRowsOnScreenAreRead)
{
    frame->SetSize(700, 520);
    list.rows.SetColumnAlignment(1, TA_RIGHT);
    Grid().SetCurrentRow(123456);
    Grid().SetTopRow(123450);
    Settle();
    // At most, since painting in Settle may have read some of these rows already.
    EXPECT_LE(PaintReads(), Grid().GetVisibleRowCount());
    EXPECT_EQ(list.rows.GetRow(123456).texts[0].GetText(), "Row 0123456");
    test::TakeScreenshot("grid_list");
}

} // namespace
} // namespace qx
