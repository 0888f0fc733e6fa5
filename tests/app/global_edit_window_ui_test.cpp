// Global Find/Replace run from a database window as the user runs it: records marked in the
// list, the command through the window's routing, the dialog filled in, the question answered.
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "database/db_database.h"
#include "database/global_edit/global_edit_commands.h"
#include "database/global_edit/global_edit_dialogs_ui.h"
#include "tests/app/database_window_fixture.h"

namespace qx {
namespace {

// Drives Global Find/Replace from the window's command routing down to the stored records. The
// fixture installs the real global edit dialogs, the test marks two of three records it looks up,
// and this modal expectation plays the user: it fills the dialog and answers OK. The result is
// judged from the recorded prompts and from titles read back from the database. The expectation
// has to surround the command, because it answers the modal call made while the command runs.
class FindReplaceDialog : public wxExpectModalBase<CGlobalFindReplaceDlg> {
protected:
    int OnInvoked(CGlobalFindReplaceDlg* dialog) const override
    {
        // The modal hook answers before ShowModal initialises the dialog, so this is done by hand,
        // and before any value is set.
        dialog->InitDialog();
        dialog->GetPicker().SetFields(FieldSet(4));
        dialog->GetFindEdit()->SetValue(wxS("Title 0"));
        dialog->GetReplaceEdit()->SetValue(wxS("Chapter "));
        // No OK button is pressed here, so nothing else would move the typed text into the
        // dialog's data.
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }
};

struct GlobalEditWindowTest : test::DatabaseWindowFixture {
    GlobalEditWindowTest() : DatabaseWindowFixture(5)
    {
        GlobalEditDialogsSlot().Install(MakeGlobalEditDialogs());
    }
    ~GlobalEditWindowTest() override { GlobalEditDialogsSlot().Install(GlobalEditDialogs{}); }
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        return frame->OnCmdMsg(id, &ui) && ui.m_bEnabled;
    }
    std::string Title(int32_t number)
    {
        DBRecord record;
        doc->GetDatabase().ReadRecord(record, number);
        return record.GetField(4).GetText();
    }
};

TEST_F(GlobalEditWindowTest, FindReplaceOverTheMarkedRecords)
{
    ASSERT_TRUE(frame);
    for (unsigned id :
         {ID_GLOBAL_EDIT, ID_GLOBAL_FIND_REPLACE, ID_GLOBAL_MOVE_FIELD, ID_GLOBAL_CHANGE_WORKFORM})
        EXPECT_FALSE(Enabled(id)) << id; // nothing marked
    DBDatabase& db = doc->GetDatabase();
    const int32_t first = db.GetAllRecords().NextMember(-1);
    const int32_t second = db.GetAllRecords().NextMember(first);
    const int32_t third = db.GetAllRecords().NextMember(second);
    db.MarkRecord(first);
    db.MarkRecord(third);
    doc->BroadcastUpdate(kHintMarkedSetChanged);
    EXPECT_TRUE(Enabled(ID_GLOBAL_FIND_REPLACE));

    FindReplaceDialog dialog;
    wxTEST_DIALOG(EXPECT_TRUE(Run(ID_GLOBAL_FIND_REPLACE)), dialog);
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[1].text, "2 records changed.");
    // "Title 0" is cut from "Title 01" and "Chapter " put in its place, which leaves "Chapter 1".
    // The second record matches too and keeps its title because it is not marked.
    EXPECT_EQ(Title(first), "Chapter 1");
    EXPECT_EQ(Title(second), "Title 02");
    EXPECT_EQ(Title(third), "Chapter 3");
}

} // namespace
} // namespace qx
