// A database window as the UI tests open it: a database of generated records (IDs 1..n,
// authors "Author<n+1-i>, A." in reverse order of their titles "Title <i>") opened through the
// document manager into an MDI parent frame, with a scripted prompt.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/group_commands.h"
#include "app/database_window/group_dialogs_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "app/doc_templates.h"
#include "database/database_command_dialogs.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/pages/database_sheets_ui.h"
#include "database/record.h"
#include "foundation/doc_view_host.h"
#include "foundation/file_doc_manager.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

// Writes a small database file and then opens it in a real window, so a test can start with the
// frame and document ready. The fixture's constructor makes the file, builds the parent frame and
// its frame factory, fills the dialog slots and registers the templates, and opens the file last
// because that step needs all of them. The test then reaches lists, commands and panes through the
// frame. The destructor closes the documents first and clears the installed hooks afterwards.
inline void MakeDatabase(const std::filesystem::path& path, int records)
{
    DBDocument doc;
    // The document lives on the stack, so closing it must not delete it.
    doc.m_bAutoDelete = false;
    ASSERT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
    DBDatabase& db = doc.GetDatabase();
    for (int i = 1; i <= records; ++i) {
        DBRecord record;
        record.SetRecordIdText(std::to_string(i));
        char author[32], title[32];
        // Two digits keep text order equal to number order up to 99 records. With three records,
        // the first gets "Author03, A." with "Title 01".
        std::snprintf(author, sizeof author, "Author%02d, A.", records + 1 - i);
        std::snprintf(title, sizeof title, "Title %02d", i);
        record.SetField(1, CStyledString(author));
        record.SetField(4, CStyledString(title));
        db.AddRecord(record, db.NextFreeRecordNumber());
    }
    db.FlushHeader();
    doc.OnCloseDocument();
}

class DatabaseWindowFixture : public ::testing::Test {
protected:
    explicit DatabaseWindowFixture(int records, wxSize size = wxSize(900, 600))
    {
        // Set before the first document exists and cleared last in the destructor, so documents
        // here live under a host.
        SetDocViewHost(&host);
        MakeDatabase(path, records);
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("main"), wxDefaultPosition, size);
        parent->Show();
        factory = std::make_unique<WxFrameFactory>(parent);
        InstallDatabaseWindow(*factory);
        SetFrameFactory(factory.get());
        // The dialogs of the window's commands, as the program gives them.
        DatabaseCommandDialogs dialogs = MakeDatabaseCommandDialogs();
        dialogs.nameNewGroup = &RunNewGroupNameDialog;
        dialogs.trimClipboardRecordList = &TrimClipboardRecordList;
        DatabaseDialogsSlot().Install(dialogs);
        GroupDialogsSlot().Install(MakeGroupDialogs());
        RegisterDocTemplates(manager);
        doc = dynamic_cast<DBDocument*>(manager.OpenDocumentFile(path));
        // Lets pending events run before the active child is asked for.
        wxTheApp->Yield(true);
        frame = dynamic_cast<DBDatabaseFrame*>(parent->GetActiveChild());
    }
    ~DatabaseWindowFixture() override
    {
        // Documents close while their factory, dialogs and parent window still exist.
        manager.CloseAllDocuments(true);
        wxTheApp->Yield(true);
        SetFrameFactory(nullptr);
        GroupDialogsSlot().Install({});
        DatabaseDialogsSlot().Install(DatabaseCommandDialogs{});
        parent->Destroy();
        wxTheApp->Yield(true);
        SetDocViewHost(nullptr);
    }
    // The page at `tab` must be a record set tab; the cast is not checked.
    DBRecordListView& List(int tab)
    {
        return *dynamic_cast<DBRecordSetTab*>(frame->GetPage(tab))->GetListView();
    }
    bool Run(unsigned id) { return frame->OnCmdMsg(id, nullptr); }
    // The text of a status pane, brought up to date.
    std::string Pane(int pane)
    {
        frame->UpdateStatusPanes();
        return frame->GetPaneBar()->GetStatusText(pane).utf8_string();
    }

    // Declared first because `path` is built from it, and so destroyed after the other members.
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
