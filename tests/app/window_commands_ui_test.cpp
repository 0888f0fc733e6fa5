// Commands a person reaches in the running program: Configure Record List and Configure Preview
// Pane of a record list, the Duplicates tab's bar with Configure Duplicates, Import Text File
// with and without a database window, and Print Setup.
#include <gtest/gtest.h>

#include <fstream>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/printdlg.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include "app/context_help_ui.h"
#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/help_book_ui.h"
#include "database/lists/record_list_layout.h"
#include "database/pages/database_sheets_ui.h"
#include "database/pages/record_list_page_ui.h"
#include "exchange/import_file/import_file_doc.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/settings_table.h"
#include "foundation/views/print_setup.h"
#include "foundation/views/print_setup_ui.h"
#include "styles/db_stored_settings.h"
#include "styles/record_preview_page_ui.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Finds the database window and its first list inside the running shell. Both are looked up afresh
// on each call, because tests open and close windows in between.
class WindowCommandsUi : public test::ShellFixture {
protected:
    DBDatabaseFrame* DatabaseFrame()
    {
        // Null when the window in front is not a database window. The tests assert on it before
        // they use AllRecords, which follows the pointer directly.
        return dynamic_cast<DBDatabaseFrame*>(shell->GetMainFrame()->GetActiveChild());
    }
    DBRecordListView& AllRecords()
    {
        // Page 0 is the tab with all records.
        return *dynamic_cast<DBRecordSetTab*>(DatabaseFrame()->GetPage(0))->GetListView();
    }
};

// The sheet as the user sees it: its title, its two pages and the one in front.
void ExpectConfigureSheet(CDatabaseSettingsSheet* sheet, size_t front)
{
    EXPECT_EQ(sheet->GetTitle(), wxS("Configure Record List"));
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    // A failed assert leaves only this function, not the test that called it. It stops here so
    // that captions of missing pages are not asked for.
    ASSERT_EQ(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPageText(0), wxS("Record List"));
    EXPECT_EQ(book->GetPageText(1), wxS("Preview Pane"));
    // wxWidgets gives the selection as an int, with -1 for none, which the cast turns into a huge
    // number that matches no page.
    EXPECT_EQ(static_cast<size_t>(book->GetSelection()), front);
    EXPECT_TRUE(sheet->FindWindow(wxID_APPLY));
}

TEST_F(WindowCommandsUi, ConfigureRecordListShowsAColumnAndStoresIt)
{
    DBDocument& doc = StartWith(MakeDatabase("columns.qdt", 3));
    ASSERT_TRUE(DatabaseFrame());
    EXPECT_EQ(AllRecords().GetListBox().Grid().GetColumnCount(), 3); // Author, Title, Date

    // The command opens a modal dialog, which would wait for a user. wxTEST_DIALOG passes it to
    // the callback instead, and the callback's return value acts as the button pressed. If no
    // dialog of the expected class appears, the test fails.
    wxTEST_DIALOG(Choose(ID_CONFIGURE_RECORD_LIST),
                  test::Drive<CDatabaseSettingsSheet>([](CDatabaseSettingsSheet* sheet) {
                      ExpectConfigureSheet(sheet, 0);
                      test::ShowForScreenshot(sheet, "configure_record_list");
                      auto* page = sheet->FindPage<DBRecordListLayoutDlg>();
                      test::Tick(page->GetShownBox(0), true); // "Record ID"
                      return wxID_OK;
                  }));
    // Lets the window take up the new layout before its columns are counted.
    test::Pump();
    // The choice is checked in two places: the layout kept for this database, and the grid, which
    // grows from three columns to four.
    EXPECT_TRUE(GetRecordListLayout(doc).IsShown(0));
    EXPECT_EQ(AllRecords().GetListBox().Grid().GetColumnCount(), 4);

    // Cancel changes nothing.
    wxTEST_DIALOG(Choose(ID_CONFIGURE_RECORD_LIST),
                  test::Drive<CDatabaseSettingsSheet>([](CDatabaseSettingsSheet* sheet) {
                      // Unticks the box that is now ticked, so an edit that slipped through Cancel
                      // would show up in the last check.
                      test::Tick(sheet->FindPage<DBRecordListLayoutDlg>()->GetShownBox(0), false);
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(GetRecordListLayout(doc).IsShown(0));
}

TEST_F(WindowCommandsUi, ConfigurePreviewPaneOpensThePaneBelowAndSavesItsSettings)
{
    DBDocument& doc = StartWith(MakeDatabase("preview.qdt", 3));
    ASSERT_TRUE(DatabaseFrame());
    // Starts from a hidden pane at position 0, so the values of 1 found later can come only from
    // the sheet.
    settings::ShowPreviewPane.Set(0);
    settings::PreviewPanePosition.Set(0);

    wxTEST_DIALOG(Choose(ID_CONFIGURE_PREVIEW_PANE),
                  test::Drive<CDatabaseSettingsSheet>([](CDatabaseSettingsSheet* sheet) {
                      // This command opens the same sheet as Configure Record List, but with its
                      // second page in front.
                      ExpectConfigureSheet(sheet, 1);
                      test::ShowForScreenshot(sheet, "configure_preview_pane");
                      auto* page = sheet->FindPage<CRecordPreviewPage>();
                      EXPECT_FALSE(page->GetStylePath().empty()) << "a shipped style is chosen";
                      page->SetShowPane(true);
                      page->SetPosition(1);
                      // The check box is reached through its id on the page.
                      test::Tick(static_cast<wxCheckBox*>(
                                     page->FindWindow(CRecordPreviewPage::kShowKeywordsId)),
                                 true);
                      return wxID_OK;
                  }));
    test::Pump();
    // The open list must gain the pane at once, without being reopened.
    EXPECT_TRUE(AllRecords().GetPreviewPane()) << "the pane opened";
    EXPECT_EQ(settings::ShowPreviewPane.Get(), 1);
    EXPECT_EQ(settings::PreviewPanePosition.Get(), 1);
    BibliographyLayout stored;
    // Visibility and position live in the program's settings, while the field options are read
    // back from the database.
    ASSERT_TRUE(GetPreviewSettings(doc, stored));
    EXPECT_EQ(stored.fieldOptions.showKeywords, 1);

    // Chosen again, the page shows the pane as it is now.
    wxTEST_DIALOG(Choose(ID_CONFIGURE_PREVIEW_PANE),
                  test::Drive<CDatabaseSettingsSheet>([](CDatabaseSettingsSheet* sheet) {
                      EXPECT_TRUE(sheet->FindPage<CRecordPreviewPage>()->GetShowPane());
                      EXPECT_EQ(sheet->FindPage<CRecordPreviewPage>()->GetPosition(), 1);
                      // The page is only read here, so Cancel leaves everything as it was.
                      return wxID_CANCEL;
                  }));
    // Returns the setting to the hidden state the test began with.
    settings::ShowPreviewPane.Set(0);
}

TEST_F(WindowCommandsUi, TheDuplicatesTabShowsItsBarWithConfigureDuplicates)
{
    StartWith(MakeDatabase("dupes.qdt", 3));
    DBDatabaseFrame* frame = DatabaseFrame();
    ASSERT_TRUE(frame);
    // The bar belongs to the Duplicates tab and must stay away while another page is in front.
    EXPECT_FALSE(frame->IsBarShown(ID_DUPLICATES_BAR));
    frame->SetActivePage(5);
    test::Pump();
    ASSERT_TRUE(frame->IsBarShown(ID_DUPLICATES_BAR));
    // Command ids are mapped to wxWidgets ids before a window or tool can be found by them.
    auto* bar = dynamic_cast<wxToolBar*>(frame->FindWindow(WxIdOfCommand(ID_DUPLICATES_BAR)));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetToolsCount(), 3u);
    // Runs the update handlers now instead of at the next idle moment, so the enabled states below
    // are current.
    bar->UpdateWindowUI();
    EXPECT_FALSE(bar->GetToolEnabled(WxIdOfCommand(33798))) << "no duplicates to mark";
    EXPECT_TRUE(bar->GetToolEnabled(WxIdOfCommand(ID_CONFIGURE_DUPLICATES)));
    test::TakeScreenshot("duplicates_bar");

    // Set from inside the callback and checked after it, so the title test counts only if the
    // sheet really came up.
    bool shown = false;
    // Does what the toolbar does when a tool is clicked, so the command takes the same way as the
    // user's click.
    wxTEST_DIALOG(bar->OnLeftClick(WxIdOfCommand(ID_CONFIGURE_DUPLICATES), false),
                  test::Drive<CDatabaseSettingsSheet>([&](CDatabaseSettingsSheet* sheet) {
                      shown = sheet->GetTitle() == wxS("Configure Duplicates");
                      test::ShowForScreenshot(sheet, "configure_duplicates");
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(shown);

    frame->SetActivePage(0);
    test::Pump();
    EXPECT_FALSE(frame->IsBarShown(ID_DUPLICATES_BAR));
}

TEST_F(WindowCommandsUi, ImportTextFileOpensTheImportWindowForTheDatabaseInFront)
{
    const fs::path text = dir.File("medline.txt");
    // One short tagged record is enough: the test looks at the windows that open and not at the
    // records read.
    std::ofstream(text) << "PMID- 1\nTI  - A title\n\n";
    const fs::path database = MakeDatabase("target.qdt", 1);

    // From the application: the file chosen opens in an import window.
    Start();
    // The callback plays the file dialog and answers it with the path of the text file.
    wxTEST_DIALOG(Choose(ID_IMPORT_TEXT_FILE), test::ChooseFile(text.string()));
    auto* imported = dynamic_cast<CImportFileDoc*>(shell->FindOpenDocument(text));
    ASSERT_TRUE(imported);
    // Closed so that the search after the second import can find only the new document.
    imported->OnCloseDocument();
    test::Pump();

    // From a database window: that database is the target.
    shell->OpenDocumentFile(database.string());
    test::Pump();
    wxTEST_DIALOG(Choose(ID_IMPORT_TEXT_FILE), test::ChooseFile(text.string()));
    imported = dynamic_cast<CImportFileDoc*>(shell->FindOpenDocument(text));
    ASSERT_TRUE(imported);
    auto* view = dynamic_cast<CImportFileView*>(imported->GetViews().front());
    ASSERT_TRUE(view);
    // The database was in front when the command was chosen, and its path must reach the import
    // view unchanged.
    EXPECT_EQ(view->GetTargetPath(), database);
    test::TakeScreenshot("import_text_file");
}

TEST_F(WindowCommandsUi, PrintSetupKeepsThePaperAndOrientationChosen)
{
    Start();
    wxTEST_DIALOG(Choose(ID_FILE_PRINT_SETUP),
                  test::Drive<wxPageSetupDialogBase>([](wxPageSetupDialogBase* dialog) {
                      wxPrintData& data = dialog->GetPageSetupDialogData().GetPrintData();
                      // Changes the dialog's own data, as a user's choice would, and then accepts.
                      data.SetPaperId(wxPAPER_A4);
                      data.SetOrientation(wxLANDSCAPE);
                      return wxID_OK;
                  }));
    PrintSetupSettings stored = PrintSetupSettings::Read();
    // A4 is 210 by 297 mm, so the sizes are held in tenths of a millimetre. Landscape is a flag of
    // its own and does not swap width and height.
    EXPECT_EQ(stored.paperWidth, 2100);
    EXPECT_EQ(stored.paperHeight, 2970);
    EXPECT_TRUE(stored.landscape);
    EXPECT_EQ(ProgramPrintData().GetOrientation(), wxLANDSCAPE);

    wxTEST_DIALOG(Choose(ID_FILE_PRINT_SETUP),
                  test::Drive<wxPageSetupDialogBase>([](wxPageSetupDialogBase* dialog) {
                      // Picks another paper and cancels; neither the stored settings nor the
                      // program's print data may follow.
                      dialog->GetPageSetupDialogData().GetPrintData().SetPaperId(wxPAPER_LETTER);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(PrintSetupSettings::Read(), stored);
    EXPECT_EQ(ProgramPrintData().GetPaperId(), wxPAPER_A4);
}

TEST_F(WindowCommandsUi, WhatsThisShowsTheHelpOfTheWindowClicked)
{
    StartWith(MakeDatabase("help.qdt", 3));
    DBDatabaseFrame* frame = DatabaseFrame();
    ASSERT_TRUE(frame);
    wxWindow* list = AllRecords().GetListBox().Window();
    EXPECT_EQ(HelpContextOf(list), 139u) << "All Records";
    frame->SetActivePage(5);
    test::Pump();
    // The page is asked while it is in front, and must give its own context and not that of the
    // record list.
    EXPECT_EQ(HelpContextOf(frame->GetPage(5)), 144u) << "Duplicates";
    // The record list has to be visible again before the click below can land on it.
    frame->SetActivePage(0);
    test::Pump();

    // Once the pointer is a question mark the user clicks on the record list; a key press
    // would end the mode too, should the click not arrive. The mode waits in an event loop of
    // its own, as the program's main loop does.
    wxTimer click, giveUp;
    click.Bind(wxEVT_TIMER, [this, list](wxTimerEvent&) {
        // The click is sent to the main frame and names no window, so the pointer's position is
        // what ties it to the list.
        list->WarpPointer(40, 40);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        shell->GetMainFrame()->GetEventHandler()->ProcessEvent(down);
    });
    giveUp.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        shell->GetMainFrame()->GetEventHandler()->ProcessEvent(key);
    });
    click.StartOnce(300);
    // Far later than the click at 300 ms, so it matters only if the mode is still waiting.
    giveUp.StartOnce(5000);
    {
        wxGUIEventLoop loop;
        // Makes the loop the active one for this block and restores the earlier one at its end,
        // before the loop itself is destroyed.
        wxEventLoopActivator active(&loop);
        Choose(ID_CONTEXT_HELP);
    }
    // Without this the key press could still fire during the later event handling, after the mode
    // has ended.
    giveUp.Stop();
    test::Pump();
    wxWindow* help = shell->GetHelp().GetFrame();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->IsShown());
    test::TakeScreenshot("whats_this");
    help->Close();
}

} // namespace
} // namespace qx
