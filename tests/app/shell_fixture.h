// UI tests of the running program in this process: the shell started with a command line, its
// message boxes answered by the test's script, commands chosen as the menus send them.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "database/db_document.h"
#include "database/record.h"
#include "foundation/file_based_document.h"
#include "foundation/files/paths.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/app/test_shell.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"

namespace qx::test {

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        WriteProfileInt("Application Options", "Show Splash Screen", 0);
    }
    ~ShellFixture() override
    {
        if (shell && shell->GetMainFrame()) {
            // A test stopped half-way leaves nothing to save and nothing open behind it.
            prompt.Answer({IDNO, IDNO, IDNO, IDNO});
            shell->GetMainFrame()->Close();
            Pump();
        }
        shell.reset();
        Pump();
        SetProgramFolder({});
    }
    CMainFrame& Start(const std::vector<std::string>& args = {})
    {
        shell = std::make_unique<TestShell>(dir.File("q.sock"), prompt);
        shell->SetOpenDialogAtStart(false);
        EXPECT_EQ(RunStartup(*shell, ParseCommandLine(args)), StartupResult::Running);
        Pump();
        return *shell->GetMainFrame();
    }
    // The program with `database` open in its window.
    DBDocument& StartWith(const std::filesystem::path& database)
    {
        Start({database.string()});
        auto* doc = dynamic_cast<DBDocument*>(shell->FindOpenDocument(database));
        EXPECT_TRUE(doc);
        return *doc;
    }
    // Chooses a command as the main window's menus send it (to the window in front, then the
    // application).
    void Choose(unsigned id)
    {
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(id));
        shell->GetMainFrame()->ProcessWindowEvent(event);
        Pump();
    }
    // A closed database with `count` records whose IDs are 1, 2, ...
    std::filesystem::path MakeDatabase(const std::string& name, int count)
    {
        const std::filesystem::path path = dir.File(name);
        DBDocument doc;
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
        for (int i = 1; i <= count; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i));
            record.SetField(1, CStyledString("Author" + std::to_string(i) + ", A."));
            record.SetField(4, CStyledString("Title " + std::to_string(i)));
            doc.GetDatabase().AddRecord(record, doc.GetDatabase().NextFreeRecordNumber());
        }
        doc.OnCloseDocument();
        return path;
    }

    ScopedConfigDir config;
    TempDir dir;
    ScriptedPrompt prompt;
    std::unique_ptr<CQuillexShell> shell;
};

} // namespace qx::test
