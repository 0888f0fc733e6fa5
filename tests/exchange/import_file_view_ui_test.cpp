// The Import File window driven as a user would: a MEDLINE file opened, its format and a
// database chosen, Transfer pressed.
#include "exchange/import_file/import_file_view_ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <fstream>
#include <iterator>

#include "exchange/import_file/import_file_doc.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/text/stored_text.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;
const std::filesystem::path kMedline = qx::test::DataDir() / "tagged" / "medline.txt";

struct ImportFileViewTest : test::DocumentFixture {
    ImportFileViewTest()
    {
        std::filesystem::copy_file(kMedline, source);
        text.m_bAutoDelete = false;
        EXPECT_TRUE(text.OnOpenDocument(source));
        text.SetPathName(source);
        frame =
            new wxFrame(nullptr, wxID_ANY, wxS("Import File"), wxDefaultPosition, wxSize(900, 500));
        view = new CImportFileView(frame);
        text.AddView(view);
        view->OnInitialUpdate();
        view->SelectConfiguration(kConfigDir / "Pubmed.cfg");
        view->SelectDatabase(path);
        frame->Show();
    }
    ~ImportFileViewTest() override
    {
        text.RemoveView(view);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxButton* TransferButton() const { return view->GetTransferButton(); }
    void PressTransfer()
    {
        wxCommandEvent click(wxEVT_BUTTON, TransferButton()->GetId());
        click.SetEventObject(TransferButton());
        TransferButton()->ProcessWindowEvent(click);
    }

    std::filesystem::path source = dir.File("pubmed-export.txt");
    CImportFileDoc text;
    wxFrame* frame = nullptr;
    CImportFileView* view = nullptr;
};

TEST_F(ImportFileViewTest, TransferImportsTheShownFileAndSaysHowMany)
{
    EXPECT_EQ(view->GetEditorControl()->GetText().rfind("PMID- 31234567", 0), 0u);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    ASSERT_TRUE(TransferButton()->IsEnabled());
    PressTransfer();
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "Information in pubmed-export.txt has been successfully imported into refs.qdt.\n\n"
              "Number of records imported: 3\nNumber of duplicates discarded: 0");
    EXPECT_EQ(db().GetAllRecords().Count(), 3);
    EXPECT_FALSE(text.IsModified());
}

TEST_F(ImportFileViewTest, EditedTextIsImportedAndAnEmptyTextCannotBe)
{
    // The user keeps only the last record and changes its title.
    CKxEditCtrl* editor = view->GetEditorControl();
    editor->SelectAll();
    editor->Gateway().ReplaceSelection("PMID- 9\nTI  - Typed by the user \xC3\xA9t\xC3\xA9\n");
    EXPECT_TRUE(text.IsModified());
    PressTransfer();
    ASSERT_EQ(db().GetAllRecords().Count(), 1);
    DBRecord record;
    db().ReadRecord(record, db().GetAllRecords().NextMember(-1));
    EXPECT_EQ(record.GetField(4).GetText(), "Typed by the user \xE9t\xE9");
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("pubmed-export.txt"), std::string::npos);

    editor->SelectAll();
    editor->Gateway().DeleteKey(true);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(TransferButton()->IsEnabled());
}

TEST_F(ImportFileViewTest, SaveWritesTheEditedTextInTheFilesOwnLineBreaksAndCodePage)
{
    const std::filesystem::path edited = dir.File("edited.ris");
    std::ofstream(edited, std::ios::binary) << "TY  - JOUR\r\nTI  - Caf\xe9\r\nER  - \r\n";
    ASSERT_TRUE(text.OnOpenDocument(edited));
    text.SetPathName(edited);
    view->OnUpdate(nullptr, 0, nullptr);
    CKxEditCtrl* editor = view->GetEditorControl();
    ASSERT_EQ(editor->GetText(), "TY  - JOUR\nTI  - Caf\xC3\xA9\nER  - \n");
    editor->SetSelection(11, 23);
    editor->Gateway().ReplaceSelection("TI  - Na\xC3\xAFve\n");
    ASSERT_TRUE(text.IsModified());

    ASSERT_TRUE(text.DoFileSave());
    std::ifstream in(edited, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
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
    const std::string title = "Caf\xC3\xA9 \xC4\x8D \xCE\xB1\xCE\xB2 \xE4\xB8\xAD\xE6\x96\x87";
    CKxEditCtrl* editor = view->GetEditorControl();
    editor->SetSelection(11, 23);
    editor->Gateway().ReplaceSelection("TI  - " + title + "\n");
    ASSERT_TRUE(text.DoFileSave());

    std::ifstream in(edited, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(saved, "\xEF\xBB\xBFTY  - JOUR\r\nTI  - " + title + "\r\nER  - \r\n");
    CImportFileDoc reopened;
    reopened.m_bAutoDelete = false;
    ASSERT_TRUE(reopened.OnOpenDocument(edited));
    EXPECT_TRUE(reopened.IsUtf8());
    EXPECT_EQ(reopened.GetBytes(), saved);

    view->SelectConfiguration(kConfigDir / "RIS.cfg");
    PressTransfer();
    ASSERT_EQ(db().GetAllRecords().Count(), 1);
    DBRecord record;
    db().ReadRecord(record, db().GetAllRecords().NextMember(-1));
    EXPECT_EQ(StyledToUtf8(record.GetField(4)), title);
}

TEST_F(ImportFileViewTest, AMissingFormatKeepsTheWindowAndTransfersNothing)
{
    view->SelectConfiguration(dir.File("deleted.cfg"));
    EXPECT_FALSE(view->Transfer());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("deleted.cfg"), std::string::npos);
    EXPECT_EQ(db().GetAllRecords().Count(), 0);
}

} // namespace
} // namespace qx
