// The Search tab as a user meets it: typing an expression and Enter fills the result list and
// its count; fields, operators and terms go in at the caret; expressions are saved, recalled
// from the Expressions menu and organised.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/database_window_ids.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/search_view_ui.h"
#include "app/insert_term/insert_term_dialog_ui.h"
#include "app/search/saved_expression_dialogs_ui.h"
#include "app/search/saved_expression_list.h"
#include "app/search/search_fields_dialog_ui.h"
#include "app/search/search_menus.h"
#include "database/db_document.h"
#include "database/db_index_set.h"
#include "database/index/term_index.h"
#include "database/record.h"
#include "database/search/database_search.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/font_box_commands_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/views/font_boxes.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/app/database_window_fixture.h"
#include "tests/database/db_database_test_access.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Runs the Search tab inside a real database window over twelve known records and checks the
// expression text, the result list, the count pane and the message boxes. The fixture's
// constructor builds the records and brings the tab to the front. The tests then put text in,
// choose commands and read back what changed. Modal dialogs are met by an expectation that acts on
// them and returns a button code, so nothing waits for a user. Steps within a test build on each
// other: results, selection and saved expressions carry over from one to the next.
constexpr int kSearchTab = 2;

// Presses the dialog's OK button: its checks run, as they do for a user.
void ClickOk(wxDialog& dialog)
{
    // The click is a command event, so it travels from the button up to the dialog's own handlers.
    // A failed ASSERT leaves this helper but not its caller, which goes on.
    wxWindow* button = dialog.FindWindow(wxID_OK);
    ASSERT_TRUE(button && button->IsEnabled());
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(button);
    button->ProcessWindowEvent(ok);
}

// Answers a dialog of type T by running `act` on it, then closing it with `code`.
template <class T> class DriveThenClose : public wxExpectModalBase<T, DriveThenClose<T>> {
public:
    DriveThenClose(std::function<void(T&)> act, int code) : m_act(std::move(act)), m_code(code) {}

protected:
    // Called in place of the modal loop, and the returned code becomes the result of ShowModal. It
    // is fixed beforehand, so a ClickOk inside `act` runs the dialog's checks but does not decide
    // what the caller receives.
    int OnInvoked(T* dialog) const override
    {
        m_act(*dialog);
        return m_code;
    }

private:
    std::function<void(T&)> m_act;
    int m_code;
};

// A fatal assertion cannot be used in a constructor, so a failed setup shows as a null `tab`. That
// is why each test begins with ASSERT_TRUE(tab).
class SearchTabUi : public test::DatabaseWindowFixture {
protected:
    // Twelve records: odd IDs by Smith, even ones by Jones, added to an empty database.
    SearchTabUi() : DatabaseWindowFixture(0)
    {
        // Set before the list is asked for below, so the expressions saved here go to the
        // temporary folder.
        settings::ExpressionsFilePath.Set(dir.Path().string());
        SavedExpressionList& list = SearchExpressionList();
        // The list outlives a single test, so entries left by an earlier one are taken out.
        // Removing index 0 each time avoids skipping entries as the rest move up.
        while (list.GetCount() > 0)
            list.Remove(list.GetName(0));
        if (!frame)
            return;
        DBDatabase& db = doc->GetDatabase();
        for (int i = 1; i <= 12; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i));
            // Gives six records to each author: Smith has 1, 3, 5, 7, 9 and 11, Jones the even
            // IDs. The row counts expected below rest on this split.
            record.SetField(1, CStyledString(i % 2 ? "Smith, A." : "Jones, B."));
            record.SetField(4, CStyledString("Title " + std::to_string(i)));
            // The free number is asked for anew on each round, because the record just added has
            // used up the last one.
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        // The records went straight into the database, past the document, so the views have to be
        // told.
        doc->UpdateAllViews(nullptr, kHintRecordsChanged, nullptr);
        frame->SetActivePage(kSearchTab);
        tab = dynamic_cast<DBSearchTab*>(frame->GetPage(kSearchTab));
    }
    // Sends a state query along the command's route through the frame. The CCmdUI makes it a
    // question, so the command itself does not run.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        frame->OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }
    DBSearchView& View() { return *tab->GetSearchView(); }
    DBRecordListView& List() { return *tab->GetListView(); }
    std::string Text() { return View().GetExpressionText(); }
    // Replaces the text and puts the caret at `caret` (-1: the end).
    void Type(const std::string& text, int caret = -1)
    {
        // With the default caret nothing is moved afterwards, so this relies on SetExpressionText
        // leaving the caret at the end.
        View().SetExpressionText(text);
        if (caret >= 0)
            View().GetEdit().SetSel(caret, caret);
    }
    // Hands the key to the edit directly, so it works without keyboard focus. The event is
    // processed before the call returns, and the results can be checked at once.
    void PressEnter()
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(&View().GetEdit());
        View().GetEdit().ProcessWindowEvent(key);
    }
    // Returns the messages since the last call and clears them, so each check sees those of its
    // own step. Call it once per step: a second call finds nothing.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const ShownPrompt& shown : prompt.Shown())
            texts.push_back(shown.text);
        prompt.Clear();
        return texts;
    }

    // A page of the frame, not owned here; null when the window or the page could not be had.
    DBSearchTab* tab = nullptr;
};

// One window goes through a chain of searches, each starting from the rows the last one left: 0,
// then 6, still 6 after a miss, 2 after refining, still 2 after an error, and 0 after New Search.
TEST_F(SearchTabUi, TypedSearchAndEnterFillTheListAndItsCount)
{
    ASSERT_TRUE(tab);
    EXPECT_EQ(frame->GetTabs()->GetPageText(kSearchTab), wxS("Search"));
    EXPECT_TRUE(frame->IsBarShown(ID_SEARCH_BAR));
    EXPECT_EQ(frame->GetHelpId(), kHelpSearch);
    EXPECT_EQ(View().GetLookIn().GetStringSelection(), wxS("All Records"));
    EXPECT_FALSE(Enabled(ID_SEARCH_DATABASE));
    EXPECT_EQ(Pane(2), "0 Records in List");
    // Typed terms show in the record editor's font, not in the stored default's face name of
    // another system.
    CCmdUI face(ID_FONT_NAME);
    ShowFontBoxState(View().GetEdit(), ID_FONT_NAME, face);
    EXPECT_EQ(face.m_strText, settings::EditRecordFontName.Get());

    View().GetEdit().SetFocus();
    wxUIActionSimulator sim;
    sim.Text("auth = smith");
    // Simulated keys arrive through the window system's queue, so the text is not in the edit
    // until events have been handled. The fallback sets the whole text, which also covers keys
    // that arrived in part.
    wxTheApp->Yield(true);
    if (Text() != "auth = smith") // the window manager may keep the focus elsewhere
        Type("auth = smith");
    EXPECT_TRUE(Enabled(ID_SEARCH_DATABASE));
    PressEnter();
    EXPECT_EQ(List().GetRowCount(), 6);
    EXPECT_EQ(View().GetResults().Count(), 6);
    EXPECT_EQ(Pane(2), "6 Records in List");
    // A successful search moves the user from the edit to the list.
    EXPECT_EQ(frame->GetActiveView(), &List());
    EXPECT_TRUE(Shown().empty());
    test::TakeScreenshot("search_tab_results");

    // Nothing found: a message, and the last results stay.
    Type("auth = nobody");
    Run(ID_SEARCH_DATABASE);
    EXPECT_EQ(Shown(), std::vector<std::string>{"No matching records were found."});
    EXPECT_EQ(List().GetRowCount(), 6);

    // "Search Results" refines the last results.
    View().GetLookIn().SetSelection(kLookInResults);
    // The last results are Smith's odd IDs, so 1-4 leaves records 1 and 3. Over all records the
    // same expression would find four.
    Type("rec# = 1-4");
    Run(ID_SEARCH_DATABASE);
    EXPECT_EQ(List().GetRowCount(), 2);

    // An expression error leaves the results; the message is the parser's.
    Type("auth = ");
    Run(ID_SEARCH_DATABASE);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(List().GetRowCount(), 2);

    Run(ID_NEW_SEARCH);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(List().GetRowCount(), 0);
    // An empty edit only beeps.
    PressEnter();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SearchTabUi, DeletedRecordsLeaveTheResults)
{
    ASSERT_TRUE(tab);
    Type("auth = smith");
    Run(ID_SEARCH_DATABASE);
    ASSERT_EQ(List().GetRowCount(), 6);
    RecordSet gone;
    // Asking for the member after -1 gives the first one in the set.
    gone.Add(View().GetResults().NextMember(-1));
    // Deleting through the document lets its views follow without an UpdateAllViews here. The
    // search is not run again, yet 6 results become 5.
    doc->Records().DeleteRecords(gone, 0);
    EXPECT_EQ(View().GetResults().Count(), 5);
    EXPECT_EQ(List().GetRowCount(), 5);
}

// The Search tab in front starts the word tables; a truncated author search before they are
// built answers at once and leaves them to the window's idle time; once built, the table
// answers, and follows the records deleted after it.
TEST_F(SearchTabUi, TruncatedSearchBuildsItsWordTableInIdleTime)
{
    ASSERT_TRUE(tab);
    TermIndex& authors = DBDatabaseTestAccess::Indexes(doc->GetDatabase()).GetAuthorIndex();
    // Already building before any search, since the constructor brought the tab to the front.
    EXPECT_TRUE(authors.WordTableBuilding());
    Type("auth = sm*");
    PressEnter();
    EXPECT_EQ(View().GetResults().Count(), 6);
    // Still building after the search has answered, which shows that the search did not wait for
    // the table.
    EXPECT_TRUE(authors.WordTableBuilding());
    // Each pass gives the program one round of idle work. The limit of 100 makes a build that
    // never ends fail at the assertion below instead of hanging.
    for (int i = 0; i < 100 && authors.WordTableBuilding(); ++i)
        wxTheApp->ProcessIdle();
    ASSERT_TRUE(authors.WordTableReady());
    RecordSet gone;
    gone.Add(View().GetResults().NextMember(-1));
    doc->Records().DeleteRecords(gone, 0);
    // The edit still holds "auth = sm*", so the same search now runs with the table ready. A table
    // that kept the deleted record could give 6 instead of 5.
    Run(ID_SEARCH_DATABASE);
    EXPECT_EQ(View().GetResults().Count(), 5);
    EXPECT_EQ(List().GetRowCount(), 5);
}

TEST_F(SearchTabUi, FieldsOperatorsAndTermsGoInAtTheCaret)
{
    ASSERT_TRUE(tab);
    Type("smith");
    // The operator is set off by a space when text stands before the caret, and goes in bare when
    // the edit is empty.
    Run(ID_OPERATOR_FIRST + 7); // AND
    EXPECT_EQ(Text(), "smith AND");
    Type("");
    Run(ID_OPERATOR_FIRST + 7);
    EXPECT_EQ(Text(), "AND");

    // The caret is at the very start, so the field has to land before the " = smith" already
    // there.
    Type(" = smith", 0);
    wxTEST_DIALOG(Run(ID_INSERT_FIELD), DriveThenClose<CSearchFieldsDlg>(
                                            [](CSearchFieldsDlg& dialog) {
                                                // The list can hold several selected rows, so each
                                                // one is cleared before the next is tried. Row 8 has
                                                // no word to insert; row 20, twelve further on,
                                                // gives "#12".
                                                dialog.GetList()->Select(0, false);
                                                dialog.GetList()->Select(8);
                                                EXPECT_EQ(dialog.GetWord(), "");
                                                dialog.GetList()->Select(8, false);
                                                dialog.GetList()->Select(8 + 12);
                                            },
                                            wxID_OK));
    EXPECT_EQ(Text(), "#12 = smith");

    Type("au = ");
    // Each term is quoted, and the second one gets a comma because it follows another term. The
    // caret has to end up behind the first insertion for this to work.
    View().InsertTerm("Smith");
    View().InsertTerm("Jones");
    EXPECT_EQ(Text(), "au = \"Smith\", \"Jones\"");
    // F8: the terms chosen in the Insert Term dialog go in the same way.
    Type("au = ");
    wxTEST_DIALOG(Run(ID_INSERT_TERM), DriveThenClose<CInsertTermDlg>(
                                           [](CInsertTermDlg& dialog) {
                                               // The first call takes the row that is current when
                                               // the dialog opens, "Jones, B.", and the second
                                               // takes row 1. Terms go into the edit as they are
                                               // inserted, so closing with Cancel does not take
                                               // them back. The quotes keep the comma within a name
                                               // apart from the one between terms.
                                               dialog.InsertTerm();
                                               dialog.TermGrid().Grid().SetCurrentRow(1);
                                               dialog.InsertTerm();
                                           },
                                           wxID_CANCEL));
    EXPECT_EQ(Text(), "au = \"Jones, B.\", \"Smith, A.\"");

    const std::unique_ptr<wxMenu> operators(DBSearchView::BuildOperatorMenu());
    // A command's offset from ID_OPERATOR_FIRST equals its menu position with separators counted:
    // AND is at 7, just after the separator at 6.
    EXPECT_EQ(operators->FindItemByPosition(7)->GetId(), WxIdOfCommand(ID_OPERATOR_FIRST + 7));
    EXPECT_TRUE(operators->FindItemByPosition(6)->IsSeparator());
    test::TakeScreenshot("search_tab_terms");
}

TEST_F(SearchTabUi, OperatorAndExpressionsButtonsHaveDropDownArrows)
{
    ASSERT_TRUE(tab);
    auto* bar = dynamic_cast<wxToolBar*>(frame->FindWindow(WxIdOfCommand(ID_SEARCH_BAR)));
    ASSERT_TRUE(bar);
    std::vector<int> clicked;
    // Answered before the frame would show the menu.
    bar->Bind(wxEVT_TOOL, [&](wxCommandEvent& event) { clicked.push_back(event.GetId()); });
    for (const unsigned id : {ID_SEARCH_INSERT_OPERATOR, ID_SEARCH_EXPRESSIONS}) {
        const wxToolBarToolBase* tool = bar->FindById(WxIdOfCommand(id));
        ASSERT_TRUE(tool) << id;
        EXPECT_EQ(tool->GetKind(), wxITEM_DROPDOWN) << id;
        // A press on the arrow has to come back as the button's own wxEVT_TOOL, so that both parts
        // of the button lead to the same command.
        wxCommandEvent arrow(wxEVT_TOOL_DROPDOWN, WxIdOfCommand(id));
        arrow.SetEventObject(bar);
        bar->ProcessWindowEvent(arrow);
    }
    EXPECT_EQ(clicked, (std::vector<int>{WxIdOfCommand(ID_SEARCH_INSERT_OPERATOR),
                                         WxIdOfCommand(ID_SEARCH_EXPRESSIONS)}));
    EXPECT_EQ(bar->FindById(WxIdOfCommand(ID_INSERT_FIELD))->GetKind(), wxITEM_NORMAL);
    test::TakeScreenshot("search_tab_menu_buttons");
}

TEST_F(SearchTabUi, LookInFollowsTheGroups)
{
    ASSERT_TRUE(tab);
    DBDatabase& db = doc->GetDatabase();
    ASSERT_TRUE(db.CreateGroup("Pending"));
    // CreateGroup changed the database alone; this update is what makes the choice refill.
    doc->UpdateAllViews(nullptr, 0x8003, nullptr);
    wxChoice& lookIn = View().GetLookIn();
    ASSERT_EQ(lookIn.GetCount(), 4u);
    // Index 3 is the new group, behind three fixed entries.
    lookIn.SetSelection(3);
    ASSERT_TRUE(db.CreateGroup("Archive"));
    doc->UpdateAllViews(nullptr, 0x8003, nullptr);
    // The refill has to keep the chosen group by its name, whatever index it has once Archive is
    // there too.
    EXPECT_EQ(lookIn.GetStringSelection(), wxS("Pending"));
    ASSERT_TRUE(db.DeleteGroup("Pending"));
    doc->UpdateAllViews(nullptr, 0x8005, nullptr);
    EXPECT_EQ(lookIn.GetCount(), 4u);
    // When the chosen group is gone, the choice falls back to all records and does not pass to the
    // group that remains.
    EXPECT_EQ(lookIn.GetSelection(), kLookInAll);
}

TEST_F(SearchTabUi, SavedExpressionsAreAddedRecalledAndOrganized)
{
    ASSERT_TRUE(tab);
    // No saved expressions: the menu says so, greyed; Organize and Expressions... are off.
    {
        const std::unique_ptr<wxMenu> menu(DBSearchView::BuildExpressionsMenu());
        // Three items, the placeholder at position 3, and Expressions... at the end. With three
        // saved entries the placeholder gives way to them, making 3 + 3 + 1 = 7.
        ASSERT_EQ(menu->GetMenuItemCount(), 5u);
        EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(),
                  wxS("<There are no saved expressions>"));
        EXPECT_FALSE(menu->FindItemByPosition(3)->IsEnabled());
        EXPECT_FALSE(Enabled(ID_ORGANIZE_EXPRESSIONS));
        EXPECT_FALSE(Enabled(ID_LOAD_EXPRESSION));
        // Off because the edit is empty, not because the list is: the first `add` below works on
        // an empty list.
        EXPECT_FALSE(Enabled(ID_ADD_EXPRESSION));
    }
    const auto add = [&](const std::string& text, const std::string& name) {
        Type(text);
        wxTEST_DIALOG(Run(ID_ADD_EXPRESSION),
                      DriveThenClose<CAddSearchExpressionDlg>(
                          [&](CAddSearchExpressionDlg& dialog) {
                              auto* edit = dynamic_cast<wxTextCtrl*>(
                                  dialog.FindWindow(CAddSearchExpressionDlg::kNameId));
                              edit->SetValue(wxString::FromUTF8(name));
                              // The dialog runs no event loop here, so its buttons would not be
                              // brought up to date by themselves, and ClickOk insists on an
                              // enabled OK.
                              dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                              ClickOk(dialog);
                          },
                          wxID_OK));
    };
    add("auth = smith", "Smiths");
    add("auth = jones", "Joneses");
    add("rec# = 1-3", "First three");
    EXPECT_TRUE(Shown().empty());
    // The same name in other letters asks; Yes replaces it and puts it first.
    prompt.Answer({IDYES});
    add("auth = smith and rec# = 1", "SMITHS");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Replace existing expression named \"SMITHS\"?"});
    {
        const std::unique_ptr<wxMenu> menu(DBSearchView::BuildExpressionsMenu());
        ASSERT_EQ(menu->GetMenuItemCount(), 7u);
        // Newest first. The replaced entry takes the new spelling and the count stays at three.
        EXPECT_EQ(menu->FindItemByPosition(3)->GetItemLabelText(), wxS("SMITHS"));
        EXPECT_EQ(menu->FindItemByPosition(4)->GetItemLabelText(), wxS("First three"));
        EXPECT_EQ(menu->FindItemByPosition(5)->GetItemLabelText(), wxS("Joneses"));
        EXPECT_EQ(menu->FindItemByPosition(6)->GetId(), WxIdOfCommand(ID_LOAD_EXPRESSION));
    }

    // Recalled from the menu: the text comes back and the entry moves to the front.
    Run(ID_NEW_SEARCH);
    // Offset 2 is the third entry, Joneses. Recalling it makes the order Joneses, SMITHS, First
    // three.
    Run(ID_EXPRESSION_FIRST + 2);
    EXPECT_EQ(Text(), "auth = jones");
    EXPECT_EQ(SearchExpressionList().GetName(0), "Joneses");
    PressEnter();
    EXPECT_EQ(List().GetRowCount(), 6);
    // And from Expressions..., sorted by name.
    wxTEST_DIALOG(Run(ID_LOAD_EXPRESSION),
                  DriveThenClose<CLoadSearchExpressionsDlg>(
                      [](CLoadSearchExpressionsDlg& dialog) {
                          auto* names = dynamic_cast<wxListBox*>(
                              dialog.FindWindow(CLoadSearchExpressionsDlg::kListId));
                          EXPECT_EQ(names->GetString(0), wxS("First three"));
                          // Sorted, the names are First three, Joneses, SMITHS, so index 2 brings
                          // back the text that replaced the first one.
                          names->SetSelection(2);
                      },
                      wxID_OK));
    EXPECT_EQ(Text(), "auth = smith and rec# = 1");

    // Organize: a rename to another entry's name is refused; a delete removes exactly the
    // chosen entries and the file keeps the change.
    prompt.Answer({IDOK, IDYES});
    wxTEST_DIALOG(Run(ID_ORGANIZE_EXPRESSIONS),
                  DriveThenClose<COrganizeSearchExpressionsDlg>(
                      [](COrganizeSearchExpressionsDlg& dialog) {
                          auto* names = dynamic_cast<wxListBox*>(
                              dialog.FindWindow(COrganizeSearchExpressionsDlg::kListId));
                          names->SetSelection(0);
                          EXPECT_EQ(dialog.GetLines()[0], "First three");
                          // This dialog opens while the outer one is still being answered, so it
                          // needs an expectation of its own.
                          wxTEST_DIALOG(dialog.RenameSelected(),
                                        DriveThenClose<CRenameSearchExpressionDlg>(
                                            [](CRenameSearchExpressionDlg& rename) {
                                                auto* edit =
                                                    dynamic_cast<wxTextCtrl*>(rename.FindWindow(
                                                        CAddSearchExpressionDlg::kNameId));
                                                // Differs from "Joneses" in case alone, and that
                                                // still counts as the same name.
                                                edit->SetValue(wxS("joneses"));
                                                ClickOk(rename); // refused
                                            },
                                            wxID_CANCEL));
                          // Selections add up in this list. Without clearing the renamed row, all
                          // three entries would be deleted.
                          names->DeselectAll();
                          names->SetSelection(1);
                          names->SetSelection(2);
                          dialog.DeleteSelected();
                          EXPECT_EQ(dialog.GetLines(), std::vector<std::string>{"First three"});
                          wxArrayInt selected;
                          // After the delete, the one remaining entry is selected.
                          ASSERT_EQ(names->GetSelections(selected), 1);
                          EXPECT_EQ(selected[0], 0);
                      },
                      wxID_CANCEL));
    // Kept in a variable because Shown() empties the record and both messages are checked.
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Cannot rename joneses: An expression with the name you specified "
                        "already exists. Specify a different expression name.");
    EXPECT_EQ(shown[1], "Are you sure you want to delete the 2 selected expressions?");
    // A second list read from the same file proves that the delete was written out, although the
    // dialog was closed with Cancel.
    SavedExpressionList reread("SrchExpr", SearchExpressionList().GetFilePath());
    reread.Load();
    EXPECT_EQ(reread.GetCount(), 1);
    EXPECT_TRUE(reread.Contains("First three"));
}

} // namespace
} // namespace qx
