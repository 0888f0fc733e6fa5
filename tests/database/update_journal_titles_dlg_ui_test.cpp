// The "Update Journal Title Fields" dialog on a real display, answered through the modal hook.
#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include "database/fields/update_journal_titles_dlg_ui.h"
#include "database/fields/workform_list.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Ticks the items whose index is in `ticks` (and unticks the others), then answers.
class AnswerJournalTitles : public wxExpectModalBase<CUpdateJournalTitlesDlg> {
public:
    // The ticks must match the dialog's list in number and order, one for each workform offered.
    AnswerJournalTitles(std::vector<bool> ticks, int answer)
        : m_ticks(std::move(ticks)), m_answer(answer)
    {
    }

protected:
    // The modal hook calls this in place of showing the dialog, and the returned value becomes the
    // result of ShowModal. The check marks are recorded before they are overwritten, so a test can
    // see what the dialog offered at first.
    int OnInvoked(CUpdateJournalTitlesDlg* dialog) const override
    {
        wxCheckListBox* list = dialog->GetList();
        EXPECT_EQ(list->GetCount(), m_ticks.size());
        shown.clear();
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            shown.push_back(list->IsChecked(i));
            list->Check(i, m_ticks[i]);
        }
        names.clear();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            names.push_back(list->GetString(i).utf8_string());
        explanation = dialog->GetExplanation();
        // No OK button is pressed, so its usual transfer has to be called here. For Cancel it is
        // left out, and the changed ticks stay in the list box.
        if (m_answer == wxID_OK)
            dialog->TransferDataFromWindow();
        return m_answer;
    }

public:
    // These are mutable because OnInvoked is const in the wxWidgets base class yet has to hand its
    // findings back to the test.
    mutable std::vector<bool> shown;
    mutable std::vector<std::string> names;
    mutable std::string explanation;

private:
    std::vector<bool> m_ticks;
    int m_answer;
};

std::unique_ptr<WorkformDefinition> Form(int16_t id, const std::string& name)
{
    FieldSet fields;
    fields.Set(1);
    fields.Set(9);
    WorkformLabels labels;
    // Labels count from 0 and fields from 1, so field 1 has label 0 and field 9 has label 8.
    labels[0] = "Author";
    labels[8] = "Title";
    return std::make_unique<WorkformDefinition>(name, id, fields, labels, "");
}

TEST(UpdateJournalTitlesDialogUi, ShowsTheChoicesAndOkStoresTheCheckMarks)
{
    // A configuration directory of its own keeps remembered choices from leaking in from, or out
    // to, other tests.
    test::ScopedConfigDir config;
    WorkformList list(3);
    list.Add(Form(301, "Lab Notebook"));
    list.Add(Form(302, "Thesis"));
    WorkformRemapMap map;
    CollectWorkformRemap(map, list);
    ASSERT_EQ(map.size(), 2u);
    // The choice is stored under the workform's id as text; loading then sets 302 to 1 and leaves
    // 301 at 0.
    WriteProfileInt(kWorkformRemapSection, "302", 1);
    LoadWorkformRemapChoices(map);

    // The ticks are the reverse of the remembered choices, so a Cancel that stored them would show
    // up in the map.
    AnswerJournalTitles cancel({true, false}, wxID_CANCEL);
    bool ok = true;
    wxTEST_DIALOG(ok = RunUpdateJournalTitlesDialog(map, list, nullptr), cancel);
    EXPECT_FALSE(ok);
    EXPECT_EQ(cancel.shown, (std::vector<bool>{false, true})); // the remembered choices
    EXPECT_EQ(cancel.names, (std::vector<std::string>{"Lab Notebook", "Thesis"}));
    EXPECT_EQ(map, (WorkformRemapMap{{301, 0}, {302, 1}})); // Cancel: unchanged
    EXPECT_EQ(cancel.explanation.substr(0, 25), "Earlier versions of Quill");
    EXPECT_NE(cancel.explanation.find("titles.\n\nThe list below"), std::string::npos);
    EXPECT_NE(cancel.explanation.find("workforms.\n\nPlease indicate"), std::string::npos);

    AnswerJournalTitles accept({true, false}, wxID_OK);
    wxTEST_DIALOG(ok = RunUpdateJournalTitlesDialog(map, list, nullptr), accept);
    EXPECT_TRUE(ok);
    EXPECT_EQ(map, (WorkformRemapMap{{301, 1}, {302, 0}}));
    // The map's new values go to the profile here, and the checks below read them back from there
    // by id.
    SaveWorkformRemapChoices(map);
    EXPECT_EQ(IsWorkformRemapChosen(301), 1);
    EXPECT_EQ(IsWorkformRemapChosen(302), 0);
}

TEST(UpdateJournalTitlesDialogUi, CancelAbandonsTheCopyAndOkRemembersTheChoices)
{
    test::ScopedConfigDir config;
    WorkformList list(4);
    list.Add(Form(311, "Field Notes"));
    WorkformRemapMap map;
    bool ok = true;
    // Starting from an empty map, this one call collects the workforms, asks, and on OK remembers
    // the answer.
    wxTEST_DIALOG(ok = ChooseWorkformRemap(map, list, nullptr),
                  AnswerJournalTitles({true}, wxID_CANCEL));
    EXPECT_FALSE(ok);
    EXPECT_EQ(IsWorkformRemapChosen(311), 0); // nothing remembered

    map.clear();
    wxTEST_DIALOG(ok = ChooseWorkformRemap(map, list, nullptr),
                  AnswerJournalTitles({true}, wxID_OK));
    EXPECT_TRUE(ok);
    EXPECT_EQ(map, (WorkformRemapMap{{311, 1}}));
    EXPECT_EQ(IsWorkformRemapChosen(311), 1); // the workform has no file: nothing rewritten

    WorkformList none(5);
    map.clear();
    // No dialog is expected around this call, and it still returns true, so having nothing to
    // choose is not taken for a Cancel.
    EXPECT_TRUE(ChooseWorkformRemap(map, none, nullptr)); // nothing to offer: no dialog
    EXPECT_TRUE(map.empty());
}

} // namespace
} // namespace qx
