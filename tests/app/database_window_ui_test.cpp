// The database window as a user meets it: a database opened through the document manager
// shows its tabs, bars and records; headings, marks, Delete, Go To and the tab keys work.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/database_window_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/go_to_record_dialog_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/doc_templates.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/record.h"
#include "database/record_address.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/app/database_window_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Drives a real database window and checks what it then shows. Each test starts from a fixture
// holding kRecords records, sends commands with Run or calls the list view directly, and reads the
// result through List, Pane, Cell and the frame's getters. Work the toolkit puts off is let
// through with Yield before such a result is read. Some expected texts, such as "40 Records in
// List" and "39 Records in Database", spell the count out, so they must change together with
// kRecords.
constexpr int kRecords = 40;

// Types `text` into the Go To dialog's edit and presses OK.
class TypeAndOk : public wxExpectModalBase<CGoToRecordDlg, TypeAndOk> {
public:
    explicit TypeAndOk(std::string text) : m_text(std::move(text)) {}

protected:
    // The modal hook calls this instead of showing the dialog, and the returned id becomes the
    // result of ShowModal.
    int OnInvoked(CGoToRecordDlg* dialog) const override
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CGoToRecordDlg::kTextId));
        // SetValue raises the text event as typing does, where ChangeValue would not. It replaces
        // what the edit held, so an opening "T" does not end up as "TTitle 17".
        edit->SetValue(wxString::FromUTF8(m_text));
        return wxID_OK;
    }

private:
    std::string m_text;
};

class DatabaseWindowUi : public test::DatabaseWindowFixture {
protected:
    DatabaseWindowUi() : DatabaseWindowFixture(kRecords) {}
    // Reads the grid's model, not the screen, so the answer follows the current sort order. Row
    // and column count from 0.
    std::string Cell(int tab, int32_t row, int column)
    {
        return List(tab).GetListBox().Model().GetRow(row).texts[size_t(column)].GetText();
    }
};

TEST_F(DatabaseWindowUi, OpensWithItsTabsBarsAndRecords)
{
    ASSERT_TRUE(doc);
    ASSERT_TRUE(frame);
    // Asserted, since the lines below index pages 0 to 5.
    ASSERT_EQ(frame->GetPageCount(), 6);
    EXPECT_EQ(frame->GetTabs()->GetPageText(0), wxS("All Records"));
    EXPECT_EQ(frame->GetTabs()->GetPageText(1), wxS("Marked Records"));
    EXPECT_EQ(frame->GetTabs()->GetPageText(2), wxS("Search"));
    EXPECT_EQ(frame->GetTabs()->GetPageText(3), wxS("Terms"));
    EXPECT_EQ(frame->GetTabs()->GetPageText(4), wxS("Groups"));
    EXPECT_EQ(frame->GetTabs()->GetPageText(5), wxS("Duplicates"));
    EXPECT_EQ(frame->GetActivePage(), 0);
    EXPECT_TRUE(frame->IsBarShown(ID_RECORD_LIST_BAR));
    EXPECT_EQ(List(0).GetRowCount(), kRecords);
    EXPECT_EQ(List(1).GetRowCount(), 0);
    // Pane 2 counts the rows of the tab in front and pane 3 the whole database, so they agree here
    // but part once another tab comes forward.
    EXPECT_EQ(Pane(2), "40 Records in List");
    EXPECT_EQ(Pane(3), "40 Records in Database");
    EXPECT_EQ(Pane(1), "0 Records Marked");
    EXPECT_EQ(frame->GetHelpId(), kHelpAllRecords);
    test::TakeScreenshot("database_window");
}

TEST_F(DatabaseWindowUi, SortCommandAndHeadingClickReorder)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    // The sort commands are numbered in a row from ID_SORT_FIRST, so the offset is the order
    // number that GetSortOrder gives back.
    Run(ID_SORT_FIRST + 4); // Title/Date
    EXPECT_EQ(list.GetSortOrder(), 4u);
    EXPECT_EQ(Pane(0), "Title/Date (Ascending)");
    const std::string firstByTitle = Cell(0, 0, 0);
    Run(ID_SORT_DESCENDING);
    EXPECT_NE(Cell(0, 0, 0), firstByTitle);
    Run(ID_SORT_ASCENDING);

    // A click on the first heading re-sorts by that column's key.
    GridNotification click;
    click.button = 1;
    list.GetListBox().OnTopHeadingClick(0, click);
    wxTheApp->Yield(true);
    EXPECT_NE(list.GetSortOrder(), 4u);
    // The chosen order must reach the database's own numbering too, not just the list.
    EXPECT_EQ(doc->GetDatabase().GetNumbering().currentSortIndex, list.GetSortOrder());
}

TEST_F(DatabaseWindowUi, MarkingShowsInTheCountAndTheMarkedTab)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    list.MoveToRow(3);
    Run(ID_MARK_HIGHLIGHTED);
    list.MoveToRow(5);
    // Row 5 has no mark yet, so the toggle sets one; with row 3 that makes two.
    Run(ID_TOGGLE_SELECTED_MARKS);
    EXPECT_EQ(Pane(1), "2 Records Marked");

    Run(ID_NEXT_TAB); // Ctrl+PageDown
    EXPECT_EQ(frame->GetActivePage(), 1);
    EXPECT_EQ(List(1).GetRowCount(), 2);
    EXPECT_EQ(frame->GetHelpId(), kHelpMarkedRecords);
    EXPECT_EQ(Pane(2), "2 Records in List");
    test::TakeScreenshot("database_window_marked");
    // With six tabs this is 5: Next goes from 5 to 0, and Previous from 0 back to 5.
    const int last = frame->GetPageCount() - 1;
    frame->SetActivePage(last);
    Run(ID_NEXT_TAB); // wraps to the first tab
    EXPECT_EQ(frame->GetActivePage(), 0);
    Run(ID_PREVIOUS_TAB); // and back to the last
    EXPECT_EQ(frame->GetActivePage(), last);
}

// The window opens with the first tab's views only; each other tab makes its views when it
// first comes to the front, with what changed meanwhile, and takes the commands then.
TEST_F(DatabaseWindowUi, TabsBehindTheFirstMakeTheirViewsWhenFirstShown)
{
    ASSERT_TRUE(frame);
    auto page = [&](int index) {
        return dynamic_cast<DBTabPage*>(frame->GetTabs()->GetPage(static_cast<size_t>(index)));
    };
    for (int i = 1; i < frame->GetPageCount(); ++i)
        EXPECT_FALSE(page(i)->HasViews()) << i;
    // Marked while the Marked Records tab has no view to notify, so that tab must pick the mark up
    // when it builds its list.
    List(0).MoveToRow(3);
    Run(ID_MARK_HIGHLIGHTED);
    for (int i = 1; i < frame->GetPageCount(); ++i) {
        frame->SetActivePage(i);
        wxTheApp->Yield(true);
        ASSERT_TRUE(page(i)->HasViews()) << i;
        auto* active = dynamic_cast<wxWindow*>(frame->GetActiveView());
        ASSERT_TRUE(active) << i;
        // The active view must lie inside the page in front, or commands would go to a tab the
        // user no longer sees.
        EXPECT_TRUE(page(i)->IsDescendant(active)) << i;
    }
    EXPECT_EQ(List(1).GetRowCount(), 1);
    // The loop ended on the last tab, and pane 2 describes the tab in front.
    frame->SetActivePage(1);
    EXPECT_EQ(Pane(2), "1 Records in List");
}

TEST_F(DatabaseWindowUi, DeleteAsksThenRemovesTheHighlightedRecords)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    list.MoveToRow(0);
    // The answer is queued before the command, because the question comes up while Run is still
    // working.
    prompt.Answer({IDCANCEL});
    Run(ID_DELETE_RECORD);
    EXPECT_EQ(list.GetRowCount(), kRecords);
    prompt.Answer({IDOK});
    // Clear asks and deletes just as Delete Record does; the cancelled attempt left the first row
    // highlighted for it.
    Run(ID_EDIT_CLEAR);
    EXPECT_EQ(list.GetRowCount(), kRecords - 1);
    EXPECT_EQ(Pane(3), "39 Records in Database");
    // One question from each command, the cancelled one included; asserted because the next line
    // reads the second.
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[1].text,
              "Are you sure you want to delete the one highlighted record?");
}

TEST_F(DatabaseWindowUi, GoToJumpsToTheFirstRecordAtTheText)
{
    ASSERT_TRUE(frame);
    DBRecordListView& list = List(0);
    list.SetOrder(4, true); // Title/Date
    // A typed "T" opens the dialog; the user goes on typing.
    wxTEST_DIALOG(list.RunGoTo("T"), TypeAndOk("Title 17"));
    // Rows count from 0, so this is the seventeenth record in title order.
    EXPECT_EQ(list.GetCurrentRow(), 16);
    EXPECT_EQ(Cell(0, list.GetCurrentRow(), 1), "Title 17");
}

TEST_F(DatabaseWindowUi, GoToDialogShowsTheOrderAndItsLabel)
{
    ASSERT_TRUE(doc);
    GoToRecordRequest request{"A", 5};
    CGoToRecordDlg dialog(parent, *doc, request);
    auto* label = dynamic_cast<wxStaticText*>(dialog.FindWindow(CGoToRecordDlg::kLabelId));
    auto* orders = dynamic_cast<wxChoice*>(dialog.FindWindow(CGoToRecordDlg::kOrderComboId));
    ASSERT_TRUE(label && orders);
    // Shown without a modal loop, so the test can go on working its controls.
    dialog.Show();
    test::TakeScreenshot("go_to_record");
    EXPECT_EQ(orders->GetStringSelection(), wxS("Date/Author/Title"));
    EXPECT_EQ(label->GetLabel(), wxS("&Go to Date:"));
    // Position 6 in the box yields order 0 below, so positions in the box are not order numbers.
    orders->SetSelection(6);
    // SetSelection raises no event, so the choice has to be announced by hand for the label and
    // request to follow.
    wxCommandEvent choose(wxEVT_CHOICE, orders->GetId());
    orders->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(label->GetLabel(), wxS("&Go to Record ID:"));
    EXPECT_EQ(dialog.GetRequest().order, 0u);
    EXPECT_EQ(dialog.GetRequest().text, "A");
}

TEST_F(DatabaseWindowUi, ClosingTheWindowClosesTheDatabaseAndItOpensAgain)
{
    ASSERT_TRUE(frame);
    for (int round = 0; round < 3; ++round) {
        frame->Close();
        // A closed frame is destroyed later, from the event loop, so the document count is read
        // after this.
        wxTheApp->Yield(true);
        EXPECT_EQ(manager.GetOpenDocumentCount(), 0);
        // The old document and frame pointers belong to the closed window; both are replaced
        // before List is used again.
        doc = dynamic_cast<DBDocument*>(manager.OpenDocumentFile(path));
        wxTheApp->Yield(true);
        frame = dynamic_cast<DBDatabaseFrame*>(parent->GetActiveChild());
        ASSERT_TRUE(frame);
        EXPECT_EQ(List(0).GetRowCount(), kRecords);
    }
}

TEST_F(DatabaseWindowUi, AnOpenerThatFindsNoBrowserIsReportedWhenItEnds)
{
    // xdg-open ends with 3 when no program (no web browser) opens the address.
    ASSERT_TRUE(LaunchOpener({"/bin/sh", "-c", "exit 3", "https://example.org"}));
    // Waits at least three seconds (300 times 10 ms) but stops at the first message. Yield keeps
    // events running, so the opener's end can be noticed.
    for (int i = 0; i < 300 && prompt.Shown().empty(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("https://example.org"), std::string::npos);
    EXPECT_NE(prompt.Shown()[0].text.find("install a web browser"), std::string::npos);
}

TEST_F(DatabaseWindowUi, TheTabsStayWhereTheyAreWhenTheSearchBarShows)
{
    ASSERT_TRUE(frame);
    // Lets the first layout settle, so that the position taken next is a fair one to compare with.
    wxTheApp->Yield(true);
    const int top = frame->GetTabs()->GetScreenPosition().y;
    frame->SetActivePage(2); // Search: its bar shows
    wxTheApp->Yield(true);
    EXPECT_TRUE(frame->IsBarShown(ID_SEARCH_BAR));
    EXPECT_EQ(frame->GetTabs()->GetScreenPosition().y, top);
    test::TakeScreenshot("database_search_tab_bars");
    frame->SetActivePage(0);
    wxTheApp->Yield(true);
    EXPECT_EQ(frame->GetTabs()->GetScreenPosition().y, top);
}

} // namespace
} // namespace qx
