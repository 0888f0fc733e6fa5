// UI tests of the database window: a database opened the way the program opens one (the
// document manager with the program's templates, an MDI main window, the database window's
// frame factory), closed again after the test.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ui.h"
#include "app/doc_templates.h"
#include "database/db_document.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/cmd_target.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

class DatabaseWindowTest : public ::testing::Test {
protected:
    DatabaseWindowTest() { SetDocViewHost(&host); }
    ~DatabaseWindowTest() override
    {
        manager.CloseAllDocuments(true);
        wxTheApp->Yield(true);
        SetFrameFactory(nullptr);
        if (parent)
            parent->Destroy();
        wxTheApp->Yield(true);
        SetDocViewHost(nullptr);
    }
    // Opens `path` (made by the test) in a database window; `doc` and `frame` are then set.
    void OpenWindow()
    {
        parent =
            new wxAuiMDIParentFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 600));
        parent->Show();
        factory = std::make_unique<WxFrameFactory>(parent);
        InstallDatabaseWindow(*factory);
        SetFrameFactory(factory.get());
        RegisterDocTemplates(manager);
        doc = dynamic_cast<DBDocument*>(manager.OpenDocumentFile(path));
        wxTheApp->Yield(true);
        frame = dynamic_cast<DBDatabaseFrame*>(parent->GetActiveChild());
    }
    // The text of a status pane, brought up to date.
    std::string Pane(int pane)
    {
        frame->UpdateStatusPanes();
        return frame->GetPaneBar()->GetStatusText(pane).utf8_string();
    }
    bool Run(unsigned id) { return frame->OnCmdMsg(id, nullptr); }
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        frame->OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }

    TempDir dir;
    std::filesystem::path path = dir.File("refs.qdt");
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    wxAuiMDIParentFrame* parent = nullptr;
    std::unique_ptr<WxFrameFactory> factory;
    CFileDocManager manager;
    DBDocument* doc = nullptr;
    DBDatabaseFrame* frame = nullptr;
};

} // namespace qx::test
