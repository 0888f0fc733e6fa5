// The editor's dialogs as the user fills them in: Find, Replace, Editor Options and Page Setup,
// each run from the control's command.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/editor/edit_commands.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_options.h"
#include "foundation/editor/edit_options_dialog_ui.h"
#include "foundation/editor/edit_printout_ui.h"
#include "foundation/editor/find_replace_dialogs_ui.h"
#include "foundation/editor/script_formaters.h"
#include "foundation/text/text_edge_ui.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Each test gets a fresh frame and control, with the find state and both histories emptied. The
// tests open dialogs through the control's commands and a driver fills them in, so the control's
// own handling of the dialog result is exercised too.
struct EditorDialogsTest : ::testing::Test {
    EditorDialogsTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Editor"), wxDefaultPosition, wxSize(600, 400));
        ctrl = new CKxEditCtrl(frame);
        ctrl->SetFormater(&vbscript);
        ctrl->Initialize(false);
        frame->Show();
        // These calls hand out state that outlives the control. Without the reset, an earlier
        // test's find text would leave Repeat enabled and add entries to histories that are
        // compared exactly.
        KxFindState() = CKxFindState{};
        KxFindHistory().clear();
        KxReplaceHistory().clear();
    }
    ~EditorDialogsTest() override
    {
        frame->Destroy();
        // Destroy only queues a top-level window for deletion. The idle pass deletes it now, while
        // the formater the control was given by address still exists.
        wxTheApp->ProcessIdle();
    }
    static void ShowForScreenshot(wxDialog* dialog, const std::string& name)
    {
        test::ShowForScreenshot(dialog, name);
    }

    // Find Next with a find text, as the user types it and presses the button.
    void FindNext(const char* text)
    {
        // The dialog's modal run is intercepted and the lambda's return value is used as its
        // result, so TakeValues stands for the button press.
        wxTEST_DIALOG(ctrl->OnCmdMsg(kx_command::kFind, nullptr),
                      test::Drive<CKxFindDlg>([&](CKxFindDlg* dialog) {
                          dialog->GetFindBox()->SetValue(Utf8ToWx(text));
                          ShowForScreenshot(dialog, "editor-find");
                          return dialog->TakeValues(kFindNextId);
                      }));
    }
    KxRange Selection() const
    {
        return {static_cast<KxPos>(ctrl->GetSelectionStart()),
                static_cast<KxPos>(ctrl->GetSelectionEnd())};
    }

    // Members go only after the destructor body, so this outlives the control that was handed its
    // address.
    CKxVBScriptFormater vbscript;
    wxFrame* frame = nullptr;
    // Owned by the frame as its child window, so the tests do not delete it.
    CKxEditCtrl* ctrl = nullptr;
};

TEST_F(EditorDialogsTest, FindCyclesOnceRoundTheTextAndRepeatStartsAgainSilently)
{
    ctrl->SetText("abab");
    ctrl->SetEmptySelection(0);
    // There is nothing to repeat until a first search has supplied a find text.
    EXPECT_FALSE(ctrl->IsCommandEnabled(kx_command::kRepeat));
    FindNext("ab");
    EXPECT_EQ(Selection(), (KxRange{0, 2}));
    EXPECT_TRUE(ctrl->IsCommandEnabled(kx_command::kRepeat));
    FindNext("ab");
    EXPECT_EQ(Selection(), (KxRange{2, 4}));
    FindNext("ab"); // the cycle that began at 0 is complete
    EXPECT_EQ(Selection(), (KxRange{2, 4}));
    // The completed cycle is forgotten, so this search starts a new one from the selection at
    // 2..4, finds nothing after it and wraps to the match at 0.
    FindNext("ab");
    EXPECT_EQ(Selection(), (KxRange{0, 2}));
    // From the end of the text the only way to a match is round past the end. No dialog is
    // expected here.
    ctrl->SetEmptySelection(4);
    EXPECT_TRUE(ctrl->FindAgain());
    EXPECT_EQ(Selection(), (KxRange{0, 2}));
    // An empty find text cancels and never enters the history.
    FindNext("");
    // Four searches for the same text leave one entry, so the history keeps no duplicates.
    EXPECT_EQ(KxFindHistory(), (std::vector<std::string>{"ab"}));
}

TEST_F(EditorDialogsTest, ReplaceAllInTheWholeFileAndInASelection)
{
    // Each of the three original characters becomes two, giving six. Inserted text must not be
    // searched again, since the replacement contains the find text and the loop would not end.
    ctrl->SetText("aaa");
    wxTEST_DIALOG(ctrl->OnCmdMsg(kx_command::kReplace, nullptr),
                  test::Drive<CKxReplaceDlg>([&](CKxReplaceDlg* dialog) {
                      EXPECT_TRUE(dialog->GetWholeFileButton()->GetValue());
                      EXPECT_FALSE(dialog->GetSelectionButton()->IsEnabled());
                      dialog->GetFindBox()->SetValue(wxS("a"));
                      dialog->GetReplaceBox()->SetValue(wxS("aa"));
                      EXPECT_TRUE(dialog->PressButton(kReplaceAllId));
                      // After a Replace All the Enter key closes the dialog instead of running the
                      // replacement a second time, which would double the text again.
                      EXPECT_EQ(dialog->GetDefaultId(), kCancelId);
                      // The replacement was made while the dialog was open, so cancelling only
                      // closes it and does not take the change back.
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(ctrl->GetText(), "aaaaaa");
    EXPECT_TRUE(ctrl->IsModified());

    ctrl->SetText("one x\ntwo x\nthree x\n");
    ctrl->SetSelection(6, 19); // lines 2 and 3: scope selection
    wxTEST_DIALOG(ctrl->OnCmdMsg(kx_command::kReplace, nullptr),
                  test::Drive<CKxReplaceDlg>([&](CKxReplaceDlg* dialog) {
                      EXPECT_TRUE(dialog->IsScopeSelection());
                      // With the selection as scope, the two stepping buttons are off and Replace
                      // All takes over as the default button.
                      EXPECT_FALSE(dialog->GetButton(kFindNextId)->IsEnabled());
                      EXPECT_FALSE(dialog->GetButton(kReplaceId)->IsEnabled());
                      EXPECT_TRUE(dialog->GetButton(kReplaceAllId)->IsEnabled());
                      EXPECT_EQ(dialog->GetDefaultId(), kReplaceAllId);
                      ShowForScreenshot(dialog, "editor-replace");
                      dialog->GetFindBox()->SetValue(wxS("x"));
                      dialog->GetReplaceBox()->SetValue(wxS(""));
                      dialog->PressButton(kReplaceAllId);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(ctrl->GetText(), "one x\ntwo \nthree \n");
    EXPECT_EQ(Selection(), (KxRange{6, 17})) << "the selection covers the changed text";
    // The newest entry comes first. An empty replacement is recorded, unlike an empty find text,
    // because it is a valid way to delete matches.
    EXPECT_EQ(KxReplaceHistory(), (std::vector<std::string>{"", "aa"}));
}

TEST_F(EditorDialogsTest, ReplaceStepsThroughMatches)
{
    ctrl->SetText("cat cat");
    ctrl->SetEmptySelection(0);
    wxTEST_DIALOG(ctrl->OnCmdMsg(kx_command::kReplace, nullptr),
                  test::Drive<CKxReplaceDlg>([&](CKxReplaceDlg* dialog) {
                      dialog->GetFindBox()->SetValue(wxS("cat"));
                      dialog->GetReplaceBox()->SetValue(wxS("dog"));
                      // Find Next selects the match at 0..3 and makes Replace the default, so
                      // pressing Enter repeatedly steps through the text.
                      EXPECT_TRUE(dialog->PressButton(kFindNextId));
                      EXPECT_EQ(dialog->GetDefaultId(), kReplaceId);
                      // Replace changes the selected match and moves on to the next one. Both
                      // words have three letters, so the second match is still at 4..7, selected
                      // but not yet replaced.
                      EXPECT_TRUE(dialog->PressButton(kReplaceId));
                      EXPECT_EQ(Selection(), (KxRange{4, 7}));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(ctrl->GetText(), "dog cat");
}

TEST_F(EditorDialogsTest, OptionsShowTheClassesAndRecolourAfterOk)
{
    ctrl->SetText("Dim x");
    wxTEST_DIALOG(
        ctrl->OnCmdMsg(kx_command::kOptions, nullptr),
        test::Drive<CKxEditOptionsDlg>([&](CKxEditOptionsDlg* dialog) {
            // Searching backwards from position 0 is a prefix test. The font size after the comma
            // is left open.
            EXPECT_EQ(dialog->GetFontSample()->GetLabel().utf8_string().rfind("Courier New, ", 0),
                      0u);
            // Keywords: blue, not bold.
            dialog->GetClassList()->SetSelection(1);
            // Setting a selection from code sends no event in wxWidgets, so the handler a click
            // would reach is called directly.
            dialog->OnClassSelChange();
            // The box can show only palette entries, so the class colour appears as the nearest
            // one.
            EXPECT_EQ(dialog->GetColourBox()->GetSelection(),
                      NearestPaletteIndex(MakeColour(0, 0, 255)));
            EXPECT_FALSE(dialog->GetBoldBox()->GetValue());
            // Red and bold.
            dialog->GetColourBox()->SetSelection(13);
            dialog->OnColourSelected();
            test::Tick(dialog->GetBoldBox(), true);
            // Keyword case depends on colouring, so its box must follow in both directions.
            // Colouring is ticked again so that the accepted settings still colour the text
            // checked below.
            test::Tick(dialog->GetColouringBox(), false);
            EXPECT_FALSE(dialog->GetKeywordCaseBox()->IsEnabled());
            test::Tick(dialog->GetColouringBox(), true);
            EXPECT_TRUE(dialog->GetKeywordCaseBox()->IsEnabled());
            dialog->GetTabSizeBox()->SetValue(8);
            ShowForScreenshot(dialog, "editor-options");
            // The driver's result replaces the modal loop, so the transfer that OK would trigger
            // has to be called here, before wxID_OK is returned.
            EXPECT_TRUE(dialog->TransferDataFromWindow());
            return wxID_OK;
        }));
    EXPECT_EQ(ctrl->GetSettings().classes[1], (KxColorClass{MakeColour(255, 0, 0), true, false}));
    EXPECT_EQ(ctrl->GetSettings().tabSize, 8);
    // The style number of a character is its colour class, so the keyword at 0 carries style 1 and
    // the style itself must have taken the new colour and weight.
    EXPECT_EQ(ctrl->GetStyleAt(0), 1);
    EXPECT_EQ(ctrl->StyleGetForeground(1), wxColour(255, 0, 0));
    EXPECT_TRUE(ctrl->StyleGetBold(1));
    // The settings were saved: a new control that loads them shows red keywords.
    auto* next = new CKxEditCtrl(frame);
    // True makes the control load the stored settings. The fixture passes false, so its control
    // does not start from what another test saved.
    next->Initialize(true);
    EXPECT_EQ(next->GetSettings().classes[1].colour, MakeColour(255, 0, 0));
}

TEST_F(EditorDialogsTest, PageSetupShowsThousandthsAndRoundsWhatIsTyped)
{
    // Accepting the dialog also changes the shared defaults, so a copy is kept to put back at the
    // end.
    const KxPageMargins before = DefaultPageMargins();
    wxTEST_DIALOG(ctrl->OnCmdMsg(kx_command::kPageSetup, nullptr),
                  test::Drive<CKxPageSetupDialog>([&](CKxPageSetupDialog* dialog) {
                      EXPECT_EQ(dialog->GetMarginBox(0)->GetValue(), wxS("500"));
                      dialog->GetMarginBox(0)->SetValue(wxS("1234"));
                      ShowForScreenshot(dialog, "editor-page-setup");
                      EXPECT_TRUE(dialog->TransferDataFromWindow());
                      return wxID_OK;
                  }));
    // Margins are held in 1440ths of an inch. The typed 1234 is first rounded to 1230 thousandths,
    // and 1230 * 1.44 = 1771.2 gives 1771; without that rounding it would be 1777. The untouched
    // 500 gives 720.
    EXPECT_EQ(ctrl->GetPageMargins().left, 1771);
    EXPECT_EQ(ctrl->GetPageMargins().right, 720);
    auto* next = new CKxEditCtrl(frame);
    EXPECT_EQ(next->GetPageMargins().left, 1771) << "the next control starts from them";

    // A margin that is not a number keeps the dialog open.
    CKxPageSetupDialog dialog(frame, before, wxPAPER_A4);
    dialog.GetMarginBox(2)->SetValue(wxS("half"));
    // The refused transfer raises a message box, which is answered with OK here. The test fails if
    // the box does not appear.
    wxTEST_DIALOG(EXPECT_FALSE(dialog.TransferDataFromWindow()),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(dialog.GetPaper(), wxPAPER_A4);
    // Later tests in the same process would otherwise start from a left margin of 1771.
    DefaultPageMargins() = before;
}

} // namespace
} // namespace qx
