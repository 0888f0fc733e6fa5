// The catalogue search window as a user meets it: "&Internet Search" opens a window on an
// empty temporary database showing the default target; Select Hosts adds a host on the
// loopback interface (YAZ's test server) and picks it; a title and Enter retrieve its records,
// batch by batch, into the list below the search rows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <chrono>

#include "app/database_window/database_window_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/doc_templates.h"
#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/bkwr_search_view_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/select_hosts_dialog_ui.h"
#include "database/db_database.h"
#include "exchange/internet_search/internet_options.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/paths.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/app/search_windows_fixture.h"
#include "tests/exchange/raw_tcp_server.h"
#include "tests/exchange/search_log_text.h"
#include "tests/exchange/z3950_test_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

class InternetSearchUi : public ::testing::Test, protected test::SearchWindows {
protected:
    // Select Hosts: a host on the loopback interface is added by address and is the only
    // database ticked.
    void ChooseLoopbackHost(CBkwrSearchFrame& frame, const std::string& name, int port,
                            const char* screenshot = nullptr)
    {
        wxTEST_DIALOG(frame.OnCmdMsg(ID_INET_SELECT_HOSTS, nullptr),
                      test::Drive<SelectHostsDialog>([&](SelectHostsDialog* dialog) {
                          for (unsigned i = 0; i < dialog->GetList()->GetCount(); ++i)
                              dialog->GetList()->Check(i, false);
                          dialog->GetNameBox()->ChangeValue(Utf8ToWx(name));
                          dialog->GetAddressBox()->ChangeValue(wxS("127.0.0.1"));
                          dialog->GetPortBox()->SetValue(port);
                          dialog->GetDatabaseBox()->ChangeValue(wxS("Default"));
                          EXPECT_TRUE(dialog->AddFromBoxes());
                          EXPECT_EQ(dialog->GetSelection().size(), 1u);
                          if (screenshot)
                              test::TakeScreenshot(screenshot);
                          return wxID_OK;
                      }));
        EXPECT_EQ(frame.GetHostsCaption(), Utf8ToWx(name + ": Default"));
    }

    test::TempDir dir;
};

TEST_F(InternetSearchUi, ChosenHostsRecordsFillTheList)
{
    if (!std::filesystem::exists(test::kZ3950TestServerProgram))
        GTEST_SKIP() << "yaz-ztest is not available";
    test::Z3950TestServer server(dir.File("ztest.log"));
    ASSERT_TRUE(server.Running());

    CInetSearchDoc* doc = OpenInternetSearchWindow(manager);
    ASSERT_NE(doc, nullptr);
    wxTheApp->Yield(true);
    auto* frame = dynamic_cast<CBkwrSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Internet Search");
    EXPECT_TRUE(frame->IsBarShown(ID_INET_HOSTS_BAR));
    EXPECT_EQ(frame->GetHostsCaption(), wxS("localhost: Default"));
    auto* tab = dynamic_cast<CBkwrSearchTab*>(frame->GetPage(0));
    ASSERT_NE(tab, nullptr);
    CBkwrSearchView& view = *tab->GetSearchView();

    // The default rows: Author, Title, Keyword, Any; nothing to search yet.
    ASSERT_NE(view.GetTermBox(3), nullptr);
    EXPECT_EQ(view.GetFieldChoice(0)->GetStringSelection(), wxS("Author"));
    EXPECT_EQ(view.GetFieldChoice(2)->GetStringSelection(), wxS("Keyword"));
    EXPECT_EQ(view.GetFieldChoice(3)->GetStringSelection(), wxS("Any"));
    EXPECT_FALSE(Enabled(*frame, ID_INET_SEARCH));

    ChooseLoopbackHost(*frame, "Test server", server.Port(), "select_hosts");

    // A title and Enter: the records arrive and the list shows them.
    view.GetTermBox(1)->ChangeValue(wxS("12"));
    EXPECT_TRUE(Enabled(*frame, ID_INET_SEARCH));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, view.GetTermBox(1)->GetId());
    enter.SetEventObject(view.GetTermBox(1));
    view.GetTermBox(1)->ProcessWindowEvent(enter);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kSearching);
    EXPECT_TRUE(Enabled(*frame, ID_INET_STOP));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (view.GetSession().GetState() != SearchState::kIdle &&
           std::chrono::steady_clock::now() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
    ASSERT_EQ(view.GetSession().GetState(), SearchState::kIdle);
    EXPECT_TRUE(prompt.Shown().empty()) << prompt.Shown().front().text;
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), 12);
    EXPECT_EQ(tab->GetListView()->GetRowCount(), 12);
    EXPECT_EQ(view.GetStatusText(), wxS("Ready"));
    EXPECT_TRUE(doc->IsResultsChanged());
    EXPECT_TRUE(Enabled(*frame, ID_INET_CLEAR_RESULTS));
    test::TakeScreenshot("internet_search");

    // Clear Results cannot be undone: its question has No as the default, and No keeps all.
    frame->OnCmdMsg(ID_INET_CLEAR_RESULTS, nullptr);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "Are you sure you want to clear all retrieved records?");
    EXPECT_EQ(DefaultAnswer(prompt.Shown()[0].style), IDNO);
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), 12);
    prompt.Clear();

    // The next window starts with this selection and these rows.
    manager.CloseAllDocuments(false);
    wxTheApp->Yield(true);
    ASSERT_NE(OpenInternetSearchWindow(manager), nullptr);
    wxTheApp->Yield(true);
    auto* next = dynamic_cast<CBkwrSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetHostsCaption(), wxS("Test server: Default"));
    auto* nextTab = dynamic_cast<CBkwrSearchTab*>(next->GetPage(0));
    CBkwrSearchView& nextView = *nextTab->GetSearchView();
    EXPECT_EQ(nextView.GetTermBox(1)->GetValue(), wxS("12"));

    // Closing the window in the middle of a search ends it without the "no matches" notice,
    // as the Stop command does.
    next->OnCmdMsg(ID_INET_SEARCH, nullptr);
    ASSERT_EQ(nextView.GetSession().GetState(), SearchState::kSearching);
    {
        wxTestingModalHook noDialogs; // any modal dialog fails the test
        manager.CloseAllDocuments(false);
        wxTheApp->Yield(true);
    }
    EXPECT_TRUE(prompt.Shown().empty());
}

// A host that never answers, then one that refuses: the window stays live while it waits, its
// search bar follows the search (one search at a time, Stop at hand), Stop on the bar ends the
// wait, and a refusal is told once, with its cause, in one message and in the log.
TEST_F(InternetSearchUi, AHostThatNeverAnswersOrRefusesLeavesTheWindowLive)
{
    test::RawTcpServer silent(test::RawTcpServer::Mode::kHang);
    ASSERT_NE(OpenInternetSearchWindow(manager), nullptr);
    wxTheApp->Yield(true);
    auto* frame = dynamic_cast<CBkwrSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(frame, nullptr);
    auto* tab = dynamic_cast<CBkwrSearchTab*>(frame->GetPage(0));
    ASSERT_NE(tab, nullptr);
    CBkwrSearchView& view = *tab->GetSearchView();
    ChooseLoopbackHost(*frame, "Silent host", silent.Port());
    auto* bar = dynamic_cast<wxToolBar*>(
        wxWindow::FindWindowById(WxIdOfCommand(ID_INET_SEARCH_BAR), frame));
    ASSERT_NE(bar, nullptr);
    const auto enabled = [bar](unsigned id) { return bar->GetToolEnabled(WxIdOfCommand(id)); };
    const auto click = [bar](unsigned id) {
        wxCommandEvent event(wxEVT_TOOL, WxIdOfCommand(id));
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
    };
    // The program waiting for input: events, then the toolkit's idle refresh of the bars.
    const auto idle = [] {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    };
    const auto waitUntilIdle = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (view.GetSession().GetState() != SearchState::kIdle &&
               std::chrono::steady_clock::now() < deadline)
            idle();
    };

    view.GetTermBox(1)->ChangeValue(wxS("12"));
    click(ID_INET_SEARCH);
    // Events keep flowing while the host says nothing: a timer of the window keeps firing.
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    timer.Start(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until || silent.Connections() == 0)
        idle();
    timer.Stop();
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kSearching);
    EXPECT_FALSE(enabled(ID_INET_SEARCH));
    EXPECT_TRUE(enabled(ID_INET_STOP));
    // A second click on Search starts nothing.
    click(ID_INET_SEARCH);
    idle();
    EXPECT_EQ(silent.Connections(), 1);

    const auto asked = std::chrono::steady_clock::now();
    click(ID_INET_STOP);
    waitUntilIdle();
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kIdle);
    // Not a measure of speed: a stop that waited for the host would wait for its time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
    idle();
    EXPECT_TRUE(enabled(ID_INET_SEARCH));
    EXPECT_FALSE(enabled(ID_INET_STOP));
    EXPECT_TRUE(prompt.Shown().empty()) << prompt.Shown().front().text;

    // Nobody listens at this port: one message with the cause, no "no matches" after it.
    ChooseLoopbackHost(*frame, "Closed host", test::FreeLoopbackPort());
    {
        wxTestingModalHook noDialogs; // a "no matches" window would fail the test
        click(ID_INET_SEARCH);
        waitUntilIdle();
    }
    ASSERT_EQ(view.GetSession().GetState(), SearchState::kIdle);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("Connect failed"), std::string::npos)
        << prompt.Shown()[0].text;
    EXPECT_NE(prompt.Shown()[0].text.find("Closed host"), std::string::npos);
    const std::string log = test::LogText(view.GetSession().StatusLog());
    EXPECT_NE(log.find("Closed host: Connect failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("Connected to Closed host"), std::string::npos) << log;
    test::TakeScreenshot("internet_search_refused");
}

TEST_F(InternetSearchUi, SelectHostsIsARealDialogOverTheWholeRows)
{
    ASSERT_NE(OpenInternetSearchWindow(manager), nullptr);
    wxTheApp->Yield(true);
    auto* frame = dynamic_cast<CBkwrSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(frame, nullptr);
    CBkwrSearchView& view = *dynamic_cast<CBkwrSearchTab*>(frame->GetPage(0))->GetSearchView();

    // Every default row is whole above the status line when the window opens.
    wxWindow* rowsPane = view.GetTermBox(3)->GetParent();
    EXPECT_LE(view.GetTermBox(3)->GetRect().GetBottom(), rowsPane->GetClientSize().y);
    test::TakeScreenshot("internet_search_opened");

    // The dialog runs its own modal loop; a timer inside it looks and cancels.
    SelectHostsDialog* shown = nullptr;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<SelectHostsDialog*>(window);
                dialog && dialog->IsModal()) {
                timer.Stop();
                shown = dialog;
                EXPECT_TRUE(dialog->IsShownOnScreen());
                EXPECT_GT(dialog->GetList()->GetCount(), 0u);
                test::TakeScreenshot("select_hosts_modal");
                dialog->EndModal(wxID_CANCEL);
                return;
            }
    });
    timer.Start(200);
    frame->OnCmdMsg(ID_INET_SELECT_HOSTS, nullptr);
    timer.Stop();
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(frame->GetHostsCaption(), wxS("localhost: Default"));
}

} // namespace
} // namespace qx
