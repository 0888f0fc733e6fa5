// File > Convert File in the running program: the file picked in the Convert File dialog is
// recognised as an earlier-version file, the user agrees, names the new file in the save dialog
// and the converted file opens in its window; list text asks for the kind of the new list.
// With QX_SHOT_DIR set the dialogs are shown for screenshots.
#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>

#include "app/convert/file_conversions.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "database/fields/workform_doc.h"
#include "editing/lists/list_documents.h"
#include "foundation/files/paths.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "resources/strings_conversion.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

#include <cstdlib>
#include <fstream>

namespace qx {
namespace {

namespace fs = std::filesystem;

using test::Pump;

// Shows a dialog the test answers for a screenshot named `shot` (none without QX_SHOT_DIR).
void ShowForScreenshot(wxDialog* dialog, const char* shot)
{
    if (shot)
        test::ShowForScreenshot(dialog, shot);
}

// Answers a GTK file dialog with `path`, once the dialog has taken it (it does so in the
// background). The title and the name the dialog proposed are kept where asked; with `shot`
// the dialog is shown for a screenshot once it holds the path.
test::Drive<wxFileDialog> ChooseFile(const fs::path& path, wxString* title = nullptr,
                                     wxString* proposed = nullptr, const char* shot = nullptr)
{
    return test::Drive<wxFileDialog>([=](wxFileDialog* dialog) {
        if (title)
            *title = dialog->GetMessage();
        if (proposed)
            *proposed = dialog->GetFilename();
        if (dialog->HasFlag(wxFD_MULTIPLE))
            dialog->SetFilterIndex(static_cast<int>(dialog->GetWildcard().Freq('|') / 2));
        test::SetFileDialogPath(dialog, wxString::FromUTF8(path.string()));
        ShowForScreenshot(dialog, shot);
        return wxID_OK;
    });
}

using ConvertFileUiTest = test::ShellFixture;

TEST_F(ConvertFileUiTest, AnEarlierWorkformIsSavedUnderTheNewNameAndOpened)
{
    const fs::path source = dir.File("ARTICLE.FRM");
    {
        CWorkformDoc doc;
        doc.m_bAutoDelete = false;
        doc.OnNewDocument();
        doc.m_workformId = 4321;
        doc.SetTitleString("Older Article");
        ASSERT_TRUE(doc.SaveWorkform(dir.File("made.qwf"), false));
        doc.OnCloseDocument();
        fs::rename(dir.File("made.qwf"), source);
    }
    const fs::path target = dir.File("Article.qwf");
    CMainFrame& frame = Start();

    prompt.Answer({IDYES});
    wxString saveTitle, proposed;
    wxTEST_DIALOG(RouteCommand(&frame, shell.get(), ID_CONVERT_FILE),
                  ChooseFile(source, nullptr, nullptr, "convert_file_open"),
                  ChooseFile(target, &saveTitle, &proposed, "convert_file_save_as"));
    Pump();

    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].helpContext, IDS_CONVERT_EARLIER_FILE);
    EXPECT_NE(prompt.Shown()[0].text.find(source.string()), std::string::npos);
    EXPECT_EQ(saveTitle, wxS("Save As"));
    EXPECT_EQ(proposed, wxS("ARTICLE.FRM.qwf"));
    auto* workform = dynamic_cast<CWorkformDoc*>(shell->FindOpenDocument(target));
    ASSERT_TRUE(workform);
    EXPECT_EQ(workform->m_workformId, 4321);
    ASSERT_TRUE(frame.GetActiveChild());
    test::TakeScreenshot("convert_file_result");
}

TEST_F(ConvertFileUiTest, ListTextGoesIntoANewListOfTheKindChosen)
{
    const fs::path source = dir.File("TERMS.LST");
    std::ofstream(source) << "alpha\nbeta\ngamma\n";
    const fs::path target = dir.File("terms.qjl");
    CMainFrame& frame = Start();

    prompt.Answer({IDYES, IDNO}); // convert; no DOS characters
    wxTEST_DIALOG(RouteCommand(&frame, shell.get(), ID_CONVERT_FILE), ChooseFile(source),
                  ChooseFile(target),
                  test::Drive<wxSingleChoiceDialog>([&](wxSingleChoiceDialog* dialog) {
                      dialog->SetSelection(1);
                      ShowForScreenshot(dialog, "convert_file_list_kind");
                      return wxID_OK;
                  }));
    Pump();

    auto* list = dynamic_cast<CTermListDoc*>(shell->FindOpenDocument(target));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetListFile().EntryCount(), 3u);
}

} // namespace
} // namespace qx
