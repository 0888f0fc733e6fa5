// What the running program's windows offer a person: File > New a text file, the Import File
// window the databases of the user's own (not a search window's passing results, not what a
// client program opened), save dialogs their files whatever the extension's case and one
// extension only, and the group list the font the record lists were given.
#include <gtest/gtest.h>

#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/testing.h>

#include <fstream>

#include "app/automation/shell_services.h"
#include "app/database_window/database_frame_ui.h"
#include "app/database_window/group_tabs_ui.h"
#include "app/quillex_app.h"
#include "database/pages/record_list_page_ui.h"
#include "exchange/delimited/export_marked_records_ui.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/doc_view_host_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/files/file_title_combo_ui.h"
#include "foundation/files/temp_folder.h"
#include "foundation/grid/grid_body_ui.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"
#include "tests/app/menu_drive.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::Settle;

class WindowOffers : public test::ShellFixture {
protected:
    CFrame* Front() { return ActiveDocFrame(shell->GetMainFrame()); }
    template <class View> View* FrontView()
    {
        return Front() ? dynamic_cast<View*>(Front()->GetActiveView()) : nullptr;
    }
    fs::path MakeText()
    {
        const fs::path path = dir.File("refs.txt");
        std::ofstream(path) << "PMID- 1\nTI  - Tides\n\n";
        return path;
    }
    // The databases the Import File window in front offers.
    std::vector<fs::path> OfferedTargets()
    {
        std::vector<fs::path> paths;
        auto* view = FrontView<CImportFileView>();
        EXPECT_TRUE(view);
        if (!view)
            return paths;
        CFileTitleComboBox& combo = *view->GetDatabaseCombo();
        for (unsigned i = 0; i < combo.GetCount(); ++i)
            paths.push_back(combo.GetItemPath(static_cast<int>(i)));
        return paths;
    }
};

TEST_F(WindowOffers, NewOffersATextFileWhichOpensInTheImportWindow)
{
    Start();
    wxArrayString kinds;
    wxTEST_DIALOG(test::ChooseMenu(*shell->GetMainFrame(), wxS("File"), wxS("New...")),
                  test::Drive<wxSingleChoiceDialog>([&kinds](wxSingleChoiceDialog* dialog) {
                      for (wxWindow* child : dialog->GetChildren())
                          if (auto* list = dynamic_cast<wxListBox*>(child))
                              kinds = list->GetStrings();
                      const int text = kinds.Index(wxS("Text File"));
                      if (text == wxNOT_FOUND)
                          return static_cast<int>(wxID_CANCEL);
                      dialog->SetSelection(text);
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_NE(kinds.Index(wxS("Text File")), wxNOT_FOUND) << wxJoin(kinds, ',').utf8_string();
    auto* view = FrontView<CImportFileView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(Front()->GetFrameTitle().rfind("Untitled Text File", 0) == 0)
        << Front()->GetFrameTitle();
    test::TakeScreenshot("offers_new_text_file");
}

TEST_F(WindowOffers, ImportTargetsAreTheUsersDatabasesOnly)
{
    const fs::path mine = MakeDatabase("mine.qdt", 1);
    const fs::path client = MakeDatabase("client.qdt", 1);
    const fs::path text = MakeText();
    StartWith(mine);
    // A database a client program opened and let go leaves no trace in the lists; a search
    // window's results are a temporary database that goes with the window.
    ShellApplicationServices services(*shell);
    DBDocument* opened = services.OpenDatabase(client);
    ASSERT_TRUE(opened);
    opened->OnCloseDocument();
    Choose(ID_PUBMED_SEARCH);
    ASSERT_TRUE(shell->OpenDocumentFile(text.string()));
    Settle();
    const fs::path temporary = GetProcessTempFolder();
    bool offersMine = false;
    for (const fs::path& path : OfferedTargets()) {
        EXPECT_FALSE(IsSameFile(path, client)) << path;
        EXPECT_TRUE(path.string().rfind(temporary.string(), 0) != 0) << path;
        offersMine = offersMine || IsSameFile(path, mine);
    }
    EXPECT_TRUE(offersMine);
    const auto listed = [](const std::vector<fs::path>& entries, const fs::path& path) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const fs::path& entry) { return IsSameFile(entry, path); });
    };
    EXPECT_TRUE(listed(shell->GetRecentFileList().Entries(), mine));
    EXPECT_FALSE(listed(shell->GetRecentFileList().Entries(), client));
    EXPECT_FALSE(listed(shell->GetRecentDatabases().Entries(), client));
}

// The export's save dialog suggests a name without an extension (the file chooser selects a
// name up to its extension, so typing over it doubled the extension); a name without one gets
// ".txt", a name with one keeps it.
TEST_F(WindowOffers, TheExportSaveDialogGivesOneExtension)
{
    Start();
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"export-comma.txt", "export-comma.txt"},
                 {"export-tab", "export-tab.txt"},
                 {"notes.csv", "notes.csv"}};
    for (const auto& c : cases) {
        wxString suggested;
        fs::path chosen;
        wxTEST_DIALOG(chosen = ChooseExportFile(shell->GetMainFrame()),
                      test::Drive<wxFileDialog>([&](wxFileDialog* dialog) {
                          suggested = dialog->GetFilename();
                          test::SetFileDialogPath(dialog,
                                                  wxString::FromUTF8(dir.File(c.typed).string()));
                          return wxID_OK;
                      }));
        EXPECT_EQ(suggested, wxS("untitled"));
        EXPECT_EQ(chosen, dir.File(c.saved)) << c.typed;
    }
}

TEST_F(WindowOffers, SaveDialogsListAKindsFilesWhateverTheCase)
{
    Start();
    CDocTemplate* workforms = shell->GetTemplate(kWorkformTemplateId);
    ASSERT_TRUE(workforms);
    const wxString wildcard = TemplateFileWildcard(workforms);
    EXPECT_EQ(wildcard, wxS("Workforms (*.qwf)|*.qwf;*.QWF|All Files (*.*)|*"));
}

TEST_F(WindowOffers, TheGroupListTakesTheRecordListsFont)
{
    StartWith(MakeDatabase("refs.qdt", 2));
    CMainFrame& frame = *shell->GetMainFrame();
    auto* window = dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
    ASSERT_TRUE(window);
    DBGroupsTab* groups = nullptr;
    for (int i = 0; i < window->GetPageCount() && !groups; ++i) {
        test::ChooseMenu(frame, wxS("View"), wxS("Next Tab"));
        groups = dynamic_cast<DBGroupsTab*>(window->GetPage(window->GetActivePage()));
    }
    ASSERT_TRUE(groups);
    GridBody* list = groups->GetGroupListView()->GetList().GridWindow();
    ASSERT_TRUE(list);
    const int before = list->GetFont().GetPointSize();
    const int wanted = before == 14 ? 12 : 14;
    test::WhileShown<wxDialog>(
        [&] { test::ChooseMenu(frame, wxS("View"), wxS("Configure Record List...")); },
        [wanted](wxDialog& sheet) {
            auto* size =
                dynamic_cast<wxComboBox*>(sheet.FindWindow(DBRecordListLayoutDlg::kSizeId));
            ASSERT_TRUE(size);
            size->SetValue(wxString::Format(wxS("%d"), wanted));
            test::Press(sheet.FindWindow(wxID_OK));
        });
    Settle();
    EXPECT_EQ(list->GetFont().GetPointSize(), wanted);
}

} // namespace
} // namespace qx
