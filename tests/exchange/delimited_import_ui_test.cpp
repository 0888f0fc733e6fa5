// Delimited import from the Import File window, driven as a user would: a spreadsheet's
// comma-separated file opened, Delimited chosen, its format modified, Transfer pressed and a
// user letter mapped in the Choose Workform dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <fstream>

#include "database/fields/workform_list.h"
#include "database/pages/database_sheets_ui.h"
#include "exchange/delimited/choose_workform_dlg_ui.h"
#include "exchange/delimited/delimited_pages_ui.h"
#include "exchange/import_file/import_file_doc.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/file_kind_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/profile.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Drive;

// Drives the Import File window without a person at the screen: the fixture writes a file, opens
// it in a CImportFileDoc and shows it in a CImportFileView inside a frame. One test changes the
// format, transfers the file and follows its data into the database and the remembered settings.
// The other opens texts of known kinds and checks which file type and configuration the view
// starts with. Both share the program-wide workform list and profile, so what is written there
// before a view starts decides what it shows.
constexpr int16_t kFormId = 4321;
constexpr const char* kFormName = "Delimited Window Form";

// The fixture's constructor runs for every test but the workform list lasts for the whole program,
// so the form is added just when its id is missing. Labels count from 0 and fields from 1:
// labels[0] and labels[3] belong to fields 1 and 4.
void AddFormOnce()
{
    if (TheWorkformList().Exists(kFormId))
        return;
    WorkformLabels labels;
    labels[0] = "Author";
    labels[3] = "Title";
    FieldSet used = FieldSet(1) | FieldSet(4);
    TheWorkformList().Add(
        std::make_unique<WorkformDefinition>(kFormName, kFormId, used, labels, ""));
}

// Holds the document as a member and the frame and view as pointers, since wxWidgets deletes
// windows itself. `source` is set before the constructor's body runs, so the body can write the
// file and then open it.
struct DelimitedImportUiTest : test::DocumentFixture {
    DelimitedImportUiTest()
    {
        AddFormOnce();
        // As a spreadsheet saves it: a byte order mark, CR LF, UTF-8 names; the letter u.
        std::ofstream(source, std::ios::binary)
            << "\xEF\xBB\xBF\"u\",\"7\",\"M\xC3\xBCller, J\xC3\xBCrgen\",\"\xC3\x9C"
               "ber Alles\"\r\n\"U\",\"8\",\"Ortega, In\xC3\xA9s\",\"Dos\"\r\n";
        // The document is a member of the fixture, so it must not delete itself when its last view
        // goes.
        text.m_bAutoDelete = false;
        EXPECT_TRUE(text.OnOpenDocument(source));
        text.SetPathName(source);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Import File"), wxDefaultPosition,
                            wxSize(1000, 400));
        view = new CImportFileView(frame);
        // The view is joined to its document before OnInitialUpdate, which looks at the opened
        // text to choose its first settings.
        text.AddView(view);
        view->OnInitialUpdate();
        view->SelectDatabase(path);
        frame->Show();
    }
    ~DelimitedImportUiTest() override
    {
        // The view is detached first because destroying the frame also destroys the view, while
        // the document lives on until the members are torn down.
        text.RemoveView(view);
        frame->Destroy();
        // Destroy only queues a top-level window for deletion; the idle pass carries it out now,
        // before the next test builds its own frame.
        wxTheApp->ProcessIdle();
    }

    std::filesystem::path source = dir.File("spreadsheet.csv.txt");
    CImportFileDoc text;
    wxFrame* frame = nullptr;
    CImportFileView* view = nullptr;
};

TEST_F(DelimitedImportUiTest, ASpreadsheetFileImportsWithItsNamesAndTheLetterAskedOnce)
{
    view->SelectFileType(CImportFileView::FileType::Delimited);
    EXPECT_TRUE(view->GetDelimitedFormatChoice()->IsShown());
    EXPECT_TRUE(view->GetModifyButton()->IsShown());

    // Modify: the comma format, but only the workform's own fields.
    Drive<CDatabaseSettingsSheet> sheet([](CDatabaseSettingsSheet* s) {
        auto* page = s->FindPage<CDelimitedFormatPage>();
        test::PickItem(page->GetTypeChoice(), wxS("Comma Delimited"));
        test::Tick(page->GetAll45Check(), false);
        // The dialog never appears by itself under the test hook, so it is shown briefly for the
        // picture.
        s->Show();
        test::TakeScreenshot("delimited-import-format");
        s->Hide();
        return s->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    wxTEST_DIALOG(EXPECT_TRUE(view->ModifyDelimitedFormat()), sheet);
    // Comma with the 45-field switch turned off is no longer the preset, so the choice moves to
    // Custom.
    EXPECT_EQ(view->GetDelimitedFormatChoice()->GetStringSelection(), wxS("Custom"));
    test::TakeScreenshot("delimited-import-window");

    int asked = 0;
    // Counts how often the dialog comes up. The file has "u" on its first line and "U" on its
    // second, and one answer must serve both.
    Drive<CChooseWorkformDlg> choose([&](CChooseWorkformDlg* dialog) {
        ++asked;
        test::PickItem(dialog->GetChoice(), Utf8ToWx(kFormName));
        dialog->Show();
        test::TakeScreenshot("delimited-choose-workform");
        dialog->Hide();
        return wxID_OK;
    });
    // wxTEST_DIALOG fails if the expected dialog is not shown, so this line also proves that the
    // letter was asked about.
    wxTEST_DIALOG(EXPECT_TRUE(view->Transfer()), choose);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(ShownTexts(),
              std::vector<std::string>{"Information in spreadsheet.csv.txt has been successfully "
                                       "imported into refs.qdt.\n\nNumber of records imported: 2\n"
                                       "Number of duplicates discarded: 0"});
    ASSERT_EQ(db().GetAllRecords().Count(), 2);
    DBRecord record;
    // The first record in the database comes from the file's first line, with record ID 7.
    db().ReadRecord(record, db().GetAllRecords().NextMember(-1));
    EXPECT_EQ(record.GetWorkform(), kFormId);
    EXPECT_EQ(record.GetRecordIdNumber(), 7);
    EXPECT_EQ(record.GetField(1).GetText(), "M\xFCller, J\xFCrgen");
    // The literal is split so that the b and e of "ber" are not read as hexadecimal digits of the
    // escape.
    EXPECT_EQ(record.GetField(4).GetText(), "\xDC"
                                            "ber Alles");
    EXPECT_EQ(db().GetMarkedRecords().Count(), 2);

    // The choices are remembered for the next window.
    const DelimitedImportSettings stored = ReadDelimitedImportSettings();
    // The settings keep the format under Custom, with the quote mark that came from the Comma type
    // picked in the sheet.
    EXPECT_EQ(stored.type, static_cast<int>(DelimitedFormatType::Custom));
    EXPECT_FALSE(stored.custom.all45Fields);
    EXPECT_EQ(stored.custom.delimiter, '"');
}

// Opens three texts in fresh views against the same remembered choices. Two are recognised and
// must override those choices; the third must fall back on them.
TEST_F(DelimitedImportUiTest, AMedlineFileOpensWithItsOwnFormatWhateverWasChosenLast)
{
    const std::filesystem::path configs = QX_SHIPPED_CONFIG_DIR;
    FileKindFolders& folders = GetFileKindFolders(FileKind::Config);
    // The folder list is shared by the program, so it is copied here and put back at the end.
    const std::vector<std::filesystem::path> before = folders.GetFolders();
    folders.AddFolder(configs);
    // This is the remembered configuration, and one that neither recognised text should end up
    // with.
    WriteProfileString(kImportFileSection, "Configuration", (configs / "MARC.cfg").string());
    // The unrecognised text comes last on purpose: it would fail if opening one of the two before
    // it had replaced the remembered choices. The second text starts with an empty line, which
    // must not hide its first tag.
    const struct {
        const char* text;
        CImportFileView::FileType type;
        const char* configuration;
    } cases[] = {
        {"PMID- 31234567\nOWN - NLM\n", CImportFileView::FileType::Tagged, "Pubmed.cfg"},
        {"\r\nTY  - JOUR\r\nER  - \r\n", CImportFileView::FileType::Tagged, "RIS.cfg"},
        // Nothing recognised: the last choices stay.
        {"MARC line\n", CImportFileView::FileType::Delimited, "MARC.cfg"},
    };
    // The third case shows that this remembered value comes back as Delimited, so Tagged in the
    // first two can only come from the text.
    WriteProfileInt(kImportFileSection, "Type", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        std::ofstream(source, std::ios::binary | std::ios::trunc) << c.text;
        CImportFileDoc opened;
        opened.m_bAutoDelete = false;
        ASSERT_TRUE(opened.OnOpenDocument(source));
        auto* other = new CImportFileView(frame);
        opened.AddView(other);
        other->OnInitialUpdate();
        EXPECT_EQ(other->GetFileType(), c.type);
        EXPECT_EQ(other->GetConfiguration().filename(), c.configuration);
        // Detached before the local document goes out of scope, so neither keeps a pointer to the
        // other.
        opened.RemoveView(other);
        other->Destroy();
    }
    folders.ClearFolders();
    for (const auto& folder : before)
        folders.AddFolder(folder);
}

} // namespace
} // namespace qx
