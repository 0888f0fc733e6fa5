// The running program in this process: start-up with a command line, the main window's bars,
// menus and status bar, shut-down with a modified document, placement and bar layout across a
// restart, files handed over by a later start, the about box and the help.
#include <gtest/gtest.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/rearrangectrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/testing.h>

#include "app/about_dialog_ui.h"
#include "app/automation/shell_citation_services_ui.h"
#include "app/command_line.h"
#include "app/customize_toolbar_dialog_ui.h"
#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/record_list_output_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/search_view_ui.h"
#include "app/help_book_ui.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "app/single_instance.h"
#include "app/startup_sequence.h"
#include "app/wp_link/citation_objects.h"
#include "app/wp_link/match_citation.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/record.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "exchange/import_file/import_file_doc.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/editor/edit_commands.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_host_commands_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/transfer/object_variant.h"
#include "foundation/window/desktop_fonts.h"
#include "output/bibliography/record_list_output.h"
#include "platform/docview/document.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_shell.h"
#include "styles/output_style_doc.h"
#include "tests/app/test_shell.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

using test::Pump;

// Runs the whole program inside the test process: `Start` builds a shell on a private socket and a
// scripted prompt, runs the start-up sequence with a command line and hands back the main window.
// Tests then act as the user would, through command events, window calls and answers queued in the
// prompt, and read the result from windows, documents and stored settings. The configuration and
// the temporary folder outlast a shell, so `Stop` followed by another `Start` plays a restart.
// Files made by the helpers are closed before the shell opens them. `Pump` follows steps whose
// effect arrives with later events.
class ShellUiTest : public ::testing::Test {
protected:
    ShellUiTest()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        // Keeps the splash screen out of the tests. The automation test turns it on again to show
        // that it stays away.
        WriteProfileInt("Application Options", "Show Splash Screen", 0);
    }
    ~ShellUiTest() override
    {
        // Ends the program while the configuration and temporary folders still exist, since
        // closing the window stores settings.
        Stop();
        SetProgramFolder({});
    }

    // Each call makes a new prompt and a new shell, so answers and recorded messages do not carry
    // over from an earlier start. The returned reference is good until the main window closes.
    CMainFrame& Start(const std::vector<std::string>& args)
    {
        prompt = std::make_unique<ScriptedPrompt>();
        // The socket lies in the test's own folder, so a copy of the program that is already
        // running can't receive these files.
        shell = std::make_unique<test::TestShell>(dir.File("q.sock"), *prompt);
        shell->SetOpenDialogAtStart(false);
        EXPECT_EQ(RunStartup(*shell, ParseCommandLine(args)), StartupResult::Running);
        Pump();
        return *shell->GetMainFrame();
    }
    // Closes the main window as the user would (answering questions from the script).
    void Close()
    {
        // Nothing to do before the first `Start` or once the window has gone. This lets the
        // destructor call `Stop` after a test that has already closed the program.
        if (shell && shell->GetMainFrame()) {
            shell->GetMainFrame()->Close();
            // A top-level window that is closed is destroyed later, from the event loop, so the
            // events have to run before the window is really gone.
            Pump();
        }
    }
    // Ends one run of the program. The settings it stored stay in `config` for the next `Start`.
    void Stop()
    {
        Close();
        prompt.reset();
        shell.reset();
        Pump();
    }
    // Creates an empty database and closes it again, so the file is complete and free when the
    // shell opens it.
    fs::path MakeDatabase(const std::string& name)
    {
        const auto path = dir.File(name);
        auto doc = std::make_unique<DBDocument>();
        // Owned by the `unique_ptr`, so closing must leave the deletion to it.
        doc->m_bAutoDelete = false;
        EXPECT_TRUE(doc->OpenFile(path, kOpenCreateIfMissing));
        doc->OnCloseDocument();
        return path;
    }
    fs::path MakeStyle(const std::string& name)
    {
        const auto path = dir.File(name);
        COutputStyleDoc style;
        // The document lives on the stack and must not delete itself.
        style.m_bAutoDelete = false;
        EXPECT_TRUE(style.OnNewDocument());
        EXPECT_TRUE(style.OnSaveDocument(path));
        return path;
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    std::unique_ptr<CQuillexShell> shell;
    std::unique_ptr<ScriptedPrompt> prompt;
};

TEST_F(ShellUiTest, StartsWithItsBarsMenusAndTheCommandLineDatabase)
{
    const auto db = MakeDatabase("refs.qdt");
    // The missing file stands first, so the database opening at all shows that the failure did not
    // end the list.
    CMainFrame& frame = Start({dir.File("missing.qdt").string(), db.string()});
    EXPECT_TRUE(frame.IsShown());
    // `rfind` with position 0 tests for a beginning: the rest of the title may differ.
    EXPECT_EQ(frame.GetTitle().utf8_string().rfind("Quillex 5", 0), 0u);

    for (unsigned bar : {AFX_IDW_TOOLBAR, ID_TEXT_BAR, ID_BIBLIOGRAPHY_BAR, ID_COPY_SPECIAL_BAR})
        EXPECT_TRUE(frame.GetToolBar(bar)) << bar;
    EXPECT_TRUE(frame.IsBarVisible(AFX_IDW_TOOLBAR));
    EXPECT_TRUE(frame.IsBarVisible(ID_TEXT_BAR));
    EXPECT_FALSE(frame.IsBarVisible(ID_BIBLIOGRAPHY_BAR));
    EXPECT_FALSE(frame.IsBarVisible(ID_COPY_SPECIAL_BAR));
    // "Text" docks beside "File", on the same row.
    auto& bars = frame.GetBarManager();
    // The pane names are "bar" followed by the bar's command number. 59392 is `AFX_IDW_TOOLBAR`,
    // the same number that ends the stored "Buttons59392" setting.
    EXPECT_EQ(bars.GetPane(wxS("bar59392")).dock_row, bars.GetPane(wxS("bar59398")).dock_row);

    wxMenuBar* menus = frame.GetMenuBar();
    ASSERT_TRUE(menus);
    for (const char* title : {"File", "View", "Tools", "Help"})
        EXPECT_NE(menus->FindMenu(Utf8ToWx(title)), wxNOT_FOUND) << title;
    EXPECT_TRUE(menus->FindItem(WxIdOfCommand(ID_FILE_DELETE)));
    EXPECT_EQ(frame.GetStatusBar()->GetFieldsCount(), 4);

    // The database opened in a tab; the missing file was reported without stopping the rest.
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_NE(prompt->Shown()[0].text.find("missing.qdt"), std::string::npos);
    ASSERT_TRUE(frame.GetActiveChild());
    EXPECT_EQ(frame.GetActiveChild()->GetTitle(), wxS("refs"));
    EXPECT_TRUE(dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild())); // the database window
    // A control of a document's window keeps its own state, even with an id that reads as a
    // command number nobody handles.
    auto* control = new wxButton(frame.GetActiveChild(), 2152, wxS("x"));
    control->UpdateWindowUI();
    EXPECT_TRUE(control->IsEnabled());
    control->Destroy();
    // The database alone: the missing file left no document behind.
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 1);
    // The recent files list it, and the File menu shows it.
    EXPECT_TRUE(menus->FindItem(WxIdOfCommand(ID_FILE_MRU_FILE1)));

    // OVR follows the program's own overwrite mode.
    frame.SetOverwrite(true);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(1), wxS("OVR"));
    frame.SetOverwrite(false);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(1), wxS(""));

    // "Show ToolTips" takes effect without a restart.
    WriteProfileInt("Application Options", "Show ToolTips", 0);
    // Writing the setting changes nothing in the open window by itself, so the window is told to
    // read it again.
    frame.ApplyToolTipSetting();
    EXPECT_FALSE(frame.AreToolTipsOn());
    WriteProfileInt("Application Options", "Show ToolTips", 1);
    frame.ApplyToolTipSetting();
    EXPECT_TRUE(frame.AreToolTipsOn());

    // Bar toggles go through the View menu's commands.
    wxCommandEvent toggle(wxEVT_MENU, WxIdOfCommand(ID_VIEW_BIBLIOGRAPHY_BAR));
    frame.ProcessWindowEvent(toggle);
    // The bar was hidden at the start, so one toggle shows it.
    EXPECT_TRUE(frame.IsBarVisible(ID_BIBLIOGRAPHY_BAR));
    test::TakeScreenshot("shell_main_frame");
}

// The count panes start with no width and are filled at the first idle moment: the toolkit
// redraws a pane at every text change, and one of no width asked for a rectangle of negative
// size ("Invalid rectangle passed" on stderr).
TEST_F(ShellUiTest, StatusPanesAreFilledWithoutDrawingOutsideThemselves)
{
    const auto db = MakeDatabase("refs.qdt");
    // Capturing begins before the start, because the panes are first drawn and filled while the
    // program comes up. The text is fetched after `Pump`, so the idle moment that fills them is
    // covered too.
    testing::internal::CaptureStderr();
    CMainFrame& frame = Start({db.string()});
    auto* window = dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
    ASSERT_TRUE(window);
    // Goes to the window's last page, so the panes are also updated by a change of page.
    window->SetActivePage(window->GetPageCount() - 1);
    Pump();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("Invalid rectangle"), std::string::npos) << printed;
    wxStatusBar* panes = window->GetPaneBar();
    ASSERT_TRUE(panes);
    EXPECT_EQ(panes->GetStatusText(3), wxS("0 Records in Database"));
    // Starts at 1, leaving out the first pane, and checks that the others have been given a width
    // by now.
    for (int pane = 1; pane < panes->GetFieldsCount(); ++pane) {
        wxRect rect;
        ASSERT_TRUE(panes->GetFieldRect(pane, rect));
        EXPECT_GT(rect.width, 0) << pane;
    }
}

TEST_F(ShellUiTest, FileMenuPrintsTheBibliographyOfTheDatabaseWindowInFront)
{
    const auto path = MakeDatabase("refs.qdt");
    {
        DBDocument doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.OpenFile(path, 0));
        DBRecord record;
        record.SetRecordIdText("1");
        record.SetField(4, CStyledString("A title"));
        doc.GetDatabase().AddRecord(record, doc.GetDatabase().NextFreeRecordNumber());
        // Writes the header before the document closes, so the record count is in the file when
        // the program opens it.
        doc.GetDatabase().FlushHeader();
        doc.OnCloseDocument();
    }
    CMainFrame& frame = Start({path.string()});
    std::vector<unsigned> actions;
    // Puts a recorder in place of the real action, so nothing is previewed or printed. The count
    // of 1 shows that the list comes from the database in front.
    SetBibliographyAction([&](unsigned action, wxWindow*, const RecordListSource& source) {
        EXPECT_EQ(source.listRecords.Count(), 1);
        actions.push_back(action);
    });
    wxMenuItem* item = frame.GetMenuBar()->FindItem(WxIdOfCommand(ID_PREVIEW_BIBLIOGRAPHY));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetItemLabel(), wxS("Print &Bibliography...\tCtrl+P"));
    // The menu's Print Bibliography (Ctrl+P) and Print Preview preview; the Bibliography bar's
    // Print Bibliography prints, through the list in front.
    for (unsigned id : {ID_PREVIEW_BIBLIOGRAPHY, ID_FILE_PRINT_PREVIEW, ID_PRINT_BIBLIOGRAPHY}) {
        wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(id));
        frame.ProcessWindowEvent(command);
    }
    // The recorder refers to `actions`, a local, so it has to be removed before the test returns.
    SetBibliographyAction(nullptr);
    // Three commands give three actions, and `ID_FILE_PRINT_PREVIEW` arrives as
    // `ID_PREVIEW_BIBLIOGRAPHY`.
    EXPECT_EQ(actions, (std::vector<unsigned>{ID_PREVIEW_BIBLIOGRAPHY, ID_PREVIEW_BIBLIOGRAPHY,
                                              ID_PRINT_BIBLIOGRAPHY}));
}

TEST_F(ShellUiTest, ClosingAsksForEachModifiedDocumentAndCancelKeepsTheProgram)
{
    const auto style = MakeStyle("apa.qos");
    const auto form = dir.File("form.qwf");
    {
        CWorkformDoc workform;
        workform.m_bAutoDelete = false;
        ASSERT_TRUE(workform.OnSaveDocument(form));
    }
    CMainFrame& frame = Start({form.string(), style.string()});
    CDocument* doc = shell->FindOpenDocument(style);
    ASSERT_TRUE(doc);
    // The style alone is marked as modified. The workform is open too but unchanged, so the one
    // question must be about "apa.qos".
    doc->SetModifiedFlag(true);

    // Answers are queued ahead, because the question is asked and answered inside `Close`.
    prompt->Answer({IDCANCEL});
    frame.Close();
    Pump();
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_NE(prompt->Shown()[0].text.find("apa.qos"), std::string::npos);
    ASSERT_TRUE(shell->GetMainFrame()); // still running, the document still open
    EXPECT_EQ(shell->FindOpenDocument(style), doc);

    // With No, the changes are dropped, and the close that was cancelled above now goes through.
    prompt->Answer({IDNO});
    shell->GetMainFrame()->Close();
    Pump();
    EXPECT_FALSE(shell->GetMainFrame());
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    // What was open comes back next time.
    shell.reset(); // the program ends
    // Read after the shell has ended. The order is the one from the command line, workform before
    // style.
    EXPECT_EQ(CFileDocManager::ReadRestoredFiles(), (std::vector<fs::path>{form, style}));
}

TEST_F(ShellUiTest, TabsComeBackInTheOrderTheyStood)
{
    const auto first = MakeDatabase("first.qdt");
    const auto second = MakeDatabase("second.qdt");
    const auto style = MakeStyle("apa.qos");
    // Looks the notebook up at each call, because the second `Start` replaces the shell and its
    // window.
    const auto tabs = [this] {
        std::vector<std::string> titles;
        wxAuiNotebook* notebook = shell->GetMainFrame()->GetNotebook();
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            titles.push_back(notebook->GetPageText(i).utf8_string());
        return titles;
    };
    Start({first.string(), style.string(), second.string()});
    const std::vector<std::string> before = tabs();
    EXPECT_EQ(before, (std::vector<std::string>{"first", "apa", "second"}));
    Stop();
    // The style stands between the two databases, so a list grouped by kind of document would fail
    // here.
    EXPECT_EQ(CFileDocManager::ReadRestoredFiles(), (std::vector<fs::path>{first, style, second}));
    // Started without files, the program opens those it recorded at the last close.
    Start({});
    EXPECT_EQ(tabs(), before);
}

TEST_F(ShellUiTest, PlacementAndBarLayoutComeBackAfterARestart)
{
    {
        CMainFrame& frame = Start({});
        // Leaves the maximized state first, so that the size set next is the one the window has
        // and stores.
        frame.Maximize(false);
        frame.SetSize(60, 50, 800, 600);
        Pump();
        frame.ShowBar(ID_TEXT_BAR, false);
        frame.ShowBar(ID_COPY_SPECIAL_BAR, true);
        // Drops most buttons and puts Open before New, an order that can't be mistaken for the
        // default one. The 0 has to come back in its place as well.
        frame.SetBarButtons(AFX_IDW_TOOLBAR, {ID_FILE_OPEN, 0, ID_FILE_NEW});
        // Stops inside the block, because `frame` refers to a window that no longer exists
        // afterwards.
        Stop();
    }
    CMainFrame& frame = Start({});
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.GetSize(), wxSize(800, 600));
    EXPECT_TRUE(frame.IsBarVisible(AFX_IDW_TOOLBAR));
    EXPECT_FALSE(frame.IsBarVisible(ID_TEXT_BAR));
    EXPECT_TRUE(frame.IsBarVisible(ID_COPY_SPECIAL_BAR));
    EXPECT_EQ(frame.GetBarButtons(AFX_IDW_TOOLBAR),
              (std::vector<unsigned>{ID_FILE_OPEN, 0, ID_FILE_NEW}));
    // The 0 entry takes a place on the bar too, so three entries make three tools.
    EXPECT_EQ(frame.GetToolBar(AFX_IDW_TOOLBAR)->GetToolCount(), 3u);
}

TEST_F(ShellUiTest, ALaterStartHandsItsFilesToTheRunningWindow)
{
    const auto style = MakeStyle("handed.qos");
    Start({});
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    bool sent = false;
    // The sender needs the running side to answer, and that side is polled on this thread, so
    // sending from here could wait on itself.
    std::thread later(
        [&] { sent = InstanceChannel(dir.File("q.sock")).SendToRunning({style.string()}); });
    // Polls up to 100 times with 20 milliseconds between, about 2 seconds, and stops as soon as a
    // document is open.
    for (int i = 0; i < 100 && shell->GetDocManager().GetOpenDocumentCount() == 0; ++i) {
        shell->PollOtherInstances();
        wxMilliSleep(20);
    }
    // `sent` is a plain bool written by the other thread, so it may be read only after the join.
    later.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(shell->FindOpenDocument(style));
}

// Started by the bus for automation clients: no window shows, not even the splash; its
// databases close without touching the user's record of open files or the window's layout;
// and a file the user starts the program with brings the window up as theirs.
TEST_F(ShellUiTest, AProgramStartedForClientsShowsNothingAndLeavesTheUsersFilesAlone)
{
    const auto users = MakeDatabase("users.qdt");
    const auto clients = MakeDatabase("clients.qdt");
    const auto style = MakeStyle("handed.qos");
    // Plays a file the user had open at the last close. It must be neither opened nor overwritten
    // by the run for clients.
    WriteProfileString(CFileDocManager::kRestoredFilesSection, "file1", users.string());
    WriteProfileInt("Application Options", "Show Splash Screen", 1);
    // Built by hand instead of through `Start`, because the automation mode has to be set before
    // `RunStartup`.
    prompt = std::make_unique<ScriptedPrompt>();
    shell = std::make_unique<test::TestShell>(dir.File("q.sock"), *prompt);
    shell->SetOpenDialogAtStart(false);
    shell->SetAutomationStart(true);
    ASSERT_EQ(RunStartup(*shell, ParseCommandLine({"--automation"})), StartupResult::Running);
    Pump();
    // The main window exists already, so it is checked to be hidden along with the other top-level
    // windows.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(window->IsShown()) << window->GetLabel().utf8_string();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0); // nothing restored

    // A client's database opens, then the last client goes.
    ASSERT_NE(shell->OpenDatabase(clients, kOpenCreateIfMissing | kOpenRefuseReadOnly), nullptr);
    shell->CloseHiddenDocuments();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    // Closing the client's database left the list alone: "users.qdt" is still there and
    // "clients.qdt" was not added.
    EXPECT_EQ(CFileDocManager::ReadRestoredFiles(), std::vector<fs::path>{users});
    EXPECT_TRUE(prompt->Shown().empty());

    // A file handed over by the user is what turns the hidden run into a visible one.
    shell->TakeHandedFiles({style.string()});
    Pump();
    EXPECT_TRUE(shell->GetMainFrame()->IsShown());
    EXPECT_TRUE(shell->FindOpenDocument(style));
    // Now the window is the user's: closing it records what is open.
    Close();
    // The style has replaced "users.qdt", since the close of a visible window records what is open
    // at that moment.
    EXPECT_EQ(CFileDocManager::ReadRestoredFiles(), std::vector<fs::path>{style});
}

// A pipe would hold the window until a writer came, a device never ends, a folder is no
// document: each is refused with its own message, at once, from the socket or the command line.
TEST_F(ShellUiTest, HandedPipesDevicesAndFoldersAreRefusedWithAMessage)
{
    const fs::path fifo = dir.File("pipe.qdt");
    // The pipe and the folder carry a database's file ending, so they have to be refused by what
    // they are and not by their names.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.qdt"));
    Start({"/dev/zero"});
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].text,
              FormatString(LoadResourceString(IDS_OPEN_NOT_A_FILE), {"/dev/zero"}));
    // Empties the recorded messages, so the two below are counted from index 0.
    prompt->Clear();
    const auto before = std::chrono::steady_clock::now();
    shell->TakeHandedFiles({fifo.string(), dir.File("folder.qdt").string()});
    // Opening a pipe to read blocks until a writer appears. The short limit shows that the files
    // were examined without being opened that way.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    // Each refused path gets its own message, in the order the files were handed over.
    ASSERT_EQ(prompt->Shown().size(), 2u);
    EXPECT_EQ(prompt->Shown()[0].text,
              FormatString(LoadResourceString(IDS_OPEN_NOT_A_FILE), {fifo.string()}));
    EXPECT_EQ(prompt->Shown()[1].text,
              FormatString(LoadResourceString(IDS_OPEN_FOLDER), {dir.File("folder.qdt").string()}));
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
}

// Takes New off the "File" bar and moves Open to its top, then OK.
class AnswerCustomize : public wxExpectModalBase<CCustomizeToolbarDialog> {
protected:
    // Called in place of the dialog's modal loop, and the value returned becomes the result of
    // `ShowModal`.
    int OnInvoked(CCustomizeToolbarDialog* dialog) const override
    {
        wxRearrangeList* list = dialog->GetList();
        EXPECT_EQ(list->GetString(0), wxS("New"));
        // Clearing the check mark takes the item off the bar but keeps it in the list, so Open is
        // still at index 1 for the next step.
        list->Check(0, false);
        list->SetSelection(1);
        list->MoveCurrentUp();
        // No OK button is pressed here, so the list has to be stored explicitly before the dialog
        // reports OK.
        dialog->StoreList();
        return wxID_OK;
    }
};

TEST_F(ShellUiTest, CustomizingABarChangesItsButtons)
{
    CMainFrame& frame = Start({});
    wxTEST_DIALOG(frame.RunCustomizeDialog(AFX_IDW_TOOLBAR), AnswerCustomize());
    // Must start with Open and hold no New, which is what the two changes in the dialog add up to.
    const auto buttons = frame.GetBarButtons(AFX_IDW_TOOLBAR);
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.front(), ID_FILE_OPEN);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), ID_FILE_NEW), 0);
    // The layout is stored as numbers separated by commas, and 57601 is `ID_FILE_OPEN`. The comma
    // in the test keeps a longer number with the same start from matching.
    EXPECT_EQ(GetProfileString(kToolbarsSection, "Buttons59392").rfind("57601,", 0), 0u);
}

TEST_F(ShellUiTest, AboutBoxAndHelpShow)
{
    CMainFrame& frame = Start({});
    {
        CAboutDlg about(&frame);
        about.Show();
        EXPECT_EQ(about.GetTitle(), wxS("About Quillex 5"));
        Pump();
        // Every text fits its control.
        for (wxWindow* child : about.GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                // `GetBestSize` is the room the label needs in the current font, so a narrower
                // control would cut the text off.
                EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << text->GetLabel();
            }
        }
        test::TakeScreenshot("shell_about");
        about.Destroy();
    }
    // Help > Contents, as the menu sends it (a command number in the framework's range).
    wxCommandEvent contents(wxEVT_MENU, WxIdOfCommand(ID_HELP_FINDER));
    frame.ProcessWindowEvent(contents);
    Pump();
    // The help window is looked for after the command has run. The checks below use it directly,
    // so the test ends here if it is missing.
    ASSERT_TRUE(shell->GetHelp().GetFrame());
    EXPECT_TRUE(shell->GetHelp().GetFrame()->IsShown());
    // Wide enough for the contents tree beside a page.
    EXPECT_GE(shell->GetHelp().GetFrame()->GetSize().x, 900);
    test::TakeScreenshot("shell_help");
    EXPECT_TRUE(shell->GetHelp().ShowKeyword(&frame, "Technical Support"));
    Pump();
    test::TakeScreenshot("shell_help_support");
}

TEST_F(ShellUiTest, F1ShowsThePageOfTheWindowInFront)
{
    const auto db = MakeDatabase("refs.qdt");
    CMainFrame& frame = Start({db.string()});
    auto* database = dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
    ASSERT_TRUE(database);
    frame.Raise();
    // Gives the address of the page on show, or an empty string when no help window is open, so
    // the search for a page name fails instead of crashing.
    const auto opened = [this] {
        auto* help = dynamic_cast<wxHtmlHelpFrame*>(shell->GetHelp().GetFrame());
        return help ? help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().utf8_string()
                    : std::string();
    };
    // F1 as the user presses it, in the All Records tab, then in the Search tab.
    const auto pressF1 = [&frame](wxWindow* focus) {
        focus->SetFocus();
        Pump();
        // Sends a real key press through the window system, which delivers it to the window with
        // the focus. That is why the focus is set and the events have run before it.
        wxUIActionSimulator().Char(WXK_F1);
        // The key comes back through the event queue at a moment the test can't know, so events
        // are handled for at least 200 milliseconds.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        // The help window has come to the front by now. Without this the next F1 would go to it.
        frame.Raise();
    };
    pressF1(database->GetPage(0));
    EXPECT_NE(opened().find("records.html"), std::string::npos) << opened();
    test::TakeScreenshot("help_records");
    // The page has to be switched as well as focused, since the help page follows the tab that is
    // active.
    database->SetActivePage(2);
    Pump();
    pressF1(database->GetPage(2));
    EXPECT_NE(opened().find("searching.html"), std::string::npos) << opened();
    EXPECT_EQ(shell->HelpPageOfActiveWindow(), "searching.html");
}

TEST_F(ShellUiTest, TheWordProcessorLinkGetsTheMarkedRecordsOfTheDatabaseWindowInFront)
{
    // Makes a database with records numbered from 1 and closes it, so the program can open the
    // file.
    const auto fill = [&](const std::string& name, int records) {
        const auto path = MakeDatabase(name);
        DBDocument doc;
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(path, 0));
        for (int i = 1; i <= records; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i));
            record.SetField(4, CStyledString("Title " + std::to_string(i)));
            doc.GetDatabase().AddRecord(record, doc.GetDatabase().NextFreeRecordNumber());
        }
        doc.GetDatabase().FlushHeader();
        doc.OnCloseDocument();
        return path;
    };
    const auto first = fill("first.qdt", 3);
    const auto second = fill("second.qdt", 4);
    CMainFrame& frame = Start({first.string(), second.string()});
    // The user marks rows in each window, the second one in front.
    const auto markRows = [&](std::initializer_list<int32_t> rows) {
        // Taken afresh in each call, so the same lambda marks rows in whichever window is in
        // front.
        auto* window = dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
        ASSERT_TRUE(window);
        DBRecordListView& list = *dynamic_cast<DBRecordSetTab*>(window->GetPage(0))->GetListView();
        for (int32_t row : rows) {
            // The mark command works on the highlighted row, so the rows are visited and marked
            // one by one.
            list.MoveToRow(row);
            window->OnCmdMsg(ID_MARK_HIGHLIGHTED, nullptr);
        }
    };
    ASSERT_EQ(frame.GetActiveChild()->GetTitle(), wxS("second"));
    // Two marks here against one in the other window, so the count alone shows which window was
    // asked.
    markRows({0, 2});
    frame.ActivatePrevious();
    Pump();
    ASSERT_EQ(frame.GetActiveChild()->GetTitle(), wxS("first"));
    markRows({1});

    ShellCitationServices services(*shell);
    CKivMatchCitation match(services);
    // Reads the references back out of the variant, as a caller of the link would. The paths go
    // into a set, so several references from one database give a single path.
    const auto marked = [&] {
        CitationReferenceArray references;
        VariantToObject(match.GetMarkedRecords(), references);
        std::set<std::string> paths;
        for (const CitationReference& reference : references.references)
            paths.insert(reference.databasePath);
        return std::make_pair(references.references.size(), paths);
    };
    // One reference from "first.qdt", although "second.qdt" is open with two marked records.
    EXPECT_EQ(marked(), std::make_pair(std::size_t{1}, std::set<std::string>{first.string()}));
    frame.ActivateNext();
    Pump();
    ASSERT_EQ(frame.GetActiveChild()->GetTitle(), wxS("second"));
    // The same `match` object now answers for the other window, so the window in front is looked
    // up at each call and not remembered.
    EXPECT_EQ(marked(), std::make_pair(std::size_t{2}, std::set<std::string>{second.string()}));
}

} // namespace
} // namespace qx

namespace qx {
namespace {

// The user picks `text` from the box's list, or types it and presses Enter.
wxComboBox* FontBox(CMainFrame& frame, unsigned id)
{
    // Gives null when the control isn't a combo box, which the tests check before using the boxes.
    return dynamic_cast<wxComboBox*>(frame.GetToolBar(ID_TEXT_BAR)->FindControl(WxIdOfCommand(id)));
}

// What the Text bar's font boxes show now. The bar itself never greys: its id is no command.
void UpdateFontBoxes(CMainFrame& frame)
{
    // Updates the bar and then both boxes, so their state is current without waiting for an idle
    // moment.
    frame.GetToolBar(ID_TEXT_BAR)->UpdateWindowUI();
    for (unsigned id : {ID_FONT_NAME, ID_FONT_SIZE})
        FontBox(frame, id)->UpdateWindowUI();
}

// Sends the event the box would send. A typed text is put into the box first, with `ChangeValue`,
// which raises no event of its own. A picked text travels in the event's string instead, and the
// box's value is left as it was.
void ChooseInBox(wxComboBox& box, const wxString& text, bool typed = false)
{
    wxCommandEvent event(typed ? wxEVT_TEXT_ENTER : wxEVT_COMBOBOX, box.GetId());
    event.SetEventObject(&box);
    if (typed)
        box.ChangeValue(text);
    else
        event.SetString(text);
    box.ProcessWindowEvent(event);
}

TEST_F(ShellUiTest, TheImportFileWindowTakesTheFontBoxesAndPrintsFromTheMenus)
{
    const auto path = dir.File("notes.txt");
    {
        // 150 lines are enough to fill the 3 or more pages expected from the preview.
        std::ofstream out(path);
        for (int i = 1; i <= 150; ++i)
            out << "TI  - Line " << i << " of the text to import\n";
    }
    CMainFrame& frame = Start({path.string()});
    CDocument* doc = shell->FindOpenDocument(path);
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CImportFileView*>(doc->GetViews().front());
    ASSERT_TRUE(view);
    CKxEditCtrl& editor = *view->GetEditorControl();
    wxComboBox* name = FontBox(frame, ID_FONT_NAME);
    wxComboBox* size = FontBox(frame, ID_FONT_SIZE);
    ASSERT_TRUE(name && size);
    const auto update = [&] { UpdateFontBoxes(frame); };
    // The boxes act on the editor that has the focus, so it is set before their state is read.
    editor.SetFocus();
    update();
    EXPECT_TRUE(name->IsEnabled());
    EXPECT_TRUE(size->IsEnabled());
    EXPECT_EQ(name->GetValue(), wxS("Courier New"));
    EXPECT_EQ(size->GetValue(), wxS("10"));

    // A face and a size set the whole text's font and are remembered for the next file; sizes
    // the boxes refuse change nothing. The font is no part of the file.
    ChooseInBox(*size, wxS("14"));
    ChooseInBox(*name, wxS("DejaVu Sans Mono"));
    // Zero, a number with letters after it and a size far too large. The checks below must still
    // find 14.
    for (const char* typed : {"0", "12pt", "2000"})
        ChooseInBox(*size, Utf8ToWx(typed), true);
    EXPECT_EQ(editor.GetSettings().face, "DejaVu Sans Mono");
    // The setting holds a height worked out for this view and not the point size, so the expected
    // value goes through the same conversion.
    EXPECT_EQ(editor.GetSettings().fontHeight, EditorFontHeight(*view, 14));
    EXPECT_EQ(GetProfileString(kImportFileSection, "Default Font Name", ""), "DejaVu Sans Mono");
    EXPECT_EQ(GetProfileInt(kImportFileSection, "Default Font Size", 0), 14);
    EXPECT_FALSE(doc->IsModified());
    // Choosing a font may have moved the focus to the bar, so it is given back before the boxes
    // are read again.
    editor.SetFocus();
    update();
    EXPECT_EQ(name->GetValue(), wxS("DejaVu Sans Mono"));
    EXPECT_EQ(size->GetValue(), wxS("14"));
    test::TakeScreenshot("import_file_font_boxes");

    // The editor's context menu and the toolbar offer printing; File > Print Preview shows
    // the text's pages.
    const std::unique_ptr<wxMenu> menu = editor.MakeContextMenu();
    for (unsigned id : {kx_command::kPageSetup, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT}) {
        wxMenuItem* item = menu->FindItem(WxIdOfCommand(id));
        ASSERT_TRUE(item) << id;
        EXPECT_TRUE(item->IsEnabled()) << id;
    }
    // Asks the view itself whether printing is on offer, the way a menu or toolbar would.
    CCmdUI print(ID_FILE_PRINT);
    print.DoUpdate(*view);
    EXPECT_TRUE(print.m_bEnabled);
    wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(ID_FILE_PRINT_PREVIEW));
    frame.ProcessWindowEvent(command);
    Pump();
    wxPreviewFrame* preview = nullptr;
    // The command returns no window, so the preview is searched for among the visible top-level
    // windows.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window); found && found->IsShown())
            preview = found;
    ASSERT_TRUE(preview);
    // The page count is reached through the preview frame's control bar, which is one of its
    // children.
    wxPreviewControlBar* bar = nullptr;
    for (wxWindow* child : preview->GetChildren())
        if (auto* found = dynamic_cast<wxPreviewControlBar*>(child))
            bar = found;
    ASSERT_TRUE(bar);
    EXPECT_GE(bar->GetPrintPreview()->GetMaxPage(), 3);
    preview->SetSize(wxSize(800, 900));
    preview->Centre();
    test::TakeScreenshot("import_file_print_preview");
    // The preview draws from the editor: it closes with the window.
    doc->OnCloseDocument();
    Pump();
    // A closed window may stay in the list until it is destroyed, so being hidden is enough.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<wxPreviewFrame*>(window) && window->IsShown());
}

// Reference files open in the Import File window whatever their names, with the format their
// text shows chosen; a transfer reports what it skipped; an imported record shows each field
// in its workform's row.
TEST_F(ShellUiTest, ReferenceFilesOpenInTheImportWindowByWhatTheyHold)
{
    const fs::path corpus = qx::test::DataDir() / "import-corpus";
    const auto database = MakeDatabase("refs.qdt");
    // The files are copied under new names, and "catalogue.export" has an ending that says nothing
    // about its format. The expected configuration has to come from the text.
    const struct {
        fs::path file;
        const char* source;
        const char* format;
    } files[] = {
        {dir.File("pubmed.nbib"), "medline-pubmed.nbib", "Pubmed.cfg"},
        {dir.File("export.ris"), "ris-database.ris", "RIS.cfg"},
        {dir.File("savedrecs.ciw"), "wos-export.ciw", "WebOfScience.cfg"},
        {dir.File("catalogue.export"), "catalogue.mrk", "MARC-mrk.cfg"},
    };
    // The database is opened along with the files, so it is there to receive the transfer.
    std::vector<std::string> args = {database.string()};
    for (const auto& f : files) {
        fs::copy_file(corpus / f.source, f.file);
        args.push_back(f.file.string());
    }
    Start(args);
    CImportFileView* risView = nullptr;
    for (const auto& f : files) {
        SCOPED_TRACE(f.source);
        CDocument* doc = shell->FindOpenDocument(f.file);
        ASSERT_TRUE(doc);
        auto* view = dynamic_cast<CImportFileView*>(doc->GetViews().front());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->GetFileType(), CImportFileView::FileType::Tagged);
        // Compares the file name alone, since the folder depends on where the program's data lies.
        EXPECT_EQ(view->GetConfiguration().filename(), f.format);
        if (f.file.extension() == ".ris")
            risView = view;
    }
    ASSERT_TRUE(risView);
    risView->SelectDatabase(database);
    risView->GetParent()->Raise();
    // Brings the state of the whole window up to date at once. The transfer button is enabled
    // through this, and a click is sent to it next.
    risView->GetParent()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(risView->GetTransferButton()->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, risView->GetTransferButton()->GetId());
    click.SetEventObject(risView->GetTransferButton());
    risView->GetTransferButton()->ProcessWindowEvent(click);
    Pump();
    ASSERT_FALSE(prompt->Shown().empty());
    // The report is the last message shown, whatever came before it.
    const std::string report = prompt->Shown().back().text;
    // 5 records read less 1 skipped gives the 4 imported.
    EXPECT_NE(report.find("Number of records imported: 4"), std::string::npos) << report;
    EXPECT_NE(report.find("Records read: 5\nRecords skipped: 1, holding no field that the "
                          "format reads (record 3)"),
              std::string::npos)
        << report;
    test::TakeScreenshot("import_window_reference_file");

    // The thesis shows its advisor in the Advisor row, and nothing outside its workform.
    auto* dbDoc = dynamic_cast<DBDocument*>(shell->FindOpenDocument(database));
    ASSERT_TRUE(dbDoc);
    int32_t thesis = -1;
    const RecordSet& all = dbDoc->GetDatabase().GetAllRecords();
    // `NextMember(-1)` gives the first record number and a negative result ends the walk. The loop
    // also stops at the first thesis, so a missing one leaves -1 for the check below.
    for (int32_t n = all.NextMember(-1); n >= 0 && thesis < 0; n = all.NextMember(n)) {
        DBRecord stored;
        dbDoc->GetDatabase().ReadRecord(stored, n);
        if (stored.GetWorkform() == 9)
            thesis = n;
    }
    ASSERT_GE(thesis, 0);
    DBRecord* record = OpenRecordEditWindow(*dbDoc, thesis, nullptr, 0);
    ASSERT_TRUE(record);
    Pump();
    RecordEditView& view = *dynamic_cast<RecordEditView*>(record->GetViews().front());
    // Goes through fields 1 to 45 and skips the empty ones: a field that holds text must have a
    // row to be seen in.
    for (int n = 1; n <= 45; ++n)
        if (!record->GetField(n).IsEmpty()) {
            EXPECT_TRUE(view.HasFieldRow(n)) << n;
        }
    ASSERT_TRUE(view.HasFieldRow(7));
    // The label depends on the workform, so "Advisor" for field 7 shows that the record was
    // imported as a thesis and not as a general reference.
    EXPECT_EQ(view.GetFieldLabel(7)->GetLabel(), wxS("Advisor (07):"));
    EXPECT_EQ(record->GetField(7).GetText(), "Nowak, Ewa");
    EXPECT_EQ(view.GetFieldLabel(19)->GetLabel(), wxS("University (19):"));
    test::TakeScreenshot("imported_thesis_record_window");
    record->OnCloseDocument();
    Pump();
}

TEST_F(ShellUiTest, FontBoxesShowAndSetTheFontOfTheSelectionInTheWindowInFront)
{
    const auto path = MakeDatabase("refs.qdt");
    CMainFrame& frame = Start({path.string()});
    auto* dbFrame = dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
    ASSERT_TRUE(dbFrame);
    DBDocument& doc = dbFrame->GetDocument();
    DBRecord stored;
    stored.SetRecordIdText("1");
    stored.SetField(4, CStyledString("Atoms and void"));
    // Kept, because the record is opened, saved and read again under this number.
    const int32_t number = doc.GetDatabase().NextFreeRecordNumber();
    doc.GetDatabase().AddRecord(stored, number);
    doc.GetDatabase().FlushHeader();

    wxComboBox* name = FontBox(frame, ID_FONT_NAME);
    wxComboBox* size = FontBox(frame, ID_FONT_SIZE);
    ASSERT_TRUE(name && size);
    const auto update = [&] { UpdateFontBoxes(frame); };
    // The record list takes neither box: greyed, showing the record editor's font.
    update();
    EXPECT_FALSE(name->IsEnabled());
    EXPECT_FALSE(size->IsEnabled());
    EXPECT_EQ(name->GetValue().utf8_string(), DesktopSerifFace());
    EXPECT_EQ(size->GetValue(), wxS("10"));

    DBRecord* record = OpenRecordEditWindow(doc, number, nullptr, 0);
    ASSERT_TRUE(record);
    Pump();
    RecordEditView& view = *dynamic_cast<RecordEditView*>(record->GetViews().front());
    CPaigeEdit* title = view.GetFieldEditor(4);
    ASSERT_TRUE(title);
    // Tells the record window by hand which field is being edited, so the test does not depend on
    // the desktop giving the keyboard focus.
    wxCommandEvent focus(wxEVT_PAIGE_FOCUS, title->GetId());
    focus.SetEventObject(title);
    title->ProcessWindowEvent(focus);
    // Positions 0 to 5 cover the first word. The rest of the title keeps its font, which the mixed
    // selection further down relies on.
    title->SetSel(0, 5); // "Atoms"
    update();
    EXPECT_TRUE(name->IsEnabled());
    EXPECT_TRUE(size->IsEnabled());
    EXPECT_EQ(name->GetValue().utf8_string(), DesktopSerifFace());
    EXPECT_EQ(size->GetValue(), wxS("10"));

    ChooseInBox(*size, wxS("14"));
    int points = 0;
    EXPECT_TRUE(PaigeGetPointSize(title, points));
    EXPECT_EQ(points, 14);
    // The face goes in as typed text, the size above as a pick from the list, so both ways into
    // the boxes are covered.
    ChooseInBox(*name, wxS("Courier New"), true);
    std::string face;
    EXPECT_TRUE(PaigeGetFaceName(title, face));
    EXPECT_EQ(face, "Courier New");
    // Sizes the Font sheet would refuse change nothing.
    for (const char* typed : {"0", "12pt", "2000"})
        ChooseInBox(*size, Utf8ToWx(typed), true);
    // Still 14 after the three refused sizes.
    EXPECT_TRUE(PaigeGetPointSize(title, points));
    EXPECT_EQ(points, 14);
    test::TakeScreenshot("font_boxes_record_window");

    // Over the whole title the size and face are mixed: the boxes go empty.
    title->SetSel(0, title->GetTextLength());
    update();
    EXPECT_EQ(size->GetValue(), wxS(""));
    EXPECT_EQ(name->GetValue(), wxS(""));
    // The chosen font is stored with the record.
    ASSERT_TRUE(record->SaveRecord(number, 0));
    DBRecord reread;
    doc.GetDatabase().ReadRecord(reread, number);
    CStyledString field = reread.GetField(4);
    // At least one run for "Atoms" and one for the rest of the title, whose size must differ from
    // the 14 points of the first.
    ASSERT_GE(field.Runs().GetSize(), 2);
    EXPECT_EQ(field.Runs()[0].pointSize, 14);
    EXPECT_EQ(field.Runs()[0].GetFaceName(), "Courier New");
    EXPECT_NE(field.Runs()[1].pointSize, 14);

    // The Search tab takes the name box for its search text, not the size box.
    record->SetModifiedFlag(false);
    record->OnCloseDocument();
    Pump();
    ASSERT_EQ(frame.GetActiveChild(), dbFrame);
    // The tab is found by its type, because its position is not fixed here. The loop ends at the
    // first match and brings that page to the front.
    DBSearchTab* tab = nullptr;
    for (int i = 0; i < dbFrame->GetPageCount() && !tab; ++i)
        if ((tab = dynamic_cast<DBSearchTab*>(dbFrame->GetPage(i))))
            dbFrame->SetActivePage(i);
    ASSERT_TRUE(tab);
    Pump();
    CPaigeEdit& search = tab->GetSearchView()->GetEdit();
    tab->GetSearchView()->SetExpressionText("smith");
    // Covers all five letters of "smith", so the face read back below belongs to a single font.
    search.SetSel(0, 5);
    update();
    EXPECT_TRUE(name->IsEnabled());
    EXPECT_FALSE(size->IsEnabled());
    ChooseInBox(*name, wxS("Courier New"));
    EXPECT_TRUE(PaigeGetFaceName(&search, face));
    EXPECT_EQ(face, "Courier New");
    // Refreshes the boxes after the change, so the name shown is read from the search text again.
    update();
    EXPECT_EQ(name->GetValue(), wxS("Courier New"));
}

} // namespace
} // namespace qx
