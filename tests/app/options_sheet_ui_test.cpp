// The Options sheet on a real display, driven as a user would: what is changed lands in the
// settings file and takes effect on the main window.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "app/options/internet_options_hint.h"
#include "app/options/internet_options_page_ui.h"
#include "app/options/options_sheet_ui.h"
#include "database/pages/database_sheets_ui.h"
#include "foundation/expressions_path.h"
#include "foundation/files/paths.h"
#include "foundation/profile_items.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "resources/strings_options.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using DriveSheet = test::Drive<CDatabaseSettingsSheet>;

// The members are built before the constructor's body runs, so the settings folder and the
// temporary folder are in place when the program folder is set and the window made. The
// destructor's body undoes the global settings while those members still exist.
struct OptionsUiTest : ::testing::Test {
    OptionsUiTest()
    {
        // Done here and again in the destructor, so that what profile items hold from one test
        // does not reach the next, which has a settings folder of its own.
        ProfileItem::ForgetAll();
        SetProgramFolder(dir.Path());
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Quillex 5"));
        frame->CreateStatusBar();
        frame->Show();
    }
    ~OptionsUiTest() override
    {
        // The chooser is set for the whole program, not for this fixture, so it is taken out again
        // before another test can browse with this test's folders.
        SetFolderChooser({});
        // A top-level wxWidgets window is released through Destroy, not delete, because events for
        // it may still be waiting.
        frame->Destroy();
        SetProgramFolder({});
        ProfileItem::ForgetAll();
    }
    // The folders the chooser hands back, one per browse.
    void ChooseFolders(std::vector<std::string> folders)
    {
        // The lambda owns the list and its position, and is mutable so that the position moves on
        // with each call. Once the list is used up it returns false and leaves the folder as it
        // was, like a user who cancels.
        SetFolderChooser([folders, next = size_t(0)](wxWindow*, std::string& folder) mutable {
            if (next >= folders.size())
                return false;
            folder = folders[next++];
            return true;
        });
    }
    // Opens the settings file anew on each call, so a test sees what was stored there and not a
    // value held by the sheet. An empty optional means the name is not stored.
    std::optional<std::string> StoredString(const char* section, const char* name)
    {
        return SettingsStore(SettingsStore::DefaultPath())
            .GetString(ProfileSectionKey(section), name);
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    ScriptedPrompt prompt;
    wxFrame* frame;
};

TEST_F(OptionsUiTest, ChangedPreferencesLandInTheSettingsFileAndTakeEffect)
{
    const std::string expressions = dir.Path().string() + "/Expressions";
    std::filesystem::create_directories(expressions);
    // The order must match the browsing below: the first three go to the database folders, the
    // last to the expressions folder. The last ends in a slash, to show that it is stored without
    // one.
    ChooseFolders({"/data/refs", "/data/more", "/data/refs", expressions + "/"});
    // The function runs while the sheet is open and its return value closes it. Checks in it use
    // EXPECT because ASSERT returns without a value, which a function returning an id cannot do.
    DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
        auto* general = sheet->FindPage<CGeneralPage>();
        EXPECT_TRUE(general->GetStatusBar()->GetValue()); // as the window shows it
        general->GetStatusBar()->SetValue(false);
        general->GetSplash()->SetValue(false);
        auto* folders = sheet->FindPage<CFileLocationsPage>();
        EXPECT_EQ(folders->GetEdit(CFileLocationsPage::kExpressions)->GetValue(),
                  wxString::FromUTF8(GetDefaultExpressionsFolder().string()));
        // The rounds give /data/refs, /data/more and /data/refs again. The repeat is dropped and
        // the order of first choice is kept, so the box reads "/data/refs;/data/more".
        for (int i = 0; i < 3; ++i) // the third is listed already
            folders->BrowseForFolder(CFileLocationsPage::kDatabases);
        folders->BrowseForFolder(CFileLocationsPage::kExpressions);
        EXPECT_EQ(folders->GetEdit(CFileLocationsPage::kDatabases)->GetValue(),
                  wxS("/data/refs;/data/more"));
        // A refused save turns into Cancel, so RunOptions returns false and the ASSERT after the
        // dialog stops the test before it reads settings that were not written.
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    // The macro runs a statement and hands back no value, so the result is carried out in a
    // variable.
    bool stored = false;
    wxTEST_DIALOG(stored = RunOptions(frame), drive);
    ASSERT_TRUE(stored);

    EXPECT_FALSE(frame->GetStatusBar()->IsShown()); // at once
    // Opened only after the sheet has closed, so that it reads the file as the sheet left it.
    SettingsStore file(SettingsStore::DefaultPath());
    EXPECT_EQ(file.GetDword(ProfileSectionKey("Application Options"), "Show Splash Screen"), 0u);
    EXPECT_EQ(StoredString("Directories", "Database File Path"), "/data/refs;/data/more");
    EXPECT_EQ(StoredString("Directories", "Expressions File Path"), expressions);
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(OptionsUiTest, OkOnAFreshAccountMakesTheDataFolderAndStoresEveryPage)
{
    test::ScopedHome home; // a new user: no ~/.local at all
    const auto data = home.Path() / ".local/share/quillex";
    ASSERT_FALSE(std::filesystem::exists(home.Path() / ".local"));
    DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
        // The box shows the default folder although nothing exists there yet; showing the page
        // does not need it. The check after the dialog finds it created.
        EXPECT_EQ(sheet->FindPage<CFileLocationsPage>()
                      ->GetEdit(CFileLocationsPage::kExpressions)
                      ->GetValue(),
                  wxString::FromUTF8(data.string()));
        sheet->FindPage<CGeneralPage>()->GetSplash()->SetValue(false);
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    bool stored = false;
    wxTEST_DIALOG(stored = RunOptions(frame), drive);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_TRUE(std::filesystem::is_directory(data));
    // The mask keeps just the permission bits, and the comparison is exact: the owner has read,
    // write and search, and group and others have nothing.
    EXPECT_EQ(std::filesystem::status(data).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    SettingsStore file(SettingsStore::DefaultPath());
    EXPECT_EQ(file.GetDword(ProfileSectionKey("Application Options"), "Show Splash Screen"), 0u);
    // A missing value and an empty one both pass. What must not happen is that the default path is
    // stored as if the user had chosen it.
    EXPECT_EQ(StoredString("Directories", "Expressions File Path").value_or(""), ""); // default
}

// Each text is refused by SavePages with one message, and the sheet is then cancelled. Since the
// folder is checked on one page while another page has a change too, the test also shows that a
// refusal stores neither.
TEST_F(OptionsUiTest, ASearchExpressionsFolderThatIsNoFolderKeepsTheSheetOpen)
{
    const auto file = dir.File("notes.txt");
    // Makes an empty ordinary file, which exists but is no folder.
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    const struct {
        std::string text;
        // The message begins with the text typed. For the empty box nothing stands before " is not
        // a valid directory.", hence the leading space. In the third row the parent is an ordinary
        // file, so making the folder fails with the system's "Not a directory".
        std::string message;
    } refused[] = {
        {"", " is not a valid directory."},
        {file.string(), file.string() + " is not a valid directory."},
        {file.string() + "/Expressions",
         "The folder " + file.string() + "/Expressions cannot be made: Not a directory."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        prompt.Clear();
        DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
            // A valid change on another page. If the pages were stored one by one before the bad
            // folder was noticed, "Show ToolTips" would be in the file at the end of the test.
            sheet->FindPage<CGeneralPage>()->GetToolTips()->SetValue(false);
            sheet->FindPage<CFileLocationsPage>()
                ->GetEdit(CFileLocationsPage::kExpressions)
                ->SetValue(wxString::FromUTF8(r.text));
            EXPECT_FALSE(sheet->SavePages());
            // The refused save leaves the sheet open, so it has to be ended here; RunOptions then
            // returns false.
            return wxID_CANCEL;
        });
        wxTEST_DIALOG(EXPECT_FALSE(RunOptions(frame)), drive);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text, r.message);
    }
    // Cancel changed nothing.
    EXPECT_EQ(SettingsStore(SettingsStore::DefaultPath())
                  .GetDword(ProfileSectionKey("Application Options"), "Show ToolTips"),
              std::nullopt);
}

// Stands in for an open search's window: it keeps the hint of each update in order, so a test can
// check both which notice came and how often.
struct HintLog : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// Clicks the radio button as the user would.
void Choose(wxRadioButton* button)
{
    // Setting the value in code moves the mark but sends no event, unlike a real click. The event
    // is therefore built and sent by hand, with the button as its source, so that the page's
    // handlers run.
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

TEST_F(OptionsUiTest, InternetSearchChoicesLandInTheSettingsAndReachTheOpenSearches)
{
    // An open PubMed search hears of the change.
    CDocManager manager;
    // The last argument makes new documents on request; this test does not use it and adds its own
    // document to the template instead.
    manager.AddDocTemplate(std::make_unique<CDocTemplate>(
        kPubMedSearchTemplateId, "\nPubMed Search\n\n\n.qdt\n", [] { return new CDocument; }));
    CDocument search;
    // The document is a local variable. With automatic deletion on, the framework could delete it
    // when its last view goes, although it was never made with new.
    search.m_bAutoDelete = false; // the test owns it
    manager.GetTemplates().front()->AddDocument(&search);
    HintLog view;
    search.AddView(&view);

    DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
        auto* page = sheet->FindPage<CInetOptionsPage>();
        // The defaults: ask before clearing, ask to save, always ask, all fields.
        EXPECT_TRUE(page->GetButton(2168)->GetValue());
        EXPECT_TRUE(page->GetButton(2172)->GetValue());
        EXPECT_TRUE(page->GetButton(2198)->GetValue());
        EXPECT_TRUE(page->GetButton(2159)->GetValue());
        EXPECT_EQ(page->GetCountEdit()->GetValue(), wxS("100"));
        Choose(page->GetButton(2167));
        Choose(page->GetButton(2171));
        Choose(page->GetButton(2160));
        // SetValue on a text box sends a change event, which ChangeValue would not. The page
        // answers by choosing button 2199, so the count just typed is the one used.
        page->GetCountEdit()->SetValue(wxS("250")); // typing a count chooses its button
        EXPECT_TRUE(page->GetButton(2199)->GetValue());
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    bool stored = false;
    // The manager is passed so that the change can travel from its templates to their documents
    // and on to the views. The other tests leave it out and have no open search to tell.
    wxTEST_DIALOG(stored = RunOptions(frame, &manager), drive);
    ASSERT_TRUE(stored);

    SettingsStore file(SettingsStore::DefaultPath());
    const std::string section = ProfileSectionKey("Internet Options");
    // The file holds the page's own codes, not button ids. The count is stored apart from the
    // choice to use it: 1 for the choice, 250 for the number.
    EXPECT_EQ(file.GetDword(section, "Discard Results"), 2u);
    EXPECT_EQ(file.GetDword(section, "Save Results"), 1u);
    EXPECT_EQ(file.GetDword(section, "Prompt for Range"), 1u);
    EXPECT_EQ(file.GetDword(section, "Prompt for Range Count"), 250u);
    EXPECT_EQ(file.GetDword(section, "Included Fields"), 0u);
    // Comparing the whole list also checks the number of notices: several settings changed, yet
    // the view is told once.
    EXPECT_EQ(view.hints, std::vector<uint32_t>{kHintInternetOptionsChanged});
}

TEST_F(OptionsUiTest, ACountOutOfRangeKeepsTheSheetOpen)
{
    // An empty box holds no number. 2147483648 is one above the limit and would still fit an
    // unsigned 32-bit value, so a check for that alone would let it through. 99999999999 does not
    // fit 32 bits at all and must not wrap round into the range.
    for (const char* count : {"", "2147483648", "99999999999"}) {
        SCOPED_TRACE(count);
        // Each round starts with no messages, so the count of one below is for this text alone.
        prompt.Clear();
        DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
            sheet->FindPage<CInetOptionsPage>()->GetCountEdit()->SetValue(Utf8ToWx(count));
            EXPECT_FALSE(sheet->SavePages());
            return wxID_CANCEL;
        });
        wxTEST_DIALOG(EXPECT_FALSE(RunOptions(frame)), drive);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text, "Please enter an integer between 0 and 2147483647.");
    }
}

TEST_F(OptionsUiTest, ThePubMedServerToolAndEmailAreSettingsOfTheInternetPage)
{
    // FindWindow returns a plain window, or null for an unknown id, and the cast gives null for
    // another kind of control. The callers use the result directly, so the ids must be those of
    // text boxes on this page.
    const auto edit = [](CInetOptionsPage* page, int id) {
        return dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
    };
    // An address that is neither https nor this computer's, and an e-mail box with no single
    // address, keep the sheet open with their box in front.
    struct Refused {
        const char* server;
        const char* email;
        const char* message;
    };
    // Each row has one bad box and leaves the other empty. As a single message is expected, the
    // second row also shows that an empty server address is not refused.
    const Refused refused[] = {
        {"http://eutils.example.org/", "", "must begin with https://"},
        {"", "ann at example.org", "one e-mail address"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.message);
        prompt.Clear();
        DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
            auto* page = sheet->FindPage<CInetOptionsPage>();
            edit(page, CInetOptionsPage::kServerId)->SetValue(Utf8ToWx(r.server));
            edit(page, CInetOptionsPage::kEmailId)->SetValue(Utf8ToWx(r.email));
            EXPECT_FALSE(sheet->SavePages());
            return wxID_CANCEL;
        });
        wxTEST_DIALOG(EXPECT_FALSE(RunOptions(frame)), drive);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        // Only a part of the message is compared, so the wording round it may change without
        // breaking the test.
        EXPECT_NE(prompt.Shown()[0].text.find(r.message), std::string::npos);
    }

    // Runs after the refused rounds on purpose: those ended in Cancel, so the boxes must show the
    // defaults again and not the texts that were turned down.
    DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
        auto* page = sheet->FindPage<CInetOptionsPage>();
        // The defaults: the real service, the program's name, no address.
        EXPECT_EQ(edit(page, CInetOptionsPage::kServerId)->GetValue(),
                  wxS("https://eutils.ncbi.nlm.nih.gov/entrez/eutils/"));
        EXPECT_EQ(edit(page, CInetOptionsPage::kToolId)->GetValue(), wxS("Quillex5"));
        EXPECT_EQ(edit(page, CInetOptionsPage::kEmailId)->GetValue(), wxS(""));
        edit(page, CInetOptionsPage::kServerId)->SetValue(wxS(" http://127.0.0.1:8080/eutils/ "));
        edit(page, CInetOptionsPage::kToolId)->SetValue(wxS("LabRefs"));
        edit(page, CInetOptionsPage::kEmailId)->SetValue(wxS("ann@example.org"));
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    bool stored = false;
    wxTEST_DIALOG(stored = RunOptions(frame), drive);
    ASSERT_TRUE(stored);
    EXPECT_EQ(StoredString("Pubmed Search", "Server Address"), "http://127.0.0.1:8080/eutils/");
    EXPECT_EQ(StoredString("Pubmed Search", "Tool"), "LabRefs");
    EXPECT_EQ(StoredString("Pubmed Search", "Email"), "ann@example.org");
}

// With QX_SHOT_DIR set: every page as the user sees it.
TEST_F(OptionsUiTest, Screenshots)
{
    // The skip returns from the test, so no sheet is built when nobody wants the pictures.
    if (!std::getenv("QX_SHOT_DIR"))
        GTEST_SKIP() << "QX_SHOT_DIR not set";
    CDatabaseSettingsSheet sheet(frame, IDS_OPTIONS);
    OptionsValues values = OptionsValues::FromSettings(true);
    // Changes only the values in memory, so that the folder list has something to show; the sheet
    // is not saved here.
    values.databaseFolders = "/home/ann/Quillex;/srv/shared/References";
    BuildOptionsSheet(sheet, values);
    sheet.FinishSheet();
    // Show returns at once, unlike a modal run, so the loop below can turn the pages itself. The
    // pages have to be added and the sheet finished before this.
    sheet.Show();
    for (size_t i = 0; i < sheet.GetBookCtrl()->GetPageCount(); ++i) {
        sheet.GetBookCtrl()->SetSelection(i);
        // Pictures are numbered from 0 in the order of the pages, as options-0, options-1 and so
        // on.
        test::TakeScreenshot("options-" + std::to_string(i));
    }
}

} // namespace
} // namespace qx
