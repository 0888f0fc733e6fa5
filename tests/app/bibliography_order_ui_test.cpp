// The bibliography of a database window in the shipped APA style, from the File menu of the
// running program: Save Bibliography writes the entries as the manual files them (a work
// without an author under its title, "King, M." before "King, M. L."), while the record list
// keeps its own order; Print Preview shows the same pages.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/testing.h>

#include <fstream>
#include <sstream>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/main_frame_ui.h"
#include "app/startup_sequence.h"
#include "database/db_document.h"
#include "database/lists/record_list_box_ui.h"
#include "database/record.h"
#include "foundation/files/paths.h"
#include "foundation/text/stored_text.h"
#include "output/bibliography/record_list_preview_ui.h"
#include "platform/prompt.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "tests/app/menu_drive.h"
#include "tests/app/test_shell.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

using test::Settle;

using test::ChooseMenu;

// The test builds a small database on disk, closes it, and then starts the real shell with that
// file on its command line. From there it works through the menus, with a hook answering the file
// dialog and a scripted prompt recording message boxes. The saved text is compared whole, and the
// list's order is checked before and after. Settle runs between the steps, since windows react to
// events and not at once.
struct Reference {
    const char* author;
    const char* title;
    const char* year;
};

// Record order differs from the manual's order on purpose.
const Reference kReferences[] = {
    {"King, Martin Luther", "Sermons", "1963"},
    {"", "Merriam-Webster's collegiate dictionary", "2005"},
    {"King, Mary", "Essays", "1991"},
    {"Nguy\xe1\xbb\x85n, V\xc4\x83n Th\xc3\xa0nh",
     "L\xe1\xbb\x8b"
     "ch s\xe1\xbb\xad Vi\xe1\xbb\x87t Nam",
     "1925"},
    {"Brown, Carl", "Cells", "2001"},
};

class BibliographyOrderUi : public ::testing::Test {
protected:
    BibliographyOrderUi() { SetProgramFolder(QX_PROGRAM_DATA_DIR); }
    // Also runs after a failed assertion, when the window may still be open. The queued answers
    // are for questions asked while closing. The program folder is cleared last, once the shell
    // that uses it has gone.
    ~BibliographyOrderUi() override
    {
        if (shell && shell->GetMainFrame()) {
            prompt.Answer({IDNO, IDNO, IDNO});
            shell->GetMainFrame()->Close();
            // Closing a top-level window only schedules its destruction, so events must run before
            // the shell is released.
            Settle();
        }
        shell.reset();
        Settle();
        SetProgramFolder({});
    }

    // The database of the references (books), its bibliography in the shipped APA style.
    fs::path MakeDatabase()
    {
        const fs::path path = dir.File("refs.qdt");
        DBDocument doc;
        // The document lives on the stack, so closing it must not delete it.
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
        for (const Reference& reference : kReferences) {
            DBRecord record;
            record.SetWorkform(1);
            // The count is read before the record is added, so the ids run from 1 to 5 in array
            // order.
            record.SetRecordIdText(std::to_string(doc.GetAllRecords().Count() + 1));
            // Fields 1, 9 and 20 take the author, title and year. The array holds UTF-8, which
            // must be turned into stored text first.
            record.SetField(1, Utf8ToStyled(reference.author));
            record.SetField(9, Utf8ToStyled(reference.title));
            record.SetField(20, Utf8ToStyled(reference.year));
            doc.GetDatabase().AddRecord(record, doc.GetDatabase().NextFreeRecordNumber());
        }
        const fs::path stylePath = fs::path(QX_PROGRAM_DATA_DIR) / "Styles" / "APA-7.qos";
        COutputStyleDoc style;
        style.m_bAutoDelete = false;
        EXPECT_TRUE(style.OpenFile(stylePath, kOpenReadOnly));
        BibliographyLayout layout;
        layout.outputStylePath = stylePath.string();
        // The database gets the style's path and a copy of its list settings, so the window uses
        // APA without anyone choosing it.
        layout.referenceList = style.Style().referenceListSettings;
        EXPECT_EQ(SetBibliographySettings(doc, layout), 0);
        doc.GetDatabase().FlushHeader();
        // Closed before the path is returned, because the shell opens the same file itself.
        doc.OnCloseDocument();
        return path;
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    ScriptedPrompt prompt;
    // Declared last, because it is made with the prompt and a path in dir, and both must outlive
    // it.
    std::unique_ptr<test::TestShell> shell;
};

TEST_F(BibliographyOrderUi, SaveAndPreviewFileEntriesAsTheStylesManualWhileTheListKeepsItsOrder)
{
    const fs::path database = MakeDatabase();
    shell = std::make_unique<test::TestShell>(dir.File("q.sock"), prompt);
    shell->SetOpenDialogAtStart(false);
    ASSERT_EQ(RunStartup(*shell, ParseCommandLine({database.string()})), StartupResult::Running);
    Settle();
    CMainFrame* frame = shell->GetMainFrame();
    ASSERT_TRUE(frame);
    auto* window = dynamic_cast<DBDatabaseFrame*>(frame->GetActiveChild());
    ASSERT_TRUE(window);
    auto* all = dynamic_cast<DBRecordSetTab*>(window->GetPage(0));
    ASSERT_TRUE(all);
    CRecordListBox& list = all->GetListView()->GetListBox();
    list.GridWindow()->SetFocus();
    Settle();
    // The list in its author/title/date order puts the work without an author first.
    constexpr int32_t kAnonymous = 1;
    ASSERT_EQ(list.GetOrder(), 1u);
    // Record numbers start at 0, so 1 is the second reference, the dictionary without an author.
    EXPECT_EQ(list.Model().RowOfRecord(kAnonymous), 0);

    // File > Save Bibliography, as text.
    const fs::path saved = dir.File("references.txt");
    // The macro fails the test if no dialog appears. The function runs while the dialog is open,
    // so the filter and path must be set before it returns wxID_OK.
    wxTEST_DIALOG(ChooseMenu(*frame, wxS("File"), wxS("Save Bibliography...")),
                  test::Drive<wxFileDialog>([&](wxFileDialog* dialog) {
                      // Filters are counted from 0, so this is the fifth.
                      dialog->SetFilterIndex(4); // Text Only
                      test::SetFileDialogPath(dialog, wxString::FromUTF8(saved.string()));
                      return wxID_OK;
                  }));
    Settle();
    // Binary mode keeps the carriage returns, which are part of the expected text.
    std::ifstream in(saved, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Comparing full names would put Martin Luther before Mary; the initials M. and M. L. reverse
    // that. The dictionary files under M, between King and the last entry. The literal is split
    // before "ch" because the c would otherwise be read as part of the hex escape.
    EXPECT_EQ(text.str(), "References\r\n\r\n"
                          "Brown, C. (2001). Cells.\r\n"
                          "King, M. (1991). Essays.\r\n"
                          "King, M. L. (1963). Sermons.\r\n"
                          "Merriam-Webster's collegiate dictionary. (2005).\r\n"
                          "Nguy\xe1\xbb\x85n, V. T. (1925). L\xe1\xbb\x8b"
                          "ch s\xe1\xbb\xad Vi\xe1\xbb\x87t Nam.\r\n");
    // The list's order is its own still.
    EXPECT_EQ(list.GetOrder(), 1u);
    EXPECT_EQ(list.Model().RowOfRecord(kAnonymous), 0);

    // File > Print Preview shows the same bibliography.
    ChooseMenu(*frame, wxS("File"), wxS("Print Preview"));
    Settle(30);
    CRecordListPreviewView* preview = nullptr;
    // The preview is a top-level window of its own, not a child of the frame, so it is found by
    // its type. Hidden windows do not count.
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* found = dynamic_cast<CRecordListPreviewView*>(top); found && found->IsShown())
            preview = found;
    ASSERT_TRUE(preview) << "no print preview";
    // All five references, including the one without an author.
    EXPECT_EQ(preview->GetPrintView().GetRecordSet().Count(), 5);
    preview->SetZoomState(3); // 100 %
    Settle();
    test::TakeScreenshot("bibliography_order_preview");
    preview->Close();
    Settle();
    // No message box is expected in the whole run. This comes before the fixture's destructor, so
    // questions asked during its clean-up are not counted.
    for (const ShownPrompt& shown : prompt.Shown())
        ADD_FAILURE() << "a message box: " << shown.text;
}

} // namespace
} // namespace qx
