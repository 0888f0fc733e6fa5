// The PubMed search window as a user meets it: "&PubMed Search" opens a window on an empty
// temporary database; typing a title and Enter searches a server on the loopback interface,
// and the retrieved records fill the list below the search rows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>

#include "app/database_window/database_window_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/doc_templates.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "app/internet_search/pmed_search_view_ui.h"
#include "exchange/internet_search/internet_options.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/paths.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/exchange/local_http_server.h"
#include "tests/support/temp_dir.h"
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

class PubMedSearchUi : public ::testing::Test {
protected:
    PubMedSearchUi()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        WriteProfileString("Pubmed Search", "Server Address", server.Address());
        ProfileItem::ForgetAll();
        PromptForRangeSetting().Set(2);
        SaveResultsSetting().Set(1);
        SetDocViewHost(&host);
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Quillex 5", wxDefaultPosition,
                                         wxSize(1000, 700));
        parent->Show();
        factory = std::make_unique<WxFrameFactory>(parent);
        InstallDatabaseWindow(*factory);
        SetFrameFactory(factory.get());
        RegisterDocTemplates(manager);
        InstallPubMedSearchWindow(*factory, manager);
    }
    ~PubMedSearchUi() override
    {
        manager.CloseAllDocuments(true);
        wxTheApp->Yield(true);
        SetFrameFactory(nullptr);
        parent->Destroy();
        wxTheApp->Yield(true);
        SetDocViewHost(nullptr);
        SetProgramFolder({});
    }
    bool Enabled(CPmedSearchFrame& frame, unsigned id)
    {
        CCmdUI ui(id);
        frame.OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }

    test::ScopedConfigDir config;
    test::LocalHttpServer server{&PubMedServer};
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    wxAuiMDIParentFrame* parent = nullptr;
    std::unique_ptr<WxFrameFactory> factory;
    CFileDocManager manager;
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
    EXPECT_EQ(view.GetFieldChoice(1)->GetStringSelection(), "Title");
    EXPECT_EQ(view.GetTermBox(2)->GetId(), 770);
    EXPECT_FALSE(Enabled(*frame, ID_INET_SEARCH));
    EXPECT_FALSE(Enabled(*frame, ID_INET_CLEAR_RESULTS));

    // New Item under the title row copies its choices; Delete Item takes it away again.
    view.GetTermBox(1)->SetFocus();
    wxTheApp->Yield(true);
    frame->OnCmdMsg(ID_INET_NEW_ITEM, nullptr);
    ASSERT_NE(view.GetTermBox(4), nullptr);
    EXPECT_EQ(view.GetFieldChoice(2)->GetStringSelection(), "Title");
    EXPECT_EQ(view.GetOperatorChoice(2)->GetStringSelection(), "AND");
    frame->OnCmdMsg(ID_INET_DELETE_ITEM, nullptr);
    EXPECT_EQ(view.GetTermBox(4), nullptr);

    // A title and Enter: the records arrive and the list shows them.
    view.GetTermBox(1)->ChangeValue("heart failure");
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
    EXPECT_EQ(view.GetStatusText(), "Ready");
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

} // namespace
} // namespace qx
