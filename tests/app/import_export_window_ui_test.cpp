// Import and export with a database window open, driven as a user would: the Import File
// window offers the open database, and the records a transfer adds show in its window; the
// record list's "Export Marked Records..." writes the records marked in it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/testing.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/database_window/database_window_ids.h"
#include "app/quillex_app.h"
#include "database/db_database.h"
#include "database/pages/database_sheets_ui.h"
#include "exchange/delimited/delimited_export.h"
#include "exchange/delimited/delimited_pages_ui.h"
#include "exchange/import_file/import_file_doc.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "exchange/tagged/import_targets.h"
#include "foundation/files/file_title_combo_ui.h"
#include "platform/docview/cmd_target.h"
#include "platform/profile.h"
#include "resources/command_ids.h"
#include "tests/app/database_window_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// These tests run against a live database window that starts with five records. One sends records
// into it through an import view built by hand, the other sends records out through the list's own
// menu command. The helpers reach the same routes the program uses: commands are asked of the
// frame, and the import document is hung on the template registered with the manager. Dialogs and
// messages are answered by scripted handlers, which must be in place before the command that
// raises them.
struct ImportExportWindowTest : test::DatabaseWindowFixture {
    ImportExportWindowTest() : DatabaseWindowFixture(5) {}
    // True only if something along the frame's command route handles the id and leaves the item
    // enabled, so a command nobody handles counts as disabled too.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        return frame->OnCmdMsg(id, &ui) && ui.m_bEnabled;
    }
    // Throws instead of returning null, because the callers need a reference; an unregistered
    // template ends the test at once.
    CDocTemplate& ImportTemplate()
    {
        for (const auto& tmpl : manager.GetTemplates())
            if (tmpl->GetResourceId() == kImportFileTemplateId)
                return *tmpl;
        throw std::logic_error("no import template");
    }
};

TEST_F(ImportExportWindowTest, ATransferIntoTheOpenDatabaseShowsItsRecordsInTheWindow)
{
    ASSERT_TRUE(frame);
    // An empty remembered path makes the view fall back on the open database, which the first
    // check below relies on.
    WriteProfileString(kImportFileSection, "Database", "");
    const std::filesystem::path recent = dir.File("recent.qdt");
    std::vector<std::filesystem::path> added;
    // The first callback supplies the recent list, with the open database deliberately in it as
    // well; the second records what the transfer reports back. Both refer to locals of this test.
    RecentDatabasesSlot().Install({[&] {
                                       return std::vector<std::filesystem::path>{recent, path};
                                   },
                                   [&](const std::filesystem::path& p) { added.push_back(p); }});
    const std::filesystem::path source = dir.File("pubmed-export.txt");
    std::filesystem::copy_file(qx::test::DataDir() / "tagged" / "medline.txt", source);
    CImportFileDoc text;
    // The document lives on the stack, so removing its last view must not delete it.
    text.m_bAutoDelete = false;
    ASSERT_TRUE(text.OnOpenDocument(source));
    text.SetPathName(source);
    ImportTemplate().AddDocument(&text);
    auto* window = new wxFrame(parent, wxID_ANY, wxS("pubmed-export.txt"), wxDefaultPosition,
                               wxSize(1000, 400));
    auto* view = new CImportFileView(window);
    text.AddView(view);
    // The view is attached to its document first, since the initial update fills it from there.
    view->OnInitialUpdate();
    window->Show();

    // No remembered target: the open database is chosen; the recent one is offered too.
    EXPECT_TRUE(IsSameFile(view->GetTargetPath(), path)) << view->GetTargetPath();
    // Counts matches instead of stopping at the first, so a recent database listed twice would
    // fail as well.
    int recentItems = 0;
    for (unsigned i = 0; i < view->GetDatabaseCombo()->GetCount(); ++i)
        recentItems += view->GetDatabaseCombo()->GetItemPath(static_cast<int>(i)) == recent;
    EXPECT_EQ(recentItems, 1);
    if (std::getenv("QX_SHOT_DIR")) {
        view->GetDatabaseCombo()->Popup();
        test::TakeScreenshot("import_file_target_databases");
        view->GetDatabaseCombo()->Dismiss();
    }

    view->SelectConfiguration(std::filesystem::path(QX_SHIPPED_CONFIG_DIR) / "Pubmed.cfg");
    ASSERT_EQ(List(0).GetRowCount(), 5);
    test::Press(view->GetTransferButton());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("Number of records imported: 3"), std::string::npos);
    // Lets pending events run, so the database window has caught up before its rows are counted: 5
    // records plus 3 imported make 8.
    wxTheApp->Yield(true);
    EXPECT_EQ(List(0).GetRowCount(), 8);
    EXPECT_EQ(List(1).GetRowCount(), 3); // the imported records are the marked ones
    EXPECT_EQ(Pane(3), "8 Records in Database");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(IsSameFile(added[0], path));

    // The view and the template both let go of the document before the window is destroyed and the
    // stack document goes out of scope.
    text.RemoveView(view);
    ImportTemplate().RemoveDocument(&text);
    window->Destroy();
}

TEST_F(ImportExportWindowTest, TheRecordListsExportItemWritesTheRecordsMarkedInIt)
{
    ASSERT_TRUE(frame);
    EXPECT_FALSE(Enabled(ID_EXPORT_MARKED_RECORDS)); // nothing marked
    DBRecordListView& list = List(0);
    std::vector<std::string> marked;
    // The command marks whatever is highlighted, so each row is moved to first and marked on its
    // own.
    for (int32_t row : {1, 3}) {
        list.MoveToRow(row);
        Run(ID_MARK_HIGHLIGHTED);
    }
    const RecordSet& set = doc->GetDatabase().GetMarkedRecords();
    // Starting from -1 yields the first member, and a negative result ends the walk. Titles are
    // read from the database by record number, so the test needn't assume which records rows 1 and
    // 3 show.
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n)) {
        DBRecord record;
        doc->GetDatabase().ReadRecord(record, n);
        marked.push_back(record.GetField(4).GetText());
    }
    ASSERT_EQ(marked.size(), 2u);
    ASSERT_TRUE(Enabled(ID_EXPORT_MARKED_RECORDS));

    const std::filesystem::path target = dir.File("marked.txt");
    // Runs once the settings sheet is up. If the pages can't be saved it answers Cancel, so the
    // export doesn't go on with half-set options.
    test::Drive<CDatabaseSettingsSheet> sheet([](CDatabaseSettingsSheet* s) {
        test::PickItem(s->FindPage<CDelimitedFormatPage>()->GetTypeChoice(),
                       wxS("Comma Delimited"));
        return s->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    // Queued before the command is sent, because the whole export runs inside ProcessEvent below.
    prompt.Answer({IDOK}); // the warning about what the format drops
    // The item as the context menu sends it, from the list.
    wxCommandEvent item(wxEVT_MENU, WxIdOfCommand(ID_EXPORT_MARKED_RECORDS));
    item.SetEventObject(&list);
    // The dialogs are expected in this order, the settings sheet and then the file dialog; one
    // that never appears fails the test.
    wxTEST_DIALOG(list.GetEventHandler()->ProcessEvent(item), sheet,
                  test::Drive<wxFileDialog>([&](wxFileDialog* dialog) {
                      // GTK takes the folder in the background: the name reads back once it has.
                      const wxString name = wxString::FromUTF8(target.string());
                      dialog->SetPath(name);
                      // Gives up after 400 rounds of 5 ms, about two seconds, so a name that never
                      // reads back can't hang the test.
                      for (int i = 0; i < 400 && dialog->GetPath() != name; ++i) {
                          wxTheApp->Yield(true);
                          wxMilliSleep(5);
                      }
                      return wxID_OK;
                  }));
    std::ifstream in(target, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checks all five titles both ways: a marked one must be in the file and an unmarked one must
    // not, so exporting everything would fail.
    for (int i = 1; i <= 5; ++i) {
        const std::string title = "Title 0" + std::to_string(i);
        const bool isMarked = std::find(marked.begin(), marked.end(), title) != marked.end();
        EXPECT_EQ(written.find(title) != std::string::npos, isMarked) << title << "\n" << written;
    }
}

} // namespace
} // namespace qx
