// The running program's services at work: a long operation shows the progress window, which
// its Stop button ends; File Properties and Rename show their dialogs; the services are the
// program's windows from start-up on.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "foundation/file_properties_ui.h"
#include "foundation/rename_file_dialog_ui.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

using ProgramServicesUi = test::ShellFixture;

CProgressDialog* ProgressWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<CProgressDialog*>(window))
            return dialog;
    return nullptr;
}

// What happens while the records are deleted: the machine is busy elsewhere for a moment at the
// first step, so the progress window comes up; the user looks at it and presses its Stop button.
struct SlowMachineUser {
    void BusyAtFirstStep()
    {
        CProgressDialog* dialog = ProgressWindow();
        if (!dialog)
            return;
        ownerEnabled = wxTheApp->GetTopWindow()->IsEnabled();
        dialog->Bind(wxEVT_SHOW, [this, dialog](wxShowEvent& event) {
            event.Skip();
            if (!event.IsShown() || stopped)
                return;
            shown = true;
            if (auto* line = dialog->FindWindow(CProgressDialog::kTextId))
                what = line->GetLabel().utf8_string();
            test::TakeScreenshot("progress_window");
            test::Press(dialog->FindWindow(wxID_CANCEL));
            stopped = true;
        });
        wxMilliSleep(700);
    }
    std::string what; // the window's line saying what runs
    bool ownerEnabled = true;
    bool shown = false;
    bool stopped = false;
};

TEST_F(ProgramServicesUi, ALongDeleteShowsTheProgressWindowAndStopEndsIt)
{
    constexpr int kRecords = 600;
    DBDocument& doc = StartWith(MakeDatabase("long.qdt", kRecords));
    DBDatabase& db = doc.GetDatabase();
    db.ReplaceMarks(db.GetAllRecords());
    prompt.Answer({IDOK}); // "Are you sure you want to delete 600 marked records?"

    // Runs at the first step's event pass.
    SlowMachineUser user;
    wxTheApp->CallAfter([&user] { user.BusyAtFirstStep(); });
    Choose(ID_DELETE_MARKED_RECORDS);

    EXPECT_TRUE(user.shown) << "the window came up while the records were deleted";
    EXPECT_TRUE(user.stopped);
    EXPECT_EQ(user.what, "Deleting Marked Records...");
    EXPECT_FALSE(user.ownerEnabled) << "the main window waits for the operation";
    EXPECT_TRUE(shell->GetMainFrame()->IsEnabled());
    EXPECT_FALSE(ProgressWindow());
    // Stop ended the loop within a few steps: what was deleted stays deleted, the rest stays.
    const int32_t left = db.GetAllRecords().Count();
    EXPECT_GT(left, kRecords - 10);
    EXPECT_LT(left, kRecords);
    EXPECT_EQ(db.GetMarkedRecords().Count(), left);
}

TEST_F(ProgramServicesUi, PropertiesAndRenameShowTheirDialogs)
{
    const fs::path path = MakeDatabase("notes.qdt", 2);
    DBDocument& doc = StartWith(path);
    EXPECT_TRUE(dynamic_cast<CProgressDialog*>(MakeProgress(0, 1, 5250).get()))
        << "long operations report to the progress window";

    wxTEST_DIALOG(Choose(ID_FILE_PROPERTIES),
                  test::Drive<CFilePropertiesSheet>([](CFilePropertiesSheet* sheet) {
                      test::ShowForScreenshot(sheet, "file_properties");
                      sheet->GetGeneralPage()->SetComment("Reading for the thesis");
                      return wxID_OK;
                  }));
    EXPECT_EQ(doc.GetCommentString(), "Reading for the thesis");
    EXPECT_TRUE(doc.IsModified());

    wxTEST_DIALOG(Choose(ID_FILE_RENAME), test::Drive<CRenameFileDlg>([](CRenameFileDlg* dialog) {
                      test::ShowForScreenshot(dialog, "rename");
                      dialog->SetNewName("thesis.qdt");
                      return wxID_OK;
                  }));
    EXPECT_EQ(doc.GetPathName(), dir.File("thesis.qdt"));
    EXPECT_TRUE(fs::exists(dir.File("thesis.qdt")));
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
} // namespace qx
