// Insert Term in a record window, with the program's dialog: F8 in the Authors field offers the
// database's authors, and each term the user inserts goes in at the caret with its "//".
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include "app/insert_term/insert_term_dialog_ui.h"
#include "app/insert_term/record_insert_term_ui.h"
#include "database/db_record_template.h"
#include "database/record.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/record_window_askers.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "tests/app/database_window_fixture.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Inserts the rows given of the dialog's list, in turn, then closes it.
class TermPicker : public wxExpectModalBase<CInsertTermDlg, TermPicker> {
public:
    explicit TermPicker(std::vector<int> rows) : m_rows(std::move(rows)) {}

protected:
    int OnInvoked(CInsertTermDlg* dialog) const override
    {
        EXPECT_EQ(dialog->TermsBox().GetStringSelection(), wxS("Authors"));
        dialog->Show(); // for the screenshot: the hook stands in for ShowModal
        test::TakeScreenshot("record-insert-term-dialog");
        dialog->Hide();
        for (int row : m_rows) {
            dialog->TermGrid().Grid().SetCurrentRow(row);
            dialog->InsertTerm();
        }
        return wxID_CANCEL;
    }

private:
    std::vector<int> m_rows;
};

class RecordInsertTermUi : public test::DatabaseWindowFixture {
protected:
    RecordInsertTermUi() : DatabaseWindowFixture(3)
    {
        InstallRecordEditWindows(*factory);
        RecordWindowsSlot().Install({&RecordEditView::Create, nullptr});
        RecordTermsSlot().Install(RecordInsertTermAsker());
    }
    ~RecordInsertTermUi() override { RecordWindowsSlot().Install(RecordWindowClasses{}); }
};

TEST_F(RecordInsertTermUi, F8InTheAuthorsFieldInsertsTheChosenTermsAtTheCaret)
{
    ASSERT_TRUE(doc);
    DBRecord* record = OpenRecordEditWindow(*doc, 0);
    ASSERT_TRUE(record);
    wxTheApp->Yield(true);
    auto* frame = dynamic_cast<RecordEditFrame*>(record->GetViews().front()->GetParentFrame());
    ASSERT_TRUE(frame);
    RecordEditView& view = *frame->GetRecordView();
    CPaigeEdit* authors = view.GetFieldEditor(1);
    ASSERT_TRUE(authors);
    ASSERT_EQ(authors->GetValue(), wxS("Author03, A."));
    wxCommandEvent focus(wxEVT_PAIGE_FOCUS, authors->GetId());
    focus.SetEventObject(authors);
    authors->ProcessWindowEvent(focus);
    authors->SetSel(0, 0);

    // Rows in key order: Author01, Author02, Author03.
    wxTEST_DIALOG(
        {
            wxKeyEvent f8(wxEVT_CHAR_HOOK);
            f8.m_keyCode = WXK_F8;
            f8.SetEventObject(authors);
            authors->ProcessWindowEvent(f8);
        },
        TermPicker({0, 1}));
    EXPECT_EQ(authors->GetValue(), wxS("Author01, A.//Author02, A.//Author03, A."));
    ASSERT_TRUE(view.UpdateData(true));
    EXPECT_EQ(record->GetField(1).GetText(), "Author01, A.//Author02, A.//Author03, A.");
    record->SetModifiedFlag(false);
}

} // namespace
} // namespace qx
