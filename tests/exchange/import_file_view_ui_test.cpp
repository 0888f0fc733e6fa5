// The Import File window driven as a user would: a MEDLINE file opened, its format and a
// database chosen, Transfer pressed.
#include "exchange/import_file/import_file_view_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <fstream>
#include <iterator>

#include "exchange/import_file/import_file_doc.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/file_kind_folders.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/text/text_file_charsets.h"
#include "platform/profile.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::kConfigDir;
// Read only as the source of a copy; the tests open and edit a file of the same content in their
// temporary folder.
const std::filesystem::path kMedline = qx::test::DataDir() / "tagged" / "medline.txt";

// A real window over a copy of the MEDLINE file, ready for transfer: format and database are
// already chosen. Messages the window gives are collected in prompt, where the tests read them.
struct ImportFileViewTest : test::DocumentFixture {
    ImportFileViewTest()
    {
        std::filesystem::copy_file(kMedline, source);
        // The document is a member of the fixture, so it must not delete itself when its last view
        // is removed.
        text.m_bAutoDelete = false;
        // EXPECT, since gtest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(text.OnOpenDocument(source));
        text.SetPathName(source);
        frame =
            new wxFrame(nullptr, wxID_ANY, wxS("Import File"), wxDefaultPosition, wxSize(900, 500));
        // The frame is the parent and destroys the view with itself, so the fixture never deletes
        // it.
        view = new CImportFileView(frame);
        // The view is joined to its document before its first update, which has the document's
        // text to show.
        text.AddView(view);
        view->OnInitialUpdate();
        view->SelectConfiguration(kConfigDir / "Pubmed.cfg");
        view->SelectDatabase(path);
        frame->Show();
    }
    ~ImportFileViewTest() override
    {
        // Taken off first, so that the document does not keep a pointer to a view that the frame
        // is about to destroy.
        text.RemoveView(view);
        frame->Destroy();
        // wxWidgets puts off deleting a top-level window until idle time. Running the idle step
        // here deletes it now, while the document and the other members still exist.
        wxTheApp->ProcessIdle();
    }
    wxButton* TransferButton() const { return view->GetTransferButton(); }
    // Sends the button's own click event, so the window's handler runs as for a real click. The
    // event is delivered even if the button is disabled; tests that care check IsEnabled
    // themselves.
    void PressTransfer()
    {
        wxCommandEvent click(wxEVT_BUTTON, TransferButton()->GetId());
        click.SetEventObject(TransferButton());
        TransferButton()->ProcessWindowEvent(click);
    }

    // Set before the constructor body runs, which copies the sample to this path.
    std::filesystem::path source = dir.File("pubmed-export.txt");
    CImportFileDoc text;
    wxFrame* frame = nullptr;
    CImportFileView* view = nullptr;
};

TEST_F(ImportFileViewTest, TransferImportsTheShownFileAndSaysHowMany)
{
    EXPECT_EQ(view->GetEditorControl()->GetText().rfind("PMID- 31234567", 0), 0u);
    // No event loop runs in the test, so the handlers that enable and disable controls are called
    // by hand.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(TransferButton()->IsEnabled());
    PressTransfer();
    // Fatal, as the next check reads the first message.
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "Information in pubmed-export.txt has been successfully imported into refs.qdt.\n\n"
              "Number of records imported: 3\nNumber of duplicates discarded: 0");
    EXPECT_EQ(db().GetAllRecords().Count(), 3);
    // Importing must not count as editing the text.
    EXPECT_FALSE(text.IsModified());
}

TEST_F(ImportFileViewTest, EditedTextIsImportedAndAnEmptyTextCannotBe)
{
    // The user keeps only the last record and changes its title.
    CKxEditCtrl* editor = view->GetEditorControl();
    editor->SelectAll();
    // The editor takes UTF-8, whatever code page the text is later stored in.
    editor->Gateway().ReplaceSelection("PMID- 9\nTI  - Typed by the user \xC3\xA9t\xC3\xA9\n");
    EXPECT_TRUE(text.IsModified());
    PressTransfer();
    // One record and not the three of the file shows that the text in the window was imported, not
    // the copy on disk.
    ASSERT_EQ(db().GetAllRecords().Count(), 1);
    DBRecord record;
    // NextMember(-1) gives the first record number of the set, here the only one.
    db().ReadRecord(record, db().GetAllRecords().NextMember(-1));
    // GetText gives the stored bytes, where é is the single byte E9, unlike the two UTF-8 bytes
    // typed above.
    EXPECT_EQ(record.GetField(4).GetText(), "Typed by the user \xE9t\xE9");
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("pubmed-export.txt"), std::string::npos);

    editor->SelectAll();
    editor->Gateway().DeleteKey(true);
    // The button follows the text only when the update handlers run, so they are run again after
    // the deletion.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(TransferButton()->IsEnabled());
}

TEST_F(ImportFileViewTest, SaveWritesTheEditedTextInTheFilesOwnLineBreaksAndCodePage)
{
    const std::filesystem::path edited = dir.File("edited.ris");
    // The é is the single byte E9 and the lines end in CR LF; both must survive the save.
    std::ofstream(edited, std::ios::binary) << "TY  - JOUR\r\nTI  - Caf\xe9\r\nER  - \r\n";
    ASSERT_TRUE(text.OnOpenDocument(edited));
    text.SetPathName(edited);
    // The document was loaded anew behind the view, so the view is told to show it; the next check
    // confirms that it does, with plain LF breaks and UTF-8.
    view->OnUpdate(nullptr, 0, nullptr);
    CKxEditCtrl* editor = view->GetEditorControl();
    ASSERT_EQ(editor->GetText(), "TY  - JOUR\nTI  - Caf\xC3\xA9\nER  - \n");
    // Positions count UTF-8 bytes. The first line takes 10 and its break, so the second starts at
    // 11; "TI  - Café" is 11 bytes, as é takes two, and with its break ends at 23.
    editor->SetSelection(11, 23);
    editor->Gateway().ReplaceSelection("TI  - Na\xC3\xAFve\n");
    ASSERT_TRUE(text.IsModified());

    ASSERT_TRUE(text.DoFileSave());
    std::ifstream in(edited, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    // The ï typed as two bytes is saved as the single byte EF, and LF is written back as CR LF.
    EXPECT_EQ(saved, "TY  - JOUR\r\nTI  - Na\xefve\r\nER  - \r\n");
    EXPECT_FALSE(text.IsModified());
}

// Czech, Greek and Chinese typed into a Windows-1252 file: saved as UTF-8 with its mark (never a
// '?'), read back as UTF-8 by the window, and imported as typed.
TEST_F(ImportFileViewTest, AWindows1252FileGivenCharactersItLacksIsSavedAsUtf8)
{
    const std::filesystem::path edited = dir.File("edited.ris");
    std::ofstream(edited, std::ios::binary) << "TY  - JOUR\r\nTI  - Caf\xe9\r\nER  - \r\n";
    ASSERT_TRUE(text.OnOpenDocument(edited));
    text.SetPathName(edited);
    view->OnUpdate(nullptr, 0, nullptr);
    // Only the é exists in Windows-1252; č, the Greek and the Chinese letters do not, so the old
    // encoding cannot hold this title.
    const std::string title = "Caf\xC3\xA9 \xC4\x8D \xCE\xB1\xCE\xB2 \xE4\xB8\xAD\xE6\x96\x87";
    CKxEditCtrl* editor = view->GetEditorControl();
    editor->SetSelection(11, 23);
    editor->Gateway().ReplaceSelection("TI  - " + title + "\n");
    ASSERT_TRUE(text.DoFileSave());

    std::ifstream in(edited, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    // The whole file changes encoding, so the é, too, is now two bytes. The line breaks stay CR
    // LF.
    EXPECT_EQ(saved, "\xEF\xBB\xBFTY  - JOUR\r\nTI  - " + title + "\r\nER  - \r\n");
    // A second document reads the file from scratch, which shows that the saved bytes are enough
    // to recognise it as UTF-8. It is a local variable, so it must not delete itself either.
    CImportFileDoc reopened;
    reopened.m_bAutoDelete = false;
    ASSERT_TRUE(reopened.OnOpenDocument(edited));
    EXPECT_TRUE(reopened.IsUtf8());
    EXPECT_EQ(reopened.GetBytes(), saved);

    // The fixture chose the MEDLINE format, which does not fit this RIS text.
    view->SelectConfiguration(kConfigDir / "RIS.cfg");
    PressTransfer();
    ASSERT_EQ(db().GetAllRecords().Count(), 1);
    DBRecord record;
    db().ReadRecord(record, db().GetAllRecords().NextMember(-1));
    EXPECT_EQ(StyledToUtf8(record.GetField(4)), title);
}

TEST_F(ImportFileViewTest, AMissingFormatKeepsTheWindowAndTransfersNothing)
{
    // The file is never created, so the window holds the path of a format that does not exist.
    view->SelectConfiguration(dir.File("deleted.cfg"));
    EXPECT_FALSE(view->Transfer());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("deleted.cfg"), std::string::npos);
    EXPECT_EQ(db().GetAllRecords().Count(), 0);
}

// A window of its own over any file, the settings as the last transfer left them.
struct ImportFileOpenTest : test::DocumentFixture {
    ImportFileOpenTest()
    {
        // The window picks a format by itself in these tests, so the shipped folder must be the
        // only one registered.
        GetFileKindFolders(FileKind::Config).ClearFolders();
        GetFileKindFolders(FileKind::Config).AddFolder(kConfigDir);
    }
    ~ImportFileOpenTest() override
    {
        // The window goes before the folder list it may use is emptied.
        Close();
        GetFileKindFolders(FileKind::Config).ClearFolders();
    }
    // Replaces the window by one over the given file and returns its view. Pointers to the former
    // view and its controls are no longer valid afterwards, so tests ask for them again.
    CImportFileView* Open(const std::filesystem::path& file)
    {
        // Detaches the old view while its document still exists; the assignment below then
        // destroys that document.
        Close();
        doc = std::make_unique<CImportFileDoc>();
        // The unique_ptr owns the document, so deleting itself as well would free it twice.
        doc->m_bAutoDelete = false;
        EXPECT_TRUE(doc->OnOpenDocument(file));
        doc->SetPathName(file);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Import File"), wxDefaultPosition,
                            wxSize(1260, 500));
        view = new CImportFileView(frame);
        doc->AddView(view);
        view->OnInitialUpdate();
        view->SelectDatabase(path);
        frame->Show();
        return view;
    }
    // Does nothing when no window is open, so the first Open and the destructor can call it
    // freely. The document stays until the next Open or the end of the fixture.
    void Close()
    {
        if (!frame)
            return;
        doc->RemoveView(view);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        frame = nullptr;
    }
    // As the user picks the item of the set in the Character Set list (0: the recognised one).
    void ChooseCharset(const std::string& set)
    {
        wxChoice* choice = view->GetCharsetChoice();
        // Stays 0 when no set has the name given; passing an empty name thus goes back to the
        // recognised set.
        int item = 0;
        const auto sets = TextFileCharsets();
        for (std::size_t i = 0; i < sets.size(); ++i)
            if (sets[i].name == set)
                item = static_cast<int>(i) + 1;
        // wxWidgets sends no event for a selection made in code, so the choice event is built and
        // sent below; without it the view would not learn of the change.
        choice->SetSelection(item);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetEventObject(choice);
        pick.SetInt(item);
        choice->ProcessWindowEvent(pick);
    }
    // Gives the author of the first record of the latest import, for files of two records. Numbers
    // follow each other, so with the second record at the highest number the first is one below
    // it.
    std::string FirstAuthorStored()
    {
        const RecordSet& all = db().GetAllRecords();
        int32_t last = -1;
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
            last = n;
        DBRecord record;
        db().ReadRecord(record, last - 1);
        return StyledToUtf8(record.GetField(7));
    }

    std::unique_ptr<CImportFileDoc> doc;
    wxFrame* frame = nullptr;
    CImportFileView* view = nullptr;
};

// A Latin-2 file shows its Czech and Polish names in the set recognised, which the bar names;
// another set chosen there shows and imports the text in it, and the report says which.
TEST_F(ImportFileOpenTest, TheCharacterSetIsRecognisedAndMayBeChosenBeforeTransfer)
{
    const std::filesystem::path file = dir.File("katalog.ris");
    std::filesystem::copy_file(qx::test::DataDir() / "import-charsets" / "ris-latin2.ris", file);
    Open(file);
    wxChoice* choice = view->GetCharsetChoice();
    EXPECT_TRUE(choice->IsEnabled());
    EXPECT_EQ(WxToUtf8(choice->GetString(0)), "Recognised: Central European (ISO-8859-2)");
    EXPECT_EQ(choice->GetSelection(), 0);
    const std::string shown = view->GetEditorControl()->GetText();
    EXPECT_NE(shown.find("AU  - Żółkiewski, Paweł"), std::string::npos) << shown;
    test::TakeScreenshot("import_window_character_set");

    ChooseCharset("windows-1252");
    EXPECT_NE(view->GetEditorControl()->GetText().find("AU  - ¯ó³kiewski, Pawe³"),
              std::string::npos);
    // Reading the same bytes in another set changes what is shown, not the file, so there is
    // nothing to save.
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(view->Transfer());
    // The stored text must match what the window showed: the ISO-8859-2 bytes read as
    // Windows-1252, with ¶ where ś was meant.
    EXPECT_EQ(FirstAuthorStored(), "¯ó³kiewski, Pawe³\rWi¶niewska, Ma³gorzata");
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(
        prompt.Shown()[0].text.find("Character set: Western European (Windows-1252), as chosen"),
        std::string::npos)
        << prompt.Shown()[0].text;

    // Back to the recognised set, which must bring the right letters back, since the text is
    // decoded from the file's bytes again.
    ChooseCharset("");
    EXPECT_NE(view->GetEditorControl()->GetText().find("AU  - Żółkiewski, Paweł"),
              std::string::npos);
    ASSERT_TRUE(view->Transfer());
    EXPECT_EQ(FirstAuthorStored(), "Żółkiewski, Paweł\rWiśniewska, Małgorzata");
    // Messages pile up over the test, so the second transfer's is at index 1.
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_NE(prompt.Shown()[1].text.find("Character set: Central European (ISO-8859-2), "
                                          "recognised from the text (a guess)"),
              std::string::npos)
        << prompt.Shown()[1].text;

    // Text that says its set itself leaves nothing to choose.
    std::ofstream(dir.File("marked.ris"), std::ios::binary)
        << "\xEF\xBB\xBFTY  - BOOK\nAU  - Dvo\xC5\x99\xC3\xA1k\nER  - \n";
    Open(dir.File("marked.ris"));
    // The list is fetched from the new window; the pointer taken earlier belonged to the one just
    // closed.
    EXPECT_FALSE(view->GetCharsetChoice()->IsEnabled());
    EXPECT_EQ(WxToUtf8(view->GetCharsetChoice()->GetString(0)),
              "Recognised: UTF-8 (byte-order mark)");
}

// Delimited text opens as Delimited in the format its lines show, whatever the last transfer was.
TEST_F(ImportFileOpenTest, TheFileTypeComesFromTheText)
{
    // Leaves settings that contradict the files below: a tagged format that is not RIS for the
    // last row, and a delimited format other than the one the tab row expects.
    WriteProfileInt(kImportFileSection, "Type", 1);
    WriteProfileString(kImportFileSection, "Configuration", (kConfigDir / "EndNote.cfg").string());
    WriteProfileInt(kImportFileSection, "Delimited Format Type", 0);
    // A format of 0 or more is the item expected in the delimited list. The tagged row has -1 and
    // is checked by its configuration file instead.
    const struct {
        const char* name;
        const char* text;
        CImportFileView::FileType type;
        int format;
    } cases[] = {
        {"comma.txt",
         "\"A\",\"1\",\"Smith, J.\",\"2001\",\"Title\"\r\n\"A\",\"2\",\"Roe\",\"\",\"T\"\r\n",
         CImportFileView::FileType::Delimited, 0},
        {"tab.txt", "A\t1\tSmith, J.\t2001\tTitle\r\nA\t2\tRoe\t\tT\r\n",
         CImportFileView::FileType::Delimited, 1},
        {"refs.ris", "TY  - JOUR\nTI  - A title\nER  - \n", CImportFileView::FileType::Tagged, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.File(c.name), std::ios::binary) << c.text;
        Open(dir.File(c.name));
        EXPECT_EQ(view->GetFileType(), c.type);
        if (c.format >= 0) {
            EXPECT_EQ(view->GetDelimitedFormatChoice()->GetSelection(), c.format);
            EXPECT_TRUE(view->GetDelimitedFormatChoice()->IsShown());
        } else {
            EXPECT_EQ(view->GetConfiguration().filename(), "RIS.cfg");
        }
    }
    // A tab file of records of the 45 fields, transferred as it opened, gives its records.
    std::string line = "A\t";
    // The line starts as "A", an empty second column and then "field 1", so the 45 fields follow
    // two leading columns, as the data does in the shorter rows above.
    for (int n = 1; n <= 45; ++n)
        line += "\tfield " + std::to_string(n);
    std::ofstream(dir.File("tab45.txt"), std::ios::binary) << line << "\r\n" << line << "\r\n";
    Open(dir.File("tab45.txt"));
    test::TakeScreenshot("import_window_delimited_recognised");
    // Nothing is chosen by hand except the database, so the transfer depends on the type and
    // format recognised on opening.
    ASSERT_TRUE(view->Transfer());
    EXPECT_EQ(db().GetAllRecords().Count(), 2);
}

} // namespace
} // namespace qx
