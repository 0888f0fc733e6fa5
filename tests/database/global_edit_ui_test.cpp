// The global edit dialogs on a real display, driven through their controls as a user would:
// what enables OK, and a Global Find/Replace run from its dialog over the marked records.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "database/fields/workform_list.h"
#include "database/global_edit/global_edit_commands.h"
#include "database/global_edit/global_edit_dialogs_ui.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Drive;

// Selects the field's line as a click adds it to the selection.
void SelectField(wxListBox* list, int field)
{
    // Lines count from 0 and fields from 1. SetSelection sends no event, so the one a click would
    // cause is built below; without it the dialog would not learn of the new selection.
    list->SetSelection(field - 1);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetInt(field - 1);
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
}

bool OkEnabled(wxWindow* dialog)
{
    // The dialog must have a button with the id wxID_OK, since the result of the lookup is used
    // unchecked.
    return dialog->FindWindow(wxID_OK)->IsEnabled();
}

struct GlobalEditUiTest : test::DocumentFixture {
    // The slot outlives a single test, so the destructor puts an empty set of dialogs back and
    // later tests do not find these installed.
    GlobalEditUiTest() { GlobalEditDialogsSlot().Install(MakeGlobalEditDialogs()); }
    ~GlobalEditUiTest() override { GlobalEditDialogsSlot().Install(GlobalEditDialogs{}); }
    std::string Title(int32_t number)
    {
        DBRecord record;
        // Reads the record back from the database, so a test sees what the command stored and not
        // a copy it holds itself.
        db().ReadRecord(record, number);
        return record.GetField(4).GetText();
    }
};

TEST_F(GlobalEditUiTest, FindReplaceFromTheDialogChangesTheMarkedRecords)
{
    const auto n = AddRecords(3);
    // The second record stays unmarked and shows that the command leaves such records alone.
    db().MarkRecord(n[0]);
    db().MarkRecord(n[2]);
    Drive<CGlobalFindReplaceDlg> drive([](CGlobalFindReplaceDlg* dialog) {
        // The hook answers in place of the modal loop, so the dialog is never shown and has to be
        // initialised by hand before its controls hold their values.
        dialog->InitDialog();
        dialog->GetPicker().SelectAll(false);
        EXPECT_EQ(dialog->GetPicker().GetCountText(), wxS("0 Field(s) Selected"));
        EXPECT_FALSE(OkEnabled(dialog));
        SelectField(dialog->GetPicker().GetList(), 4);
        EXPECT_EQ(dialog->GetPicker().GetCountText(), wxS("1 Field(s) Selected"));
        // ChangeValue sets the text without an event, while SetValue sends one. OK is thus worked
        // out again for an empty find text while a field is selected, which leaves the text as the
        // only reason for it to be disabled.
        dialog->GetFindEdit()->ChangeValue(wxS(""));
        dialog->GetFindEdit()->SetValue(wxS("")); // OK follows the find text
        EXPECT_FALSE(OkEnabled(dialog));
        dialog->GetFindEdit()->SetValue(wxS("title"));
        EXPECT_TRUE(OkEnabled(dialog));
        // The tab is typed as its escape. The confirmation shows it in the same form, and the
        // stored titles hold a real tab.
        dialog->GetReplaceEdit()->SetValue(wxS("Heading^t"));
        // No click on OK takes place, so nothing else would copy the controls into the dialog's
        // values before the command reads them.
        dialog->TransferDataFromWindow();
        return wxID_OK;
    });
    wxTEST_DIALOG(doc->OnCmdMsg(ID_GLOBAL_FIND_REPLACE, nullptr), drive);

    // Two messages in this order: the question before the run and the count after it. The count is
    // 2 because only marked records are edited.
    EXPECT_EQ(ShownTexts(),
              (std::vector<std::string>{"OK to replace all occurrences of \"title\" with "
                                        "\"Heading^t\" in each selected field in all marked "
                                        "records?",
                                        "2 records changed."}));
    // The lower-case "title" matches "Title" because case is not matched here. Only the word is
    // replaced, so the blank and the number stay behind the tab.
    EXPECT_EQ(Title(n[0]), "Heading\t 1");
    EXPECT_EQ(Title(n[1]), "Title 2");
    EXPECT_EQ(Title(n[2]), "Heading\t 3");
    // The next run starts from the values confirmed now.
    EXPECT_EQ(TheFindReplaceSettings().options.find, "title");
}

TEST_F(GlobalEditUiTest, OkNeedsValuesThatCanRun)
{
    {
        // Default settings have no field selected, and that alone keeps OK disabled until Select
        // All is pressed.
        CGlobalEditDlg dialog(nullptr, GlobalEditSettings{});
        dialog.InitDialog();
        EXPECT_FALSE(OkEnabled(&dialog));
        wxCommandEvent click(wxEVT_BUTTON, PickList::kSelectAllId);
        dialog.FindWindow(PickList::kSelectAllId)->ProcessWindowEvent(click);
        EXPECT_EQ(dialog.GetPicker().GetCountText(), wxS("45 Field(s) Selected"));
        EXPECT_TRUE(OkEnabled(&dialog));
    }
    {
        CGlobalMoveFieldDlg dialog(nullptr, MoveFieldSettings{});
        dialog.InitDialog();
        EXPECT_FALSE(OkEnabled(&dialog)); // from and to are both field 1
        // Item 3 is field 4, since the items count from 0.
        test::ChooseItem(dialog.GetTo(), 3);
        EXPECT_TRUE(OkEnabled(&dialog));
        dialog.TransferDataFromWindow();
        EXPECT_EQ(dialog.GetValues().from, 1);
        EXPECT_EQ(dialog.GetValues().to, 4);
    }
    {
        // The chosen item's id, whatever the names: a one-letter name is no workform letter.
        WorkformList workforms(1);
        WorkformLabels labels{};
        workforms.Add(std::make_unique<WorkformDefinition>("Zine", 7, labels, ""));
        // Sorting puts "B" first although it was added second. Its id 9 differs from its position
        // in either order, so an answer of 9 can only come from the item's own id.
        workforms.Add(std::make_unique<WorkformDefinition>("B", 9, labels, ""));
        CGlobalChangeWorkformDlg dialog(nullptr, workforms);
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetWorkforms()->GetStringSelection(), wxS("B")); // sorted, first chosen
        EXPECT_TRUE(OkEnabled(&dialog));
        dialog.TransferDataFromWindow();
        EXPECT_EQ(dialog.GetValues().workform, 9);

        WorkformList none(1);
        CGlobalChangeWorkformDlg empty(nullptr, none);
        empty.InitDialog();
        EXPECT_FALSE(OkEnabled(&empty));
    }
}

TEST_F(GlobalEditUiTest, InsertTermButtonsPutTheChosenTermInPlaceOfTheSelection)
{
    std::vector<DBDocument*> asked;
    // Stands in for the term list: it notes which document it was opened for and at once hands
    // back a term, as if the user had chosen one.
    FindReplaceTermsSlot().Install([&](wxWindow&, DBDocument& of, const auto& insert) {
        asked.push_back(&of);
        insert("Smith, J.\tx"); // stored text; a tab shows as its escape
    });
    {
        CGlobalFindReplaceDlg noDatabase(nullptr, FindReplaceSettings{});
        // Without a document there is no database to take terms from, so the button is disabled.
        EXPECT_FALSE(noDatabase.FindWindow(CGlobalFindReplaceDlg::kReplaceTermId)->IsEnabled());
    }
    CGlobalFindReplaceDlg dialog(nullptr, FindReplaceSettings{}, &*doc);
    struct Case {
        wxTextCtrl* edit;
        int buttonId;
    };
    for (const Case& c : {Case{dialog.GetFindEdit(), CGlobalFindReplaceDlg::kFindTermId},
                          Case{dialog.GetReplaceEdit(), CGlobalFindReplaceDlg::kReplaceTermId}}) {
        c.edit->ChangeValue(wxS("by OLD name"));
        // The end is exclusive, so 3 to 6 covers just "OLD". The term takes its place and the text
        // on both sides stays.
        c.edit->SetSelection(3, 6);
        wxWindow* button = dialog.FindWindow(c.buttonId);
        ASSERT_TRUE(button && button->IsEnabled());
        test::Press(button);
        EXPECT_EQ(c.edit->GetValue(), wxS("by Smith, J.^tx name"));
    }
    // Each of the two buttons asks once, and for the document the dialog was given.
    EXPECT_EQ(asked, (std::vector<DBDocument*>{&*doc, &*doc}));
}

// With QX_SHOT_DIR set: each dialog as the user sees it.
TEST_F(GlobalEditUiTest, Screenshots)
{
    // The pictures are for people to look at and nothing is compared, so a normal run skips them.
    if (!std::getenv("QX_SHOT_DIR"))
        GTEST_SKIP() << "QX_SHOT_DIR not set";
    const auto show = [](wxDialog& dialog, const std::string& name) {
        dialog.InitDialog();
        // Show does not block as ShowModal would, so the picture can be taken while the dialog is
        // up.
        dialog.Show();
        test::TakeScreenshot(name);
        dialog.Hide();
    };
    GlobalEditSettings edit;
    edit.fields.Set(1);
    edit.text = "Anonymous\t";
    CGlobalEditDlg editDialog(nullptr, edit);
    show(editDialog, "global-edit");
    CGlobalFindReplaceDlg findDialog(nullptr, FindReplaceSettings{}, &*doc);
    show(findDialog, "global-find-replace");
    CGlobalMoveFieldDlg moveDialog(nullptr, MoveFieldSettings{});
    show(moveDialog, "global-move-field");
    WorkformList workforms(1);
    workforms.Add(
        std::make_unique<WorkformDefinition>("Journal, Article", 0, WorkformLabels{}, ""));
    CGlobalChangeWorkformDlg workformDialog(nullptr, workforms);
    show(workformDialog, "global-change-workform");
}

} // namespace
} // namespace qx
