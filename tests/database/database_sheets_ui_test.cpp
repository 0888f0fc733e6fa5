// The database settings sheets and dialogs on a real display, driven through their controls as
// a user would, with the values checked where they land: the database or the settings store.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "database/database_command_dialogs.h"
#include "database/db_document.h"
#include "database/index/sort_order_setting.h"
#include "database/pages/custom_sort_pages_ui.h"
#include "database/pages/database_sheets_ui.h"
#include "database/pages/duplicates_page_ui.h"
#include "database/pages/record_numbers_page_ui.h"
#include "database/pages/renumber_dialog_ui.h"
#include "database/pages/sort_language_page_ui.h"
#include "database/pages/stop_list_page_ui.h"
#include "foundation/settings_table.h"
#include "resources/strings_database_document.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

using test::Drive;

// The term dialog: types the term and presses OK (or Cancel).
Drive<CStopListTermDlg> TypeTerm(const wxString& term, int answer = wxID_OK)
{
    // The lambda runs later, when the dialog is shown, so it holds copies of the term and the
    // answer. References would point to parameters that are gone by then.
    return Drive<CStopListTermDlg>([term, answer](CStopListTermDlg* dialog) {
        dialog->GetEdit()->SetValue(term); // as typed: the OK button follows the text
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->IsEnabled(), !term.empty());
        return answer;
    });
}

// Chooses the first item that begins with `item`.
void Pick(wxChoice* choice, const wxString& item)
{
    // The loop stops at the first match, so a short prefix such as "(20)" finds an item by its
    // code without its full text. A missing item fails the test but leaves only this function, and
    // the caller goes on.
    int index = wxNOT_FOUND;
    for (unsigned i = 0; i < choice->GetCount() && index == wxNOT_FOUND; ++i)
        if (choice->GetString(i).StartsWith(item))
            index = static_cast<int>(i);
    ASSERT_NE(index, wxNOT_FOUND) << item.utf8_string();
    test::ChooseItem(choice, index);
}

void Select(wxListBox* list, const wxString& item)
{
    const int index = list->FindString(item);
    ASSERT_NE(index, wxNOT_FOUND) << item.utf8_string();
    // SetSelection sends no event in wxWidgets. The event is built and processed by hand so that
    // the page reacts as it does to a click.
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetInt(index);
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
}

// Keeps the order of the list, so comparisons check where a term stands as well as whether it is
// there.
std::vector<std::string> Terms(wxListBox* list)
{
    std::vector<std::string> terms;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        terms.push_back(list->GetString(i).utf8_string());
    return terms;
}

struct SheetsUiTest : test::DocumentFixture {
    // The document's commands reach their dialogs through this slot, so the real ones must be in
    // place before a command is sent. The destructor puts an empty set back, so that later tests
    // do not open windows.
    SheetsUiTest() { DatabaseDialogsSlot().Install(MakeDatabaseCommandDialogs()); }
    ~SheetsUiTest() override { DatabaseDialogsSlot().Install(DatabaseCommandDialogs{}); }
};

TEST_F(SheetsUiTest, ConfigureSortsStoresWhatWasChosen)
{
    AddRecords(3);
    // The lambda runs inside the command, once the sheet is shown, and its result is what the
    // modal call returns. OK is given only if SavePages accepts the values, so a refused page ends
    // as Cancel and the checks below fail.
    Drive<CDatabaseSettingsSheet> sheet([](CDatabaseSettingsSheet* s) {
        auto* order = s->FindPage<CCustomSortPage>();
        Pick(order->GetKeyCombo(0), wxS("Title"));
        Pick(order->GetKeyCombo(1), wxS("None"));
        Pick(order->GetKeyCombo(2), wxS("(20)"));
        order->GetDescending(2)->SetValue(true);
        static_cast<wxRadioButton*>(
            s->FindPage<CCustomSortOptionsPage>()->FindWindow(CCustomSortOptionsPage::kYearOnlyId))
            ->SetValue(true);
        auto* stops = s->FindPage<CStopListPage>();
        Pick(stops->GetListChoice(), wxS("Author"));
        // Pressing Add opens a second modal dialog while the sheet is still up, and Press returns
        // after that dialog has ended.
        test::Press(stops->FindWindow(CStopListPage::kAddId)); // the term dialog comes next
        Pick(s->FindPage<CSortLanguagePage>()->GetChoice(), wxS("French"));
        return s->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    auto term = TypeTerm(wxS("Anonymous"));
    // The expected dialogs are listed in the order they appear: the sheet first, then the term
    // dialog that opens from within it.
    wxTEST_DIALOG(doc->OnCmdMsg(ID_CONFIGURE_SORTS, nullptr), sheet, term);

    EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                                "OK to update the database to reflect changes in the available "
                                "sorts?"});
    // Slot 7 holds the custom sort. The choices were Title, None and (20) descending, so the third
    // box becomes the second key, with code 20 and ascending 0.
    const SortSpec& custom = db().GetIndexes().GetSortSpec(7);
    ASSERT_EQ(custom.keyCount, 2); // "None" between two keys is left out
    EXPECT_EQ(custom.keys[0].keyCode, kSortKeyTitle);
    EXPECT_EQ(custom.keys[0].ascending, 1);
    EXPECT_EQ(custom.keys[1].keyCode, 20);
    EXPECT_EQ(custom.keys[1].ascending, 0);
    EXPECT_EQ(custom.yearOnly, 1);
    EXPECT_EQ(db().GetAuthorStopList().Words(), std::vector<std::string>{"Anonymous"});
    EXPECT_EQ(db().GetLanguageSort().GetLanguage(), 5);
}

TEST_F(SheetsUiTest, ConfigureDuplicatesStoresTheKeysAndTheSettings)
{
    AddRecords(2);
    Drive<CDatabaseSettingsSheet> sheet([](CDatabaseSettingsSheet* s) {
        wxCheckListBox* list = s->FindPage<CDuplicatesPage>()->GetList();
        EXPECT_EQ(list->GetCount(), 48u);
        EXPECT_EQ(list->GetString(0), wxS("Author"));
        EXPECT_TRUE(list->IsChecked(0) && list->IsChecked(1) && list->IsChecked(2));
        // Items 0, 1 and 2 start checked. Clearing 0 and checking 12 leaves 1, 2 and 12, which are
        // stored in list order as the codes 254, 253 and 10.
        list->Check(0, false);
        list->Check(12, true); // field 10
        static_cast<wxCheckBox*>(s->FindWindow(CDuplicatesPage::kWarnId))->SetValue(true);
        static_cast<wxCheckBox*>(s->FindWindow(CDuplicatesPage::kYearOnlyId))->SetValue(true);
        return s->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    wxTEST_DIALOG(doc->OnCmdMsg(ID_CONFIGURE_DUPLICATES, nullptr), sheet);
    const DuplicateOptions& options = db().GetIndexes().GetDuplicateOptions();
    ASSERT_EQ(options.fieldCount, 3);
    EXPECT_EQ(options.fieldCodes[0], 254);
    EXPECT_EQ(options.fieldCodes[1], 253);
    EXPECT_EQ(options.fieldCodes[2], 10);
    EXPECT_EQ(options.yearOnly, 1);
    // The warning choice goes to the settings store, while the fields and the year-only choice go
    // to the database.
    EXPECT_EQ(settings::WarnDuplicates.Get(), 1);

    // A fourth field is checked and the sheet is then cancelled. The count must still be 3, which
    // shows that the page works on its own values until it is saved.
    Drive<CDatabaseSettingsSheet> cancel([](CDatabaseSettingsSheet* s) {
        s->FindPage<CDuplicatesPage>()->GetList()->Check(20, true);
        return wxID_CANCEL;
    });
    wxTEST_DIALOG(doc->OnCmdMsg(ID_CONFIGURE_DUPLICATES, nullptr), cancel);
    EXPECT_EQ(db().GetIndexes().GetDuplicateOptions().fieldCount, 3);
}

TEST_F(SheetsUiTest, RenumberRefusesABadIncrementThenRenumbers)
{
    AddRecords(3);
    Drive<CRenumberDatabaseDlg> dialog([](CRenumberDatabaseDlg* d) {
        d->GetStartEdit()->SetValue(wxS("100"));
        // Zero lies just below the allowed range of 1 to 10000. SaveValues reports it and returns
        // false, and the same dialog is then corrected and saved.
        d->GetIncrementEdit()->SetValue(wxS("0"));
        EXPECT_FALSE(d->SaveValues()); // the dialog stays open
        d->GetIncrementEdit()->SetValue(wxS("5"));
        Pick(d->GetOrder(), wxS("Record Number"));
        return d->SaveValues() ? wxID_OK : wxID_CANCEL;
    });
    wxTEST_DIALOG(doc->OnCmdMsg(ID_RENUMBER_DATABASE, nullptr), dialog);
    // The order of the texts matters: the refusal comes from the first SaveValues, and the
    // question is asked once the dialog has been accepted.
    EXPECT_EQ(ShownTexts(),
              (std::vector<std::string>{"The increment must be a number from 1 to 10000.",
                                        "OK to renumber the database?"}));
    const RenumberSettings stored = doc->Renumber().GetRenumberSettings();
    EXPECT_EQ(stored.start, 100);
    EXPECT_EQ(stored.increment, 5);
    EXPECT_EQ(stored.sortCode, 0);
    // Records are numbered in record-number order from 100 in steps of 5, so records 0, 1 and 2
    // get 100, 105 and 110.
    EXPECT_EQ(ReadId(db(), 0), "100");
    EXPECT_EQ(ReadId(db(), 2), "110");
}

TEST_F(SheetsUiTest, DefaultDatabaseSettingsLandInTheSettingsStore)
{
    Drive<CDatabaseSettingsSheet> sheet([](CDatabaseSettingsSheet* s) {
        EXPECT_EQ(s->GetTitle(), wxS("Default Database Settings"));
        EXPECT_EQ(s->GetBookCtrl()->GetPageCount(), 6u);
        auto* start = static_cast<wxTextCtrl*>(s->FindWindow(CRecordNumbersPage::kStartId));
        auto* increment = static_cast<wxTextCtrl*>(s->FindWindow(CRecordNumbersPage::kIncrementId));
        EXPECT_EQ(start->GetValue(), wxS("10"));
        start->SetValue(wxS("500"));
        // An increment of 20000 must be refused. Page 0 holds the record numbers, so the sheet has
        // to be on that page afterwards for the user to see the bad value.
        increment->SetValue(wxS("20000"));
        EXPECT_FALSE(s->SavePages());
        EXPECT_EQ(s->GetBookCtrl()->GetSelection(), 0);
        increment->SetValue(wxS("25"));
        Pick(s->FindPage<CCustomSortPage>()->GetKeyCombo(0), wxS("Date"));
        auto* stops = s->FindPage<CStopListPage>();
        // Delete works on the selected term, so the term is selected first, with the event that
        // tells the page about it.
        Select(stops->GetTerms(), wxS("the"));
        test::Press(stops->FindWindow(CStopListPage::kDeleteId)); // answered Yes by the prompt
        Pick(s->FindPage<CSortLanguagePage>()->GetChoice(), wxS("Polish"));
        return s->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    bool ok = false;
    // The macro takes a statement, so the result is assigned inside it and checked afterwards.
    wxTEST_DIALOG(ok = RunDefaultDatabaseSettings(nullptr), sheet);
    EXPECT_TRUE(ok);
    EXPECT_EQ(settings::StartingRecordId.Get(), 500);
    EXPECT_EQ(settings::RecordIdIncrement.Get(), 25);
    EXPECT_EQ(settings::CustomSort.Get().keys[0].keyCode, kSortKeyDate);
    // The default list has seven words; removing "the" leaves these six.
    EXPECT_EQ(settings::GenericStopList.Get().Words(),
              (std::vector<std::string>{"a", "an", "l", "la", "le", "les"}));
    EXPECT_EQ(settings::LanguageSortId.Get(), 7);
    // Only the last text is compared, since the refused increment comes before this question and
    // may have shown a text of its own.
    EXPECT_EQ(ShownTexts().back(), "Are you sure you want to delete 'the' from the stop list?");
}

TEST_F(SheetsUiTest, CopyMarkedRecordsWithoutAChosenNameCopiesNothing)
{
    const auto n = AddRecords(2);
    db().MarkRecord(n[1]);
    // The file chooser answers OK without a name (as GTK's does before it was ever shown).
    wxTEST_DIALOG(doc->OnCmdMsg(ID_COPY_MARKED_RECORDS, nullptr),
                  wxExpectModal<wxFileDialog>(wxString()));
    // An empty name with the extension added would give a file called ".qdt" in the current
    // folder, so that is the file to look for.
    EXPECT_FALSE(fs::exists(".qdt"));
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(SheetsUiTest, StopListEditingRules)
{
    // The pages below are children of this dialog but live on the stack. They are declared after
    // it and so destroyed before it; in the other order the dialog would try to delete them
    // itself.
    wxDialog host(nullptr, wxID_ANY, wxS("Stop Lists"));
    StopWordList authors;
    StopWordList generic("a\nthe");
    // The arguments are the author list, the generic list and the read-only flag. The page starts
    // on the generic list, as the next check shows.
    CStopListPage page(&host, authors, generic, false);
    EXPECT_EQ(Terms(page.GetTerms()), (std::vector<std::string>{"a", "the"}));

    // Adding a term already there in another letter case leaves one entry, as typed.
    auto upper = TypeTerm(wxS("THE"));
    wxTEST_DIALOG(page.OnAdd(), upper);
    EXPECT_EQ(Terms(page.GetTerms()), (std::vector<std::string>{"a", "THE"}));
    EXPECT_EQ(page.GetTerms()->GetStringSelection(), wxS("THE"));

    // Deleting the last term selects the new last; deleting the only one disables Edit.
    page.OnDelete();
    EXPECT_EQ(page.GetTerms()->GetStringSelection(), wxS("a"));
    page.OnDelete();
    EXPECT_EQ(page.GetTerms()->GetCount(), 0u);
    EXPECT_FALSE(page.FindWindow(CStopListPage::kEditId)->IsEnabled());
    EXPECT_FALSE(page.FindWindow(CStopListPage::kDeleteId)->IsEnabled());

    // Switching lists keeps the edits of both.
    page.ShowList(0);
    auto name = TypeTerm(wxS("Anon"));
    wxTEST_DIALOG(page.OnAdd(), name);
    page.ShowList(1);
    // Saves both lists, not only the one on show: "Anon" was added to the list that is now hidden.
    ASSERT_TRUE(page.SavePage());
    EXPECT_EQ(page.GetAuthorList().Words(), std::vector<std::string>{"Anon"});
    EXPECT_TRUE(page.GetGenericList().Words().empty());

    CStopListPage readOnly(&host, authors, generic, true);
    EXPECT_FALSE(readOnly.FindWindow(CStopListPage::kAddId)->IsEnabled());
    EXPECT_FALSE(readOnly.FindWindow(CStopListPage::kEditId)->IsEnabled());
}

TEST_F(SheetsUiTest, PagesLoadDamagedAndUnknownValuesSafely)
{
    wxDialog host(nullptr, wxID_ANY, wxS("Pages"));
    // Two keys go in and one comes out. The unknown code 200 leaves its box without a choice, and
    // reading the page back skips that box, so 45 moves up to be the first key.
    SortSpec damaged;
    damaged.AddKey({200, 1}); // no such key: shows as nothing chosen, not past the list
    damaged.AddKey({45, 0});
    CCustomSortPage order(&host, damaged);
    EXPECT_EQ(order.GetKeyCombo(0)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(order.GetKeyCombo(1)->GetStringSelection().Left(4), wxS("(45)"));
    const SortSpec read = order.GetSortSpec();
    ASSERT_EQ(read.keyCount, 1);
    EXPECT_EQ(read.keys[0].keyCode, 45);

    // An unknown language falls back to the first choice, which reads back as language 1, so 99 is
    // not returned to the caller.
    CSortLanguagePage language(&host, 99);
    EXPECT_EQ(language.GetChoice()->GetSelection(), 0);
    EXPECT_EQ(language.GetLanguageId(), 1);
}

// With QX_SHOT_DIR set: every sheet and dialog shown as the user sees it, one picture per tab.
TEST_F(SheetsUiTest, Screenshots)
{
    if (!std::getenv("QX_SHOT_DIR"))
        GTEST_SKIP() << "QX_SHOT_DIR not set";
    // The sheet is shown without a modal loop, so Show returns at once and the loop can turn the
    // pages. Pictures are named by tab from 0, such as "configure-sorts-0".
    auto showTabs = [](CDatabaseSettingsSheet& sheet, const std::string& name) {
        sheet.FinishSheet();
        sheet.Show();
        for (size_t i = 0; i < sheet.GetBookCtrl()->GetPageCount(); ++i) {
            sheet.GetBookCtrl()->SetSelection(i);
            test::TakeScreenshot(name + "-" + std::to_string(i));
        }
        sheet.Hide();
    };
    {
        CDatabaseSettingsSheet sheet(nullptr, IDS_DEFAULT_DATABASE_SETTINGS);
        BuildDefaultSettingsSheet(sheet, DefaultDatabaseSettings::FromSettings());
        showTabs(sheet, "default-settings");
    }
    {
        CDatabaseSettingsSheet sheet(nullptr, IDS_CONFIGURE_SORTS);
        SortSettings values = doc->Configure().GetSortSettings();
        // Set by hand to get pictures of the sheet in its read-only state.
        values.readOnly = true;
        BuildConfigureSortsSheet(sheet, values);
        showTabs(sheet, "configure-sorts");
    }
    {
        CDatabaseSettingsSheet sheet(nullptr, IDS_CONFIGURE_DUPLICATES);
        BuildConfigureDuplicatesSheet(sheet, doc->Configure().GetDuplicateSettings());
        showTabs(sheet, "configure-duplicates");
    }
    {
        RenumberSettings values = doc->Renumber().GetRenumberSettings();
        CRenumberDatabaseDlg dialog(nullptr, values);
        dialog.Show();
        test::TakeScreenshot("renumber");
    }
    {
        CStopListTermDlg dialog(nullptr, wxS("the"), wxS("New Stop List Term"));
        dialog.Show();
        test::TakeScreenshot("stop-list-term");
    }
}

} // namespace
} // namespace qx
