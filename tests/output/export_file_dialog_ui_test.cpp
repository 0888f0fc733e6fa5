/*
 * Checks how an export format is chosen, remembered and turned into a file writer. A modal hook
 * stands in for the user when ChooseExportWriter shows its dialog, while AcceptExportChoice is
 * called directly with a typed path and a choice number. The tests share the stored format
 * setting, so each one first takes its own configuration folder and forgets the cached profile
 * items. A cancelled or refused choice must give no writer and leave the setting as it was; an
 * accepted one stores it.
 */
#include "output/export_file_dialog_ui.h"

#include <fstream>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <gtest/gtest.h>

#include "output/export_format.h"
#include "output/html_output_writer.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Checks how the export dialog opens and answers it.
class AnswerExportDialog : public wxExpectModalBase<ExportFileDialog> {
public:
    AnswerExportDialog(int expectedChoice, int answer, std::filesystem::path folder)
        : m_expectedChoice(expectedChoice), m_answer(answer), m_folder(std::move(folder))
    {
    }

protected:
    // wxWidgets calls this in place of showing the dialog, and the value returned becomes the
    // result of ShowModal, so wxID_CANCEL acts like the user pressing Cancel.
    int OnInvoked(ExportFileDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetChoice(), m_expectedChoice);
        EXPECT_EQ(dialog->GetMessage(), wxS("Save As")); // the title of a file dialog
        EXPECT_EQ(dialog->GetDirectory(), wxString::FromUTF8(m_folder.string()));
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
        EXPECT_TRUE(dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
        EXPECT_TRUE(dialog->GetFilename().empty());
        // The position of a filter here is the choice number: 0 to 2 are the RTF forms, 3 is HTML
        // and 4 is text. Reordering them would change what a stored setting means.
        EXPECT_EQ(
            dialog->GetWildcard(),
            wxS("Microsoft Word (Rich Text Format)|*.rtf|WordPerfect (Rich Text Format)|*.rtf|"
                "WordPerfect 6.x (Rich Text Format)|*.rtf|HTML|*.htm|Text Only|*.txt"));
        return m_answer;
    }

private:
    int m_expectedChoice;
    int m_answer;
    std::filesystem::path m_folder;
};

TEST(ExportFileDialogTest, OpensOnTheRememberedChoiceInTheUsersFolderAndCancelKeepsIt)
{
    test::ScopedConfigDir config;
    test::ScopedHome home;
    ProfileItem::ForgetAll();
    // The home folder while there is no Documents folder, then the Documents folder.
    for (int remembered : {0, 3}) {
        // The setting must be written before the dialog is made, since the dialog is expected to
        // open on it.
        WriteExportFormatSetting(remembered);
        std::unique_ptr<FileOutputWriter> writer;
        wxTEST_DIALOG(writer = ChooseExportWriter(),
                      AnswerExportDialog(remembered, wxID_CANCEL, home.Path()));
        EXPECT_EQ(writer, nullptr);
        EXPECT_EQ(ReadExportFormatSetting(), remembered);
        std::filesystem::create_directory(home.Path() / "Documents");
        wxTEST_DIALOG(writer = ChooseExportWriter(),
                      AnswerExportDialog(remembered, wxID_CANCEL, home.Path() / "Documents"));
        // Removed again so that the next pass also starts without a Documents folder; this works
        // only while the folder is empty.
        std::filesystem::remove(home.Path() / "Documents");
    }
}

TEST(ExportFileDialogTest, AcceptMakesTheWriterAndRemembersTheFormat)
{
    test::ScopedConfigDir config;
    ProfileItem::ForgetAll();
    test::TempDir dir;
    struct Case {
        int choice;
        bool rtf, html, text;
    };
    // Each choice differs from the one before it, and the first from the default 0, so reading the
    // setting back proves that it was written this time.
    for (const Case& c :
         {Case{3, false, true, false}, Case{4, false, false, true}, Case{2, true, false, false}}) {
        const std::filesystem::path typed = dir.File("refs" + std::to_string(c.choice));
        std::unique_ptr<FileOutputWriter> writer = AcceptExportChoice(nullptr, typed, c.choice);
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(dynamic_cast<RtfOutputWriter*>(writer.get()) != nullptr, c.rtf);
        EXPECT_EQ(dynamic_cast<HtmlOutputWriter*>(writer.get()) != nullptr, c.html);
        EXPECT_EQ(dynamic_cast<TextOutputWriter*>(writer.get()) != nullptr, c.text);
        EXPECT_EQ(ReadExportFormatSetting(), c.choice);
        // A whole output run is needed before looking for the file, because finished output is put
        // in place at EndOutput. The typed name has no extension: "refs3" with choice 3 is looked
        // for as "refs3.htm".
        writer->BeginOutput();
        writer->BeginBody();
        writer->EndBody();
        writer->EndOutput();
        EXPECT_TRUE(std::filesystem::exists(WithExportExtension(typed, c.choice)));
    }
}

TEST(ExportFileDialogTest, CompletedNameOfAnExistingFileIsAskedAbout)
{
    test::ScopedConfigDir config;
    ProfileItem::ForgetAll();
    test::TempDir dir;
    std::ofstream(dir.File("refs.txt")) << "keep me";
    std::unique_ptr<FileOutputWriter> writer;
    // The typed name "refs" does not exist, but choice 4 completes it to "refs.txt", which does.
    // The question therefore has to come after the extension is added.
    wxTEST_DIALOG(writer = AcceptExportChoice(nullptr, dir.File("refs"), 4),
                  wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(writer, nullptr);
    EXPECT_EQ(ReadExportFormatSetting(), 0);
    wxTEST_DIALOG(writer = AcceptExportChoice(nullptr, dir.File("refs"), 4),
                  wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_NE(writer, nullptr);
    EXPECT_EQ(ReadExportFormatSetting(), 4);
}

} // namespace
} // namespace qx
