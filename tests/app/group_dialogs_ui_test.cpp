// The group dialogs as a user meets them: OK follows the edit and the list, a taken name keeps
// the name dialog open with its message, and the Groups dialog answers the row chosen.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "app/database_window/group_commands.h"
#include "app/database_window/group_dialogs_ui.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Exercises the new-name, rename and group selection dialogs on a real document. They are shown
// modeless, so a test can type, choose rows and send OK without a modal loop. PressOk shows the
// dialog, sends it the button event and takes its visibility as the verdict: hidden means
// accepted, still shown means refused. Messages for refused names are read from the fixture's
// prompt record. The dialogs are locals of the tests and so are gone before the destructor deletes
// the frame that is their parent.
struct GroupDialogsUi : test::DocumentFixture {
    GroupDialogsUi()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("groups"), wxDefaultPosition, wxSize(500, 400));
        frame->Show();
    }
    ~GroupDialogsUi() override { delete frame; }
    static wxTextCtrl* Edit(wxDialog& dialog)
    {
        return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CGroupNameDlg::kNameId));
    }
    static bool OkEnabled(wxDialog& dialog) { return dialog.FindWindow(wxID_OK)->IsEnabled(); }
    // Presses OK; true when the dialog ended with it (a modeless dialog ends by hiding).
    static bool PressOk(wxDialog& dialog)
    {
        dialog.Show();
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.ProcessWindowEvent(ok);
        return !dialog.IsShown();
    }

    wxFrame* frame = nullptr;
};

TEST_F(GroupDialogsUi, NameDialogRefusesATakenNameAndFollowsTheEdit)
{
    db().CreateGroup("Reading");
    CGroupNameDlg dialog(frame, doc->Groups(), doc->Groups().MakeUniqueGroupName());
    dialog.Show();
    EXPECT_EQ(Edit(dialog)->GetValue(), wxS("New Group"));
    EXPECT_TRUE(OkEnabled(dialog));
    test::TakeScreenshot("group_name_dialog");
    // ChangeValue empties the edit without sending an event; the SetValue that follows is what
    // makes the dialog look at the text again.
    Edit(dialog)->ChangeValue(wxS(""));
    Edit(dialog)->SetValue(wxS("")); // sends the change
    EXPECT_FALSE(OkEnabled(dialog));
    Edit(dialog)->SetValue(wxS("READING"));
    // A taken name does not grey OK. It is refused only when OK is pressed, so that the user gets
    // to read why.
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_FALSE(PressOk(dialog));
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "Cannot create READING: A group with the name you "
                                      "specified already exisits. Specify a different group name.");
    // One character over the limit of 63.
    Edit(dialog)->SetValue(wxString('x', 64));
    EXPECT_FALSE(PressOk(dialog)); // the length rule, whatever the edit let through
    Edit(dialog)->SetValue(wxS("Later"));
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(dialog.GetGroupName(), "Later");
}

TEST_F(GroupDialogsUi, RenameDialogLetsTheGroupKeepItsNameInAnotherCase)
{
    db().CreateGroup("Reading");
    db().CreateGroup("Other");
    CRenameGroupDlg dialog(frame, doc->Groups(), "Reading");
    dialog.Show();
    Edit(dialog)->SetValue(wxS("READING"));
    EXPECT_TRUE(PressOk(dialog));
    // The dialog was accepted and hidden just before; PressOk shows it again, so one dialog serves
    // both cases.
    Edit(dialog)->SetValue(wxS("other"));
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(prompt.Shown().back().text,
              "Cannot rename other: A group with the name you specified already exisits. "
              "Specify a different group name.");
}

TEST_F(GroupDialogsUi, GroupsDialogEnablesOkOnlyWithACurrentRow)
{
    {
        CSelectGroupDlg empty(frame, *doc);
        empty.Show();
        EXPECT_FALSE(OkEnabled(empty));
    }
    const auto n = AddRecords(3);
    RecordSet* group = db().CreateGroup("Beta");
    group->Add(n[0]);
    db().SaveGroup(*group);
    db().CreateGroup("Alpha");
    CSelectGroupDlg dialog(frame, *doc);
    dialog.Show();
    wxTheApp->Yield(true);
    // Rows are ordered by name, not by creation: Alpha, made last, takes row 0 and Beta row 1.
    // Column 1 is the record count, which is 1 for the single record added to Beta.
    dialog.GetList().Grid().SetCurrentRow(1);
    wxTheApp->Yield(true);
    EXPECT_TRUE(OkEnabled(dialog));
    EXPECT_EQ(dialog.GetList().KeyRows().GetRow(1).texts[1].GetText(), "1");
    test::TakeScreenshot("select_group_dialog");
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_EQ(dialog.GetChosenName(), "Beta");
}

} // namespace
} // namespace qx
