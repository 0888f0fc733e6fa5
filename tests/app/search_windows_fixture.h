// The program's windows as the search windows' UI tests and benchmark run them: the main frame
// with the database window and both internet search windows installed, the program folder of
// the build (the import formats), settings of their own, results closed without a question
// and every message box answered with its default.
#pragma once

#include <wx/app.h>

#include <memory>

#include "app/database_window/database_window_ui.h"
#include "app/doc_templates.h"
#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "exchange/internet_search/internet_options.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/paths.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

struct SearchWindows {
    SearchWindows()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        ProfileItem::ForgetAll();
        SaveResultsSetting().Set(1);
        SetDocViewHost(&host);
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("Quillex 5"), wxDefaultPosition,
                                         wxSize(1000, 700));
        parent->Show();
        factory = std::make_unique<WxFrameFactory>(parent);
        InstallDatabaseWindow(*factory);
        SetFrameFactory(factory.get());
        RegisterDocTemplates(manager);
        InstallPubMedSearchWindow(*factory, manager);
        InstallInternetSearchWindow(*factory, manager);
    }
    ~SearchWindows()
    {
        CloseWindows();
        SetFrameFactory(nullptr);
        parent->Destroy();
        wxTheApp->Yield(true);
        SetDocViewHost(nullptr);
        SetProgramFolder({});
    }
    SearchWindows(const SearchWindows&) = delete;
    SearchWindows& operator=(const SearchWindows&) = delete;

    // Closes every document window; for an owner whose servers must outlive the windows.
    void CloseWindows()
    {
        manager.CloseAllDocuments(true);
        wxTheApp->Yield(true);
    }
    // Whether the frame's command is enabled, as its menu item or button would show it.
    static bool Enabled(CFrame& frame, unsigned id)
    {
        CCmdUI ui(id);
        frame.OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }

    ScopedConfigDir config;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    wxAuiMDIParentFrame* parent = nullptr;
    std::unique_ptr<WxFrameFactory> factory;
    CFileDocManager manager;
};

} // namespace qx::test
