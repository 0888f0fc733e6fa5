// A newcomer's first session, with an empty settings folder and a home of its own: make a
// database from the menus, add three records with F9, search, preview the bibliography, quit,
// all by the menus and keys a person uses. Every file the program wrote lies under that home
// (the database in Documents, the settings in ~/.config/quillex); nothing went into the
// program's folder or the working folder.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/search_view_ui.h"
#include "app/main_frame_ui.h"
#include "app/startup_sequence.h"
#include "database/db_document.h"
#include "database/lists/record_list_box_ui.h"
#include "database/record.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/file_properties_ui.h"
#include "foundation/files/paths.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/stored_text.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/app/menu_drive.h"
#include "tests/app/test_shell.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ChooseMenu;
using test::Settle;

// Each file below `folder` with its last change, leaving out the folders `skip` names (the build
// system's own, which other tests of the run write).
using Snapshot = std::map<fs::path, fs::file_time_type>;
Snapshot FilesUnder(const fs::path& folder, std::initializer_list<const char*> skip = {})
{
    Snapshot files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() &&
            std::find(skip.begin(), skip.end(), std::string_view(name)) != skip.end()) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory())
            files.emplace(it->path(), it->last_write_time());
    }
    return files;
}

// What appeared or changed between two snapshots, one path a line.
std::string Written(const Snapshot& before, const Snapshot& after)
{
    std::string written;
    for (const auto& [path, time] : after)
        if (const auto old = before.find(path); old == before.end() || old->second != time)
            written += path.string() + "\n";
    return written;
}

// The settings folder, temporary folder and the single-instance socket moved into a home of
// the test's own; the settings start empty. The program's folder is the build folder.
class NewcomerUi : public ::testing::Test {
protected:
    NewcomerUi()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        for (const char* name : {"QUILLEX_CONFIG_DIR", "TMPDIR", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("QUILLEX_CONFIG_DIR"); // the settings go to ~/.config/quillex
        fs::create_directories(home.Path() / "Documents");
        fs::create_directories(home.Path() / "tmp");
        fs::create_directories(home.Path() / "run");
        fs::permissions(home.Path() / "run", fs::perms::owner_all);
        ::setenv("TMPDIR", (home.Path() / "tmp").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home.Path() / "run").c_str(), 1);
    }
    ~NewcomerUi() override
    {
        // A test stopped half-way leaves no window behind for the next.
        if (shell && shell->GetMainFrame()) {
            prompt.Answer({IDNO, IDNO, IDNO, IDNO});
            shell->GetMainFrame()->Close();
            Settle();
        }
        shell.reset();
        Settle();
        SetProgramFolder({});
        for (const auto& [name, value] : m_saved)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }
    test::ScopedHome home;
    ScriptedPrompt prompt;
    std::unique_ptr<test::TestShell> shell;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A click into `window` and `text` typed on the keyboard.
void ClickAndType(wxWindow* window, const char* text)
{
    wxUIActionSimulator input;
    input.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(8, 6));
    Settle(3);
    input.MouseClick();
    Settle();
    input.Text(text);
    Settle();
}

void PressKey(int key, int modifiers = wxMOD_NONE)
{
    wxUIActionSimulator().Char(key, modifiers);
    Settle();
}

DBDatabaseFrame* DatabaseWindow(CMainFrame& frame)
{
    return dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
}

RecordEditView* RecordWindow(CMainFrame& frame)
{
    CFrame* child = ActiveDocFrame(&frame);
    return child ? dynamic_cast<RecordEditView*>(child->GetActiveView()) : nullptr;
}

TEST_F(NewcomerUi, FirstSessionByMenusAndKeysWritesOnlyUnderHome)
{
    const fs::path home = this->home.Path();
    // The build folder is the program's folder; the working folder is inside it. The tests'
    // sentinel world is left out: this test's own home lies in it.
    const auto programFolder = [] {
        return FilesUnder(QX_PROGRAM_DATA_DIR, {"CMakeFiles", "Testing", "test-sentinel"});
    };
    const Snapshot programBefore = programFolder();
    const Snapshot workingBefore = FilesUnder(fs::current_path());
    const fs::path database = home / "Documents" / "refs.qdt";

    shell = std::make_unique<test::TestShell>(home / "run" / "q.sock", prompt);
    // The first start opens nothing and offers the Open dialog, in the user's Documents.
    std::string openStartedIn;
    wxTEST_DIALOG(
        {
            ASSERT_EQ(RunStartup(*shell, ParseCommandLine({})), StartupResult::Running);
            for (int i = 0; i < 600 && openStartedIn.empty(); ++i)
                Settle(1);
        },
        test::Drive<wxFileDialog>([&](wxFileDialog* dialog) {
            openStartedIn = dialog->GetDirectory().utf8_string();
            return wxID_CANCEL;
        }));
    EXPECT_EQ(openStartedIn, (home / "Documents").string());
    // A start folder the user did not choose is not stored: it follows the desktop's folders.
    EXPECT_EQ(GetProfileString("Directories", "Initial Application Path"), "");
    CMainFrame* frame = shell->GetMainFrame();
    ASSERT_TRUE(frame);
    test::TakeScreenshot("newcomer_1_start");

    // File > New: the kind, then the new file's name where the Save dialog starts, then the
    // new database's properties.
    std::string saveStartedIn;
    wxTEST_DIALOG(ChooseMenu(*frame, wxS("File"), wxS("New...")),
                  test::Drive<wxSingleChoiceDialog>([](wxSingleChoiceDialog* kinds) {
                      kinds->SetSelection(0); // a database
                      return wxID_OK;
                  }),
                  test::Drive<wxFileDialog>([&](wxFileDialog* dialog) {
                      saveStartedIn = dialog->GetDirectory().utf8_string();
                      test::SetFileDialogPath(dialog, wxString::FromUTF8(database.string()));
                      return wxID_OK;
                  }),
                  test::Drive<CFilePropertiesSheet>([](auto*) { return wxID_OK; }));
    EXPECT_EQ(saveStartedIn, (home / "Documents").string());
    ASSERT_TRUE(fs::exists(database));
    DBDatabaseFrame* window = DatabaseWindow(*frame);
    ASSERT_TRUE(window);
    DBDocument& doc = window->GetDocument();
    test::TakeScreenshot("newcomer_2_new_database");

    // F9 in the empty list opens a window for the first record; each F9 there stores the
    // record typed and offers the next. Author and title are clicked into and typed.
    auto* all = dynamic_cast<DBRecordSetTab*>(window->GetPage(0));
    ASSERT_TRUE(all);
    wxWindow* list = all->GetListView()->GetListBox().GridWindow();
    list->SetFocus();
    Settle();
    PressKey(WXK_F9);
    ASSERT_TRUE(RecordWindow(*frame)) << "F9 opened no record window";
    const char* const authors[] = {"Smith, Jana", "Brown, Alan", "Nguyen, Lan"};
    const char* const titles[] = {"Muscle fatigue", "Heart rate", "Sleep and memory"};
    for (int r = 0; r < 3; ++r) {
        RecordEditView* record = RecordWindow(*frame);
        ASSERT_TRUE(record);
        ClickAndType(record->GetFieldEditor(1), authors[r]);
        ClickAndType(record->GetFieldEditor(4), titles[r]);
        if (r == 2)
            test::TakeScreenshot("newcomer_3_record");
        PressKey(WXK_F9);
    }
    ASSERT_EQ(doc.GetDatabase().GetAllRecords().Count(), 3);
    for (int n = 0; n < 3; ++n) {
        DBRecord stored;
        doc.GetDatabase().ReadRecord(stored, n);
        EXPECT_EQ(StyledToUtf8(stored.GetField(1)), authors[n]);
        EXPECT_EQ(StyledToUtf8(stored.GetField(4)), titles[n]);
    }
    // The fourth, empty record's window closes without a question.
    ChooseMenu(*frame, wxS("Window"), wxS("Close"));
    ASSERT_EQ(DatabaseWindow(*frame), window);

    // View > Next Tab until the Search tab; an expression typed, Enter.
    DBSearchTab* search = nullptr;
    for (int i = 0; i < window->GetPageCount() && !search; ++i) {
        ChooseMenu(*frame, wxS("View"), wxS("Next Tab"));
        search = dynamic_cast<DBSearchTab*>(window->GetPage(window->GetActivePage()));
    }
    ASSERT_TRUE(search);
    ClickAndType(&search->GetSearchView()->GetEdit(), "smith");
    PressKey(WXK_RETURN);
    ASSERT_EQ(search->GetSearchView()->GetResults().Count(), 1);
    test::TakeScreenshot("newcomer_4_search");

    // File > Print Bibliography shows the bibliography's pages of the results.
    search->GetListView()->GetListBox().GridWindow()->SetFocus();
    Settle();
    ChooseMenu(*frame, wxS("File"), wxS("Print Bibliography..."));
    Settle(30);
    wxPreviewFrame* pages = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(top); found && found->IsShown())
            pages = found;
    ASSERT_TRUE(pages) << "no print preview";
    ASSERT_TRUE(pages->GetControlBar());
    EXPECT_GE(pages->GetControlBar()->GetPrintPreview()->GetMaxPage(), 1);
    test::TakeScreenshot("newcomer_5_preview");
    pages->Close();
    Settle();

    // File > Exit.
    ChooseMenu(*frame, wxS("File"), wxS("Exit"));
    Settle(30);
    EXPECT_FALSE(shell->GetMainFrame());
    for (const ShownPrompt& shown : prompt.Shown())
        ADD_FAILURE() << "a message box: " << shown.text;

    // What it wrote: the database in Documents, the settings in ~/.config; nothing in the
    // program's folder or the working folder.
    EXPECT_TRUE(fs::exists(home / ".config" / "quillex" / "settings.reg"));
    EXPECT_EQ(Written(programBefore, programFolder()), "");
    EXPECT_EQ(Written(workingBefore, FilesUnder(fs::current_path())), "");
    std::cout << "written under the home:\n" << Written({}, FilesUnder(home));
}

} // namespace
} // namespace qx
