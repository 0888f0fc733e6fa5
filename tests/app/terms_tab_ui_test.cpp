// The Terms tab of the database window: the index chosen with "Show:", terms with their record
// counts, the records of the current term, and the counts after records change.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/database_window/db_terms_tab_ui.h"
#include "app/database_window/term_list_combo_button_ui.h"
#include "database/db_database.h"
#include "foundation/settings_table.h"
#include "tests/app/database_window_fixture.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Opens the database window with six records, which is where the six authors and the workform
// count of 6 in the tests come from. The helpers reach the tab, act as the user on it, and read
// its two lists.
class TermsTabUi : public test::DatabaseWindowFixture {
protected:
    TermsTabUi() : DatabaseWindowFixture(6) {}

    // Looks the tab up by its caption, so the tests don't depend on its position. A missing tab
    // throws and ends the test there.
    DBTermsTab& Tab()
    {
        for (int i = 0; i < frame->GetPageCount(); ++i)
            if (frame->GetTabs()->GetPageText(static_cast<size_t>(i)) == wxS("Terms"))
                return *dynamic_cast<DBTermsTab*>(frame->GetPage(i));
        throw std::runtime_error("no Terms tab");
    }
    void ShowTab()
    {
        // SetActivePage wants an index, so the page pointer is turned back into one.
        for (int i = 0; i < frame->GetPageCount(); ++i)
            if (frame->GetPage(i) == &Tab())
                frame->SetActivePage(i);
        // Lets the events queued by the page change run before a test looks at the lists.
        wxTheApp->Yield(true);
    }
    // The user picks an entry of the "Show:" list.
    void Choose(int entry)
    {
        CTermListComboButton& selector = *Tab().GetPanel()->GetSelector();
        // Setting a selection from code sends no event in wxWidgets, so the choice event a user
        // would cause is built and sent by hand.
        selector.SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, selector.GetId());
        event.SetInt(entry);
        event.SetEventObject(&selector);
        selector.ProcessWindowEvent(event);
    }
    IndexKeyRows& Terms() { return Tab().GetTermsView()->GetList().KeyRows(); }
    // Text 0 of a row is the term and text 1 its record count, kept as text.
    std::string Term(int32_t row) { return Terms().GetRow(row).texts[0].GetText(); }
    std::string Count(int32_t row) { return Terms().GetRow(row).texts[1].GetText(); }
    int32_t RecordRows() { return Tab().GetListView()->GetRowCount(); }
    void AddRecord(const char* author, const char* keywords)
    {
        DBRecord record;
        record.SetField(1, CStyledString(author));
        record.SetField(45, CStyledString(keywords));
        DBDatabase& db = doc->GetDatabase();
        // The record goes straight into the database, so the hint must be broadcast afterwards for
        // the open window to catch up.
        db.AddRecord(record, db.NextFreeRecordNumber());
        doc->BroadcastUpdate(nullptr, kHintRecordsChanged, nullptr);
    }
};

TEST_F(TermsTabUi, KeywordsComeFirstAndTheSelectorSwitchesToAuthorsWithCounts)
{
    ASSERT_TRUE(frame);
    ShowTab();
    DBTermsView& view = *Tab().GetTermsView();
    EXPECT_EQ(view.GetShownCommand(), ID_VIEW_KEYWORDS);
    EXPECT_EQ(Tab().GetPanel()->GetSelector()->GetStringSelection(), wxS("Keywords"));
    // The six starting records give no keyword terms, so both lists begin empty.
    EXPECT_EQ(Tab().GetTermsView()->GetList().GridWindow()->GetRowCount(), 0);
    EXPECT_EQ(RecordRows(), 0);
    EXPECT_EQ(frame->GetHelpId(), kHelpTerms);

    // Entry 0 of the selector is the authors index and entry 3, used below, the keywords index.
    Choose(0);
    EXPECT_EQ(view.GetShownCommand(), ID_VIEW_AUTHORS);
    ASSERT_EQ(Tab().GetTermsView()->GetList().GridWindow()->GetRowCount(), 6);
    EXPECT_EQ(Term(0), "Author01, A.");
    EXPECT_EQ(Count(0), "1");
    EXPECT_EQ(RecordRows(), 1);

    // Two more records of the first author: its count and its records follow.
    AddRecord("Author01, A.", "physiology");
    // The slash separates two keywords. With the record before it, "physiology" is used twice and
    // "muscle" once, which gives the two rows checked at the end.
    AddRecord("Author01, A.", "physiology/muscle");
    EXPECT_EQ(Count(0), "3");
    EXPECT_EQ(RecordRows(), 3);
    // Moving to the third author must replace the three records shown with that author's single
    // one.
    Tab().GetTermsView()->GetList().Grid().SetCurrentRow(2);
    wxTheApp->Yield(true);
    EXPECT_EQ(Tab().GetTermsView()->GetShownSet().Count(), 1);
    EXPECT_EQ(RecordRows(), 1);
    EXPECT_TRUE(Tab().GetTermsView()->GetList().GridWindow()->LiveScrolling());
    test::TakeScreenshot("terms_tab_authors");

    Choose(3);
    EXPECT_EQ(view.GetShownCommand(), ID_VIEW_KEYWORDS);
    ASSERT_EQ(Tab().GetTermsView()->GetList().GridWindow()->GetRowCount(), 2);
    EXPECT_EQ(Term(1), "physiology");
    EXPECT_EQ(Count(1), "2");
}

TEST_F(TermsTabUi, WorkformsListEachWorkformWithItsRecords)
{
    ShowTab();
    // Switches the view directly instead of through the selector, so the next check shows that the
    // selector follows the view.
    Tab().GetTermsView()->ShowTermIndex(ID_VIEW_WORKFORMS);
    EXPECT_EQ(Tab().GetPanel()->GetSelector()->GetStringSelection(), wxS("Workforms"));
    ASSERT_EQ(Tab().GetTermsView()->GetList().GridWindow()->GetRowCount(), 1);
    // All six records share one workform: one row, counted 6.
    EXPECT_EQ(Count(0), "6");
    EXPECT_EQ(RecordRows(), 6);
    // Leaving the tab keeps the terms pane's width for the next time.
    Tab().GetPanel()->SetSize(300, -1);
    frame->SetActivePage(0);
    wxTheApp->Yield(true);
    // Asks only that some width was stored, not that it is exactly 300.
    EXPECT_GT(settings::FirstColumnWidth.Get(), 0);
}

TEST_F(TermsTabUi, RightClickOnATermOffersTheListsAndSwitches)
{
    ShowTab();
    frame->Raise();
    Choose(0);
    wxTheApp->Yield(true);
    DBTermsView& view = *Tab().GetTermsView();
    ASSERT_EQ(view.GetShownCommand(), ID_VIEW_AUTHORS);
    // A right click with the mouse on a term opens the menu; its mnemonic picks Keywords.
    wxWindow* grid = view.GetList().GridWindow();
    wxTimer pick;
    // An open popup menu keeps control until it is dismissed, so the key press has to come from a
    // timer that fires while the menu is up.
    pick.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        test::TakeScreenshot("terms_context_menu");
        wxUIActionSimulator().Char('k');
    });
    // Started before the click, since the lines after the click may not run until the menu has
    // closed.
    pick.StartOnce(400);
    wxUIActionSimulator mouse;
    // The simulator takes screen coordinates. The point lies just inside the top left corner of
    // the grid, over its first rows.
    mouse.MouseMove(grid->ClientToScreen(wxPoint(20, 8)));
    wxTheApp->Yield(true);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    // Waits at most 100 rounds of 20 ms, about two seconds plus event time, and stops as soon as
    // Keywords is shown. If the menu never appears, the check below fails.
    for (int i = 0; i < 100 && view.GetShownCommand() != ID_VIEW_KEYWORDS; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    EXPECT_EQ(view.GetShownCommand(), ID_VIEW_KEYWORDS);
    EXPECT_EQ(Tab().GetPanel()->GetSelector()->GetStringSelection(), wxS("Keywords"));
}

} // namespace
} // namespace qx
