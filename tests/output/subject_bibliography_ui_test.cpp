// Subject bibliographies as a user makes them: the Subject Fields and Subject Terms dialogs,
// the preview with its Terms button, and the save, which asks for the file only after the
// terms are chosen.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/testing.h>

#include "database/db_index_set.h"
#include "foundation/grid/grid_body_ui.h"
#include "foundation/settings_table.h"
#include "output/export_file_dialog_ui.h"
#include "output/subject/subject_fields_dlg_ui.h"
#include "output/subject/subject_print_view_ui.h"
#include "output/subject/subject_setup_page_ui.h"
#include "output/subject/subject_terms_dlg_ui.h"
#include "platform/prompt.h"
#include "styles/db_stored_settings.h"
#include "tests/database/db_database_test_access.h"
#include "tests/output/subject_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Pump;

using test::Drive;

// Looks the button up by its standard id and uses the result unchecked, so the dialog must already
// have an OK button.
bool OkEnabled(wxDialog* dialog)
{
    return dialog->FindWindow(wxID_OK)->IsEnabled();
}

// Chooses the Keywords line (field 45) as a user would, and OK.
Drive<CSubjectFieldsDlg> ChooseKeywords(int answer = wxID_OK)
{
    // The answer is captured by value because the lambda runs only when the dialog comes up, after
    // this function has returned.
    return Drive<CSubjectFieldsDlg>([answer](CSubjectFieldsDlg* dialog) {
        dialog->TransferDataToWindow(); // as the dialog opens: nothing selected
        EXPECT_FALSE(OkEnabled(dialog));
        // Row 0 is Workforms, so row 45 is field 45, which the options store as bit 46.
        dialog->GetList()->SetSelection(45);
        // SetSelection called from code sends no wxEVT_LISTBOX, so the event is made by hand;
        // without it the dialog would not learn of the selection and OK would stay disabled.
        wxCommandEvent changed(wxEVT_LISTBOX, CSubjectFieldsDlg::kListId);
        dialog->GetList()->GetEventHandler()->ProcessEvent(changed);
        EXPECT_TRUE(OkEnabled(dialog));
        // No OK button is really pressed here, so the transfer that a press would cause has to be
        // called to carry the selection into the caller's options.
        dialog->TransferDataFromWindow();
        return answer;
    });
}

// Toggles `rows` on, or Select All when none are given, then answers.
Drive<CSubjectTermsDlg> ChooseTerms(std::vector<int32_t> rows, int answer = wxID_OK)
{
    return Drive<CSubjectTermsDlg>([rows, answer](CSubjectTermsDlg* dialog) {
        // Start from no selection: when terms are chosen again the dialog may open with some
        // already on, and ToggleRow would turn those off.
        dialog->SelectAllTerms(false);
        if (rows.empty())
            dialog->SelectAllTerms(true);
        for (int32_t row : rows)
            dialog->GetList().ToggleRow(row);
        return answer;
    });
}

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps each "\r\n" as written, so the tests can compare exact line ends. A file
    // that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test the three-record database, a record source over it and stored subject settings
// based on the shipped APA style. The source holds plain pointers to the fixture's document and
// sort index, so it must not be used after the fixture is gone.
struct SubjectUiTest : test::SubjectFixture {
    SubjectUiTest()
    {
        // The records go in first, because the record set copied into the source below has to
        // include all three.
        AddThree();
        source.document = doc.get();
        source.list = &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0);
        source.listRecords = db().GetAllRecords();
        settings::PreviewDisplayedRecords.Set(0);
        const std::filesystem::path apa =
            std::filesystem::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos";
        SubjectBibliographyLayout layout;
        layout.bibliography.outputStylePath = apa.string();
        COutputStyleDoc shipped;
        // This document is a local variable, so it must not delete itself.
        shipped.m_bAutoDelete = false;
        EXPECT_TRUE(shipped.OpenFile(apa, kOpenReadOnly));
        // The reference list settings are filled in by OpenFile, so they can be copied only after
        // it.
        layout.bibliography.referenceList = shipped.Style().referenceListSettings;
        // These two switches give the count and the IDs after a term, as in "Pets   (2)   2, 1" in
        // the save test.
        layout.subject.termCounts = 1;
        layout.subject.recordIds = 1;
        EXPECT_EQ(SetSubjectBibliographySettings(*doc, layout), 0);
    }

    RecordListSource source;
};

// The dialog is driven without a modal loop, so both data transfers are called by hand. Row r of
// the list stands for bit r + 1 of the field set.
TEST_F(SubjectUiTest, FieldsDialogCountsLinesAndEnablesOkOnlyWithOne)
{
    SubjectFieldOptions options;
    CSubjectFieldsDlg dialog(options, nullptr);
    dialog.TransferDataToWindow();
    // One row for Workforms and one for each of the fields 1 to 45.
    ASSERT_EQ(dialog.GetList()->GetCount(), 46u);
    EXPECT_EQ(dialog.GetList()->GetString(0), wxS("Workforms"));
    EXPECT_EQ(dialog.GetList()->GetString(1).substr(0, 5), wxS("(01) "));
    EXPECT_TRUE(dialog.GetEachAuthorBox()->GetValue());
    EXPECT_FALSE(dialog.GetSplitBox()->GetValue());
    EXPECT_EQ(dialog.GetCountText(), wxS("0 Field(s) Selected"));
    EXPECT_FALSE(OkEnabled(&dialog));

    dialog.SelectAllFields(true);
    EXPECT_EQ(dialog.GetCountText(), wxS("46 Field(s) Selected"));
    EXPECT_TRUE(OkEnabled(&dialog));
    dialog.SelectAllFields(false);
    EXPECT_FALSE(OkEnabled(&dialog));

    // The list allows several selections, so the second call adds to the first: rows 0 and 45
    // become bits 1 and 46.
    dialog.GetList()->SetSelection(0);
    dialog.GetList()->SetSelection(45);
    dialog.GetSplitBox()->SetValue(true);
    dialog.TransferDataFromWindow();
    FieldSet expected;
    expected.Set(1);
    expected.Set(46);
    // The dialog writes its result into the options object it was constructed with, and does so in
    // TransferDataFromWindow.
    EXPECT_EQ(options.fields, expected);
    EXPECT_EQ(options.splitOtherFields, 1);
    dialog.Show();
    test::TakeScreenshot("subject_fields");
}

// Bit 46 indexes the keywords, which gives four rows in key order: 0 Birds, 1 Cats, 2 Dogs, 3
// Pets.
TEST_F(SubjectUiTest, TermsDialogTogglesTermsAndCountsThem)
{
    const std::unique_ptr<SubjectIndex> index = Index({46});
    ASSERT_TRUE(index);
    CSubjectTermsDlg dialog(*index, RecordSet(), nullptr);
    dialog.Show();
    Pump();
    CSubjectTermListBox& list = dialog.GetList();
    EXPECT_EQ(list.GridWindow()->GetRowCount(), 4);
    EXPECT_EQ(dialog.GetCountText(), wxS("0 Term(s) Selected"));
    EXPECT_FALSE(OkEnabled(&dialog));

    // A press on a term toggles it; a second press takes it back.
    GridNotification press;
    press.button = 1;
    list.OnCellClick(1, press);
    EXPECT_TRUE(list.IsRowSelected(1));
    EXPECT_EQ(dialog.GetCountText(), wxS("1 Term(s) Selected"));
    EXPECT_TRUE(OkEnabled(&dialog));
    list.OnCellClick(1, press);
    EXPECT_FALSE(list.IsRowSelected(1));
    EXPECT_FALSE(OkEnabled(&dialog));

    // Space selects the current term (and never deselects); rows outside the list are ignored.
    list.GridWindow()->SetCurrentRow(3);
    GridNotification space;
    // For a key notification, the flags field carries the character typed.
    space.flags = ' ';
    list.OnGridChar(3, space);
    // Sent twice on purpose: if Space toggled, the second one would take row 3 off again.
    list.OnGridChar(3, space);
    EXPECT_TRUE(list.IsRowSelected(3));
    // Valid rows are 0 to 3, so 4 is one past the end and -1 lies before the start; the count must
    // stay at the one row Space selected.
    list.ToggleRow(4);
    list.ToggleRow(-1);
    EXPECT_EQ(list.GetSelectedCount(), 1);

    dialog.SelectAllTerms(true);
    EXPECT_EQ(dialog.GetCountText(), wxS("4 Term(s) Selected"));
    // Takes Birds off again, so the screenshot shows selected and unselected rows together.
    list.ToggleRow(0);
    test::TakeScreenshot("subject_terms");
    dialog.SelectAllTerms(false);
    EXPECT_EQ(dialog.GetCountText(), wxS("0 Term(s) Selected"));
    EXPECT_FALSE(OkEnabled(&dialog));

    // No record has a term: an empty list, where Select All leaves OK disabled.
    const std::unique_ptr<SubjectIndex> empty = Index({30});
    // Bit 30 is field 29, which the fixture's records leave empty. The build still succeeds and
    // returns an index without terms, not null.
    ASSERT_TRUE(empty);
    CSubjectTermsDlg none(*empty, RecordSet(), nullptr);
    none.SelectAllTerms(true);
    EXPECT_EQ(none.GetCountText(), wxS("0 Term(s) Selected"));
    EXPECT_FALSE(OkEnabled(&none));
}

TEST_F(SubjectUiTest, PreviewThenOtherTermsFromTheSameIndex)
{
    CRecordListPreviewView* frame = nullptr;
    {
        // The expected dialogs are listed in the order they must appear: fields first, then terms.
        wxTEST_DIALOG(frame = PreviewSubjectBibliography(nullptr, source), ChooseKeywords(),
                      ChooseTerms({}));
    }
    ASSERT_NE(frame, nullptr);
    Pump();
    auto* view = dynamic_cast<CSubjectPrintView*>(&frame->GetPrintView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSelectedTerms().Count(), 4);
    EXPECT_NE(frame->FindWindow(CRecordListPreviewView::kTermsId), nullptr);
    EXPECT_EQ(view->GetPageSink().GetPageCount(), 1);
    test::TakeScreenshot("subject_preview");

    // Kept to show by identity that choosing other terms reuses the index and does not build a new
    // one.
    SubjectIndex* index = view->GetIndex();
    {
        // Row 3 is Pets, so one term replaces the four chosen at first.
        wxTEST_DIALOG(EXPECT_TRUE(view->ChooseTerms(frame)), ChooseTerms({3}));
    }
    EXPECT_EQ(view->GetIndex(), index);
    EXPECT_EQ(view->GetSelectedTerms().Count(), 1);
    // Cancel keeps the terms.
    {
        wxTEST_DIALOG(EXPECT_FALSE(view->ChooseTerms(frame)), ChooseTerms({0}, wxID_CANCEL));
    }
    EXPECT_EQ(view->GetSelectedTerms().Count(), 1);

    // Other records (the Show list): a new index, terms asked for again, the old file gone.
    const std::filesystem::path old = index->GetFilePath();
    RecordSet first;
    // NextMember(-1) gives the lowest record number in the set, which is the record added first.
    first.Add(db().GetAllRecords().NextMember(-1)); // "Cats at home"
    {
        wxTEST_DIALOG(EXPECT_TRUE(view->SetRecordSet(first)), ChooseTerms({}));
    }
    // The path was copied beforehand because the old index goes away with its file; the index
    // pointer must not be used from here on.
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(view->GetIndex()->GetTermCount(), 2); // Cats, Pets
    EXPECT_EQ(view->GetRecordSet().Count(), 1);
    // Cancelled: the view keeps what it had.
    {
        // All records would give four terms. Cancelling must leave the two-term index of the
        // single record in place.
        wxTEST_DIALOG(EXPECT_FALSE(view->SetRecordSet(db().GetAllRecords())),
                      ChooseTerms({}, wxID_CANCEL));
    }
    EXPECT_EQ(view->GetIndex()->GetTermCount(), 2);

    // Copied before the frame closes, since the view and its index can't be asked afterwards.
    const std::filesystem::path file = view->GetIndex()->GetFilePath();
    EXPECT_TRUE(std::filesystem::exists(file));
    frame->Close(true); // the preview frame destroys itself, its views and the index
    // A closed frame is deleted later, from the event loop, so the events must run before the file
    // can be gone.
    Pump();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SubjectUiTest, SaveAsksForTheFileOnlyAfterTheTerms)
{
    ScriptedPrompt prompt;
    test::TempDir dir;
    const std::filesystem::path target = dir.File("subjects.txt");
    // The temporary stream closes at the end of this statement, so "keep" is on disk before the
    // first save.
    std::ofstream(target, std::ios::binary) << "keep";
    int asked = 0;
    const auto choose = [&](wxWindow* parent) {
        ++asked;
        return AcceptExportChoice(parent, target, 4);
    };
    {
        // Cancelling the terms ends the save with false before the callback is reached, so the
        // existing target keeps its text.
        wxTEST_DIALOG(EXPECT_FALSE(SaveSubjectBibliography(nullptr, source, choose)),
                      ChooseKeywords(), ChooseTerms({}, wxID_CANCEL));
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ReadFile(target), "keep");

    {
        // Pets is in records 1 and 2, hence the count of 2. Brown (record 2) is listed before
        // Smith (record 1), so the IDs read "2, 1". Record 3 has only Birds and is left out.
        wxTEST_DIALOG(EXPECT_TRUE(SaveSubjectBibliography(nullptr, source, choose)),
                      ChooseKeywords(), ChooseTerms({3}));
    }
    EXPECT_EQ(asked, 1);
    // The IDs and the entries in the style's reference-list order (author, date, title).
    EXPECT_EQ(ReadFile(target), "References\r\n\r\n"
                                "Pets   (2)   2, 1\r\n\r\n"
                                "Brown, L. (1995-1997). Dogs.\r\n"
                                "Smith, J., & Jones, K. (1995). Cats at home.\r\n");
}

TEST_F(SubjectUiTest, SubjectPageShowsAndTakesBackTheSettings)
{
    SubjectBibliographyLayout layout;
    layout.subject.withReferenceList = 0;
    // Bit 1 << i belongs to box i: 6 is 2 + 4, so boxes 1 and 2 are on and box 0 is off.
    layout.subject.termStyle = 6 | 8; // italic, underline, and a bit no box shows
    layout.subject.recordIds = 1;
    layout.subject.recordIdsOnNextLine = 1;
    layout.subject.descending = 1;
    wxFrame frame(nullptr, wxID_ANY, wxS("Sheet"));
    CBibliographySetup_Subject page(&frame, layout);
    // The cast is unchecked, so each id must belong to a control of that type on the page.
    const auto box = [&](int id) { return static_cast<wxCheckBox*>(page.FindWindow(id)); };
    const auto radio = [&](int id) { return static_cast<wxRadioButton*>(page.FindWindow(id)); };
    EXPECT_TRUE(radio(CBibliographySetup_Subject::kTermsOnlyId)->GetValue());
    EXPECT_TRUE(radio(CBibliographySetup_Subject::kNextLineId)->GetValue());
    EXPECT_TRUE(radio(CBibliographySetup_Subject::kDescendingId)->GetValue());
    EXPECT_FALSE(box(CBibliographySetup_Subject::kTermStyleIds[0])->GetValue());
    EXPECT_TRUE(box(CBibliographySetup_Subject::kTermStyleIds[1])->GetValue());
    EXPECT_TRUE(box(CBibliographySetup_Subject::kTermStyleIds[2])->GetValue());

    box(CBibliographySetup_Subject::kCountStyleIds[0])->SetValue(true);
    // Turning this button on turns off the terms-only button of the same group.
    radio(CBibliographySetup_Subject::kWithReferencesId)->SetValue(true);
    ASSERT_TRUE(page.SavePage());
    // A fresh layout, so the non-default values checked below can only have come from the page.
    SubjectBibliographyLayout back;
    page.WriteLayout(back);
    EXPECT_EQ(back.subject.withReferenceList, 1);
    EXPECT_EQ(back.subject.termStyle, 6); // rebuilt from the boxes alone
    EXPECT_EQ(back.subject.countStyle, 1);
    EXPECT_EQ(back.subject.recordIdsOnNextLine, 1);
    EXPECT_EQ(back.subject.descending, 1);
    // The default text after, two paragraph marks, comes back as it went in.
    EXPECT_EQ(back.subject.textAfter.GetText(), "\r\r");
}

} // namespace
} // namespace qx
