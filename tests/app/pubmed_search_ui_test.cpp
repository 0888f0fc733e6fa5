// The PubMed search window as a user meets it: "&PubMed Search" opens a window on an empty
// temporary database; typing a title and Enter searches a server on the loopback interface,
// and the retrieved records fill the list below the search rows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <chrono>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/database_window_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/doc_templates.h"
#include "app/insert_term/insert_term_dialog_ui.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "app/internet_search/pmed_search_view_ui.h"
#include "app/search/saved_expression_dialogs_ui.h"
#include "app/search/saved_expression_list.h"
#include "app/search/search_menus.h"
#include "database/db_database.h"
#include "exchange/internet_search/internet_options.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/paths.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/app/search_windows_fixture.h"
#include "tests/exchange/local_http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

test::HttpAnswer PubMedServer(const std::string& target)
{
    if (target.find("esearch.fcgi") != std::string::npos)
        return {200, "<eSearchResult><Count>3</Count><QueryKey>1</QueryKey>"
                     "<WebEnv>W1</WebEnv></eSearchResult>"};
    std::string body;
    for (int i = 1; i <= 3; ++i)
        body += "PMID- 100" + std::to_string(i) + "\nTI  - Heart failure study " +
                std::to_string(i) +
                "\nFAU - Smith, Anna\nAU  - Smith A\nTA  - J Card\n"
                "DP  - 2001 Mar\n\n";
    return {200, body};
}

class PubMedSearchUi : public ::testing::Test, protected test::SearchWindows {
protected:
    PubMedSearchUi()
    {
        WriteProfileString("Pubmed Search", "Server Address", server.Address());
        PromptForRangeSetting().Set(2);
    }
    // The server answers until the windows are gone.
    ~PubMedSearchUi() override { CloseWindows(); }

    // Opens a window and waits for `term` (a title) to be searched.
    CPmedSearchView* SearchTitle(const char* term)
    {
        if (!OpenPubMedSearchWindow(manager))
            return nullptr;
        wxTheApp->Yield(true);
        frame = dynamic_cast<CPmedSearchFrame*>(parent->GetActiveChild());
        auto* tab = frame ? dynamic_cast<CPmedSearchTab*>(frame->GetPage(0)) : nullptr;
        if (!tab)
            return nullptr;
        CPmedSearchView* view = tab->GetSearchView();
        view->GetTermBox(1)->ChangeValue(Utf8ToWx(term));
        frame->OnCmdMsg(ID_INET_SEARCH, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (view->GetSession().GetState() != SearchState::kIdle &&
               std::chrono::steady_clock::now() < deadline) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        wxTheApp->Yield(true);
        return view;
    }
    std::vector<std::string> Terms(CPmedSearchView& view)
    {
        std::vector<std::string> terms;
        for (int row = 0; view.GetTermBox(row); ++row)
            terms.push_back(view.GetTermBox(row)->GetValue().utf8_string());
        return terms;
    }
    void Focus(wxWindow* window)
    {
        window->SetFocus();
        wxTheApp->Yield(true);
    }

    test::LocalHttpServer server{&PubMedServer};
    CPmedSearchFrame* frame = nullptr;
};

TEST_F(PubMedSearchUi, ASearchFillsTheListOfItsWindow)
{
    CInetSearchDoc* doc = OpenPubMedSearchWindow(manager);
    ASSERT_NE(doc, nullptr);
    wxTheApp->Yield(true);
    auto* frame = dynamic_cast<CPmedSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(doc->GetTitle(), "PubMed Search");
    const std::filesystem::path folder = doc->GetTemporaryPath().parent_path();
    EXPECT_TRUE(std::filesystem::exists(doc->GetTemporaryPath()));
    auto* tab = dynamic_cast<CPmedSearchTab*>(frame->GetPage(0));
    ASSERT_NE(tab, nullptr);
    CPmedSearchView& view = *tab->GetSearchView();

    // The default rows: Author, Title, Keywords, Any Field; nothing to search yet.
    ASSERT_NE(view.GetTermBox(3), nullptr);
    EXPECT_EQ(view.GetOperatorChoice(0), nullptr);
    EXPECT_EQ(view.GetFieldChoice(1)->GetStringSelection(), wxS("Title"));
    EXPECT_EQ(view.GetTermBox(2)->GetId(), 770);
    EXPECT_FALSE(Enabled(*frame, ID_INET_SEARCH));
    EXPECT_FALSE(Enabled(*frame, ID_INET_CLEAR_RESULTS));

    // New Item under the title row copies its choices; Delete Item takes it away again.
    view.GetTermBox(1)->SetFocus();
    wxTheApp->Yield(true);
    frame->OnCmdMsg(ID_INET_NEW_ITEM, nullptr);
    ASSERT_NE(view.GetTermBox(4), nullptr);
    EXPECT_EQ(view.GetFieldChoice(2)->GetStringSelection(), wxS("Title"));
    EXPECT_EQ(view.GetOperatorChoice(2)->GetStringSelection(), wxS("AND"));
    frame->OnCmdMsg(ID_INET_DELETE_ITEM, nullptr);
    EXPECT_EQ(view.GetTermBox(4), nullptr);

    // A title and Enter: the records arrive and the list shows them.
    view.GetTermBox(1)->ChangeValue(wxS("heart failure"));
    EXPECT_TRUE(Enabled(*frame, ID_INET_SEARCH));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, view.GetTermBox(1)->GetId());
    enter.SetEventObject(view.GetTermBox(1));
    view.GetTermBox(1)->ProcessWindowEvent(enter);
    EXPECT_TRUE(Enabled(*frame, ID_INET_STOP) ||
                view.GetSession().GetState() == SearchState::kIdle);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (view.GetSession().GetState() != SearchState::kIdle &&
           std::chrono::steady_clock::now() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
    ASSERT_EQ(view.GetSession().GetState(), SearchState::kIdle);
    EXPECT_TRUE(prompt.Shown().empty()) << prompt.Shown().front().text;
    EXPECT_EQ(doc->GetDatabase().GetAllRecords().Count(), 3);
    EXPECT_EQ(tab->GetListView()->GetRowCount(), 3);
    EXPECT_EQ(view.GetStatusText(), wxS("Ready"));
    EXPECT_TRUE(doc->IsResultsChanged());
    EXPECT_TRUE(Enabled(*frame, ID_INET_CLEAR_RESULTS));
    EXPECT_NE(server.Targets().front().find("term=(heart[TI]+AND+failure[TI])"), std::string::npos);
    test::TakeScreenshot("pubmed_search");

    // "Save Results" 1: the window closes without asking, and its files go with it.
    manager.CloseAllDocuments(false);
    wxTheApp->Yield(true);
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(PubMedSearchUi, TheRowsTakeSavedExpressionsTermsAndEditCommands)
{
    CPmedSearchView* found = SearchTitle("heart failure");
    ASSERT_NE(found, nullptr);
    CPmedSearchView& view = *found;
    ASSERT_EQ(view.GetSession().GetState(), SearchState::kIdle);

    // Every default row is whole above the status line when the window opens.
    wxWindow* rowsPane = view.GetTermBox(3)->GetParent();
    EXPECT_LE(view.GetTermBox(3)->GetRect().GetBottom(), rowsPane->GetClientSize().y);
    EXPECT_GT(view.GetTermBox(3)->GetRect().GetHeight(), 10);

    // Add to Expressions keeps the rows under a name; New Search clears them; the name in the
    // Expressions menu brings them back.
    view.GetTermBox(0)->ChangeValue(wxS("smith a"));
    wxTEST_DIALOG(frame->OnCmdMsg(ID_ADD_EXPRESSION, nullptr),
                  test::Drive<CAddSearchExpressionDlg>([](CAddSearchExpressionDlg* dialog) {
                      auto* name = dynamic_cast<wxTextCtrl*>(
                          dialog->FindWindow(CAddSearchExpressionDlg::kNameId));
                      name->ChangeValue(wxS("Smith on hearts"));
                      return wxID_OK;
                  }));
    EXPECT_EQ(PubMedExpressionList().GetName(0), "Smith on hearts");
    EXPECT_TRUE(std::filesystem::exists(PubMedExpressionList().GetFilePath()));
    frame->OnCmdMsg(ID_INET_NEW_SEARCH, nullptr);
    EXPECT_EQ(Terms(view), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(Enabled(*frame, ID_ADD_EXPRESSION));
    {
        const std::unique_ptr<wxMenu> menu(view.BuildExpressionsMenu());
        EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(), wxS("Smith on hearts"));
    }
    EXPECT_TRUE(Enabled(*frame, ID_EXPRESSION_FIRST));
    frame->OnCmdMsg(ID_EXPRESSION_FIRST, nullptr);
    EXPECT_EQ(Terms(view), (std::vector<std::string>{"smith a", "heart failure", "", ""}));
    EXPECT_EQ(wxWindow::FindFocus(), view.GetTermBox(0));

    // Insert Term replaces the whole term of the current row with the chosen author.
    Focus(view.GetTermBox(2));
    view.GetTermBox(2)->ChangeValue(wxS("typed"));
    wxTEST_DIALOG(frame->OnCmdMsg(ID_INET_INSERT_TERM, nullptr),
                  test::Drive<CInsertTermDlg>([](CInsertTermDlg* dialog) {
                      dialog->InsertTerm();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(view.GetTermBox(2)->GetValue(), wxS("Smith, Anna"));

    // The edit commands act on the focused term box.
    Focus(view.GetTermBox(2));
    ASSERT_TRUE(Enabled(*frame, ID_EDIT_SELECT_ALL));
    frame->OnCmdMsg(ID_EDIT_SELECT_ALL, nullptr);
    EXPECT_EQ(view.GetTermBox(2)->GetStringSelection(), wxS("Smith, Anna"));
    EXPECT_TRUE(Enabled(*frame, ID_EDIT_COPY));
    frame->OnCmdMsg(ID_EDIT_CUT, nullptr);
    EXPECT_EQ(view.GetTermBox(2)->GetValue(), wxS(""));
    EXPECT_FALSE(Enabled(*frame, ID_EDIT_COPY));
    Focus(view.GetTermBox(3));
    if (Enabled(*frame, ID_EDIT_PASTE)) { // a clipboard is there
        frame->OnCmdMsg(ID_EDIT_PASTE, nullptr);
        EXPECT_EQ(view.GetTermBox(3)->GetValue(), wxS("Smith, Anna"));
    }
    view.GetTermBox(3)->ChangeValue(wxS("abc"));
    view.GetTermBox(3)->SetSelection(1, 2);
    frame->OnCmdMsg(ID_EDIT_CLEAR, nullptr);
    EXPECT_EQ(view.GetTermBox(3)->GetValue(), wxS("ac"));
    test::TakeScreenshot("pubmed_search_rows");
}

// A server that never answers: the window stays live, its search bar follows the search (one
// search at a time, Pause and Stop at hand), and Stop on the bar ends the search at once.
TEST_F(PubMedSearchUi, AServerThatNeverAnswersLeavesTheWindowLiveAndStoppable)
{
    test::LocalHttpServer silent([](const std::string&) {
        return test::HttpAnswer{200, "", 600000};
    });
    WriteProfileString("Pubmed Search", "Server Address", silent.Address());
    ProfileItem::ForgetAll();
    ASSERT_TRUE(OpenPubMedSearchWindow(manager));
    wxTheApp->Yield(true);
    frame = dynamic_cast<CPmedSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(frame, nullptr);
    auto* tab = dynamic_cast<CPmedSearchTab*>(frame->GetPage(0));
    ASSERT_NE(tab, nullptr);
    CPmedSearchView& view = *tab->GetSearchView();
    auto* bar = dynamic_cast<wxToolBar*>(
        wxWindow::FindWindowById(WxIdOfCommand(ID_INET_SEARCH_BAR), frame));
    ASSERT_NE(bar, nullptr);
    const auto enabled = [bar](unsigned id) { return bar->GetToolEnabled(WxIdOfCommand(id)); };
    // The bar as the toolkit refreshes it while the program waits for input.
    const auto idle = [] {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
    };

    idle();
    EXPECT_FALSE(enabled(ID_INET_SEARCH)); // every term is empty
    view.GetTermBox(1)->SetFocus();
    view.GetTermBox(1)->ChangeValue(wxS("heart"));
    idle();
    EXPECT_TRUE(enabled(ID_INET_SEARCH));

    // A click on Search; the server takes the request and says nothing.
    wxCommandEvent search(wxEVT_TOOL, WxIdOfCommand(ID_INET_SEARCH));
    search.SetEventObject(bar);
    bar->ProcessWindowEvent(search);
    // Events keep flowing while the search waits: a timer of the window keeps firing.
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    timer.Start(10);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until || silent.Targets().empty()) {
        idle();
        wxMilliSleep(5);
    }
    timer.Stop();
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kSearching);
    EXPECT_FALSE(enabled(ID_INET_SEARCH));
    EXPECT_TRUE(enabled(ID_INET_PAUSE));
    EXPECT_TRUE(enabled(ID_INET_STOP));
    test::TakeScreenshot("pubmed_search_waiting");
    // A second click on Search starts nothing.
    bar->ProcessWindowEvent(search);
    idle();
    EXPECT_EQ(silent.Targets().size(), 1u);

    // Pause and Resume answer at once, then Stop ends the search.
    wxCommandEvent pause(wxEVT_TOOL, WxIdOfCommand(ID_INET_PAUSE));
    pause.SetEventObject(bar);
    bar->ProcessWindowEvent(pause);
    idle();
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kPaused);
    EXPECT_TRUE(enabled(ID_INET_RESUME));
    EXPECT_TRUE(enabled(ID_INET_STOP));
    wxCommandEvent resume(wxEVT_TOOL, WxIdOfCommand(ID_INET_RESUME));
    resume.SetEventObject(bar);
    bar->ProcessWindowEvent(resume);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kSearching);
    const auto asked = std::chrono::steady_clock::now();
    wxCommandEvent stop(wxEVT_TOOL, WxIdOfCommand(ID_INET_STOP));
    stop.SetEventObject(bar);
    bar->ProcessWindowEvent(stop);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kIdle);
    // Not a measure of speed: a stop that waited for the server would take ten minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
    idle();
    EXPECT_TRUE(enabled(ID_INET_SEARCH));
    EXPECT_FALSE(enabled(ID_INET_STOP));
    EXPECT_TRUE(prompt.Shown().empty());
    test::TakeScreenshot("pubmed_search_stopped");
}

// A search the server answers with an error: while its message is up and after it, Pause and
// Stop are greyed and the status line says what went wrong, not that the request completed.
TEST_F(PubMedSearchUi, AFailedSearchSaysWhyAndOffersNoPauseOrStop)
{
    test::LocalHttpServer failing([](const std::string& target) {
        if (target.find("esearch.fcgi") != std::string::npos)
            return test::HttpAnswer{200, "<eSearchResult><ERROR>Search Backend failed</ERROR>"
                                         "</eSearchResult>"};
        return test::HttpAnswer{500, ""};
    });
    WriteProfileString("Pubmed Search", "Server Address", failing.Address());
    ProfileItem::ForgetAll();
    // What the window shows while the message is up.
    struct Watch : PromptService {
        int Show(const std::string& text, unsigned, unsigned) override
        {
            messages.push_back(text);
            if (watched) {
                pauseEnabled = Enabled(*watched, ID_INET_PAUSE);
                stopEnabled = Enabled(*watched, ID_INET_STOP);
            }
            return IDOK;
        }
        CFrame* watched = nullptr;
        std::vector<std::string> messages;
        bool pauseEnabled = true;
        bool stopEnabled = true;
    } watch;
    PromptService* previous = SetPromptService(&watch);
    ASSERT_TRUE(OpenPubMedSearchWindow(manager));
    wxTheApp->Yield(true);
    frame = dynamic_cast<CPmedSearchFrame*>(parent->GetActiveChild());
    ASSERT_NE(frame, nullptr);
    watch.watched = frame;
    auto* tab = dynamic_cast<CPmedSearchTab*>(frame->GetPage(0));
    ASSERT_NE(tab, nullptr);
    CPmedSearchView& view = *tab->GetSearchView();
    view.GetTermBox(1)->ChangeValue(wxS("heart"));
    frame->OnCmdMsg(ID_INET_SEARCH, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (view.GetSession().GetState() != SearchState::kIdle &&
           std::chrono::steady_clock::now() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
    SetPromptService(previous);
    ASSERT_EQ(watch.messages.size(), 1u);
    EXPECT_NE(watch.messages[0].find("Search Backend failed"), std::string::npos)
        << watch.messages[0];
    EXPECT_FALSE(watch.pauseEnabled);
    EXPECT_FALSE(watch.stopEnabled);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kIdle);
    EXPECT_EQ(view.GetStatusText().utf8_string(), watch.messages[0]);
    EXPECT_FALSE(Enabled(*frame, ID_INET_PAUSE));
    EXPECT_FALSE(Enabled(*frame, ID_INET_STOP));
    EXPECT_TRUE(Enabled(*frame, ID_INET_SEARCH));
    test::TakeScreenshot("pubmed_search_failed");
}

// Records show in the list while the search goes on: the first batch is listed while the server
// holds back the second.
TEST_F(PubMedSearchUi, TheListShowsRecordsWhileTheSearchGoesOn)
{
    test::LocalHttpServer slow([](const std::string& target) {
        if (target.find("esearch.fcgi") != std::string::npos)
            return test::HttpAnswer{200, "<eSearchResult><Count>300</Count><QueryKey>1</QueryKey>"
                                         "<WebEnv>W1</WebEnv></eSearchResult>"};
        if (target.find("retstart=0&") == std::string::npos)
            return test::HttpAnswer{200, "", 600000};
        std::string body;
        for (int i = 1; i <= 200; ++i)
            body += "PMID- " + std::to_string(i) + "\nTI  - Study " + std::to_string(i) + "\n\n";
        return test::HttpAnswer{200, body};
    });
    WriteProfileString("Pubmed Search", "Server Address", slow.Address());
    ProfileItem::ForgetAll();
    ASSERT_TRUE(OpenPubMedSearchWindow(manager));
    wxTheApp->Yield(true);
    frame = dynamic_cast<CPmedSearchFrame*>(parent->GetActiveChild());
    auto* tab = frame ? dynamic_cast<CPmedSearchTab*>(frame->GetPage(0)) : nullptr;
    ASSERT_NE(tab, nullptr);
    CPmedSearchView& view = *tab->GetSearchView();
    view.GetTermBox(1)->ChangeValue(wxS("study"));
    frame->OnCmdMsg(ID_INET_SEARCH, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (tab->GetListView()->GetRowCount() < 200 && std::chrono::steady_clock::now() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    EXPECT_EQ(tab->GetListView()->GetRowCount(), 200);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kSearching);
    frame->OnCmdMsg(ID_INET_STOP, nullptr);
    EXPECT_EQ(view.GetSession().GetState(), SearchState::kIdle);
}

} // namespace
} // namespace qx
