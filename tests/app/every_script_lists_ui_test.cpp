// Names in Polish, Vietnamese and Chinese in the lists a person picks them from, in the running
// program and by its keys: Insert Term (F8) from a record window, the Terms tab's menu, the
// journal list window with its Add dialog (F9) and its menu on a right-click, and a workform's
// names, which hold Western letters only and say so before anything becomes "?".
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#include <set>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_terms_tab_ui.h"
#include "app/database_window/term_index_choice.h"
#include "app/insert_term/insert_term_dialog_ui.h"
#include "database/fields/workform_doc.h"
#include "editing/lists/list_documents.h"
#include "editing/lists/list_entry_dialogs_ui.h"
#include "editing/lists/list_window_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/workform_view_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/stored_text.h"
#include "platform/docview/mdi_frame_ui.h"
#include "tests/app/menu_drive.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::Key;
using test::Settle;

const char* const kAuthors[] = {"Nowak, Łukasz", "Nguyễn, Văn Đức", "王, 小明"};
const char* const kKeywords[] = {"zdrowie", "y học", "医学"};

struct Journal {
    const char* title;
    const char* abbreviation;
};
const Journal kJournals[] = {
    {"Łódź Medical Journal", "Łódź Med J"},
    {"Tạp chí Y học Việt Nam", "Tạp chí Y học"},
    {"中华医学杂志", "中华医学"},
};

// The texts of the first column of a list, as it draws them.
std::set<std::string> ColumnTexts(CCursorListBox& list)
{
    std::set<std::string> texts;
    for (int32_t row = 0; row < list.GridWindow()->GetRowCount(); ++row)
        texts.insert(StyledToUtf8(list.Rows().GetRow(row).texts[0]));
    return texts;
}

// Puts text on the clipboard, as copying it from another program does.
void CopyText(const wxString& text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

class EveryScriptLists : public test::ShellFixture {
protected:
    fs::path MakeNamedDatabase()
    {
        const fs::path path = dir.File("names.qdt");
        DBDocument doc;
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
        for (int i = 0; i < 3; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            record.SetField(1, Utf8ToStyled(kAuthors[i]));
            record.SetField(4, CStyledString("Title"));
            record.SetField(45, Utf8ToStyled(kKeywords[i]));
            doc.GetDatabase().AddRecord(record, doc.GetDatabase().NextFreeRecordNumber());
        }
        doc.OnCloseDocument();
        return path;
    }
    fs::path MakeJournalList()
    {
        const fs::path path = dir.File("journals.qjl");
        CJournalListDoc list;
        list.m_bAutoDelete = false;
        EXPECT_TRUE(list.OpenFile(path, kOpenCreateIfMissing));
        for (const Journal& journal : kJournals)
            list.GetListFile().AddListEntry(
                ListEntry(Utf8ToStyled(journal.title), Utf8ToStyled(journal.abbreviation)));
        list.OnCloseDocument();
        return path;
    }
    CFrame* Front() { return ActiveDocFrame(shell->GetMainFrame()); }
    template <class View> View* FrontView()
    {
        return Front() ? dynamic_cast<View*>(Front()->GetActiveView()) : nullptr;
    }
};

TEST_F(EveryScriptLists, InsertTermFromARecordShowsAndInsertsEveryScript)
{
    StartWith(MakeNamedDatabase());
    CMainFrame& frame = *shell->GetMainFrame();
    test::ChooseMenu(frame, wxS("Records"), wxS("Edit Record"));
    auto* record = FrontView<RecordEditView>();
    ASSERT_TRUE(record);
    CPaigeEdit* authors = record->GetFieldEditor(1);
    ASSERT_TRUE(authors);
    authors->SetFocus();
    authors->SetInsertionPointEnd();
    test::PointAt(*authors);
    const std::string before = StyledToUtf8(record->GetRecord()->GetField(1));

    // F8 from the keyboard: the dialog lists the database's authors in their own letters;
    // Enter inserts the current one and Esc closes the dialog.
    std::string chosen;
    test::WhileShown<CInsertTermDlg>(
        [] { Key(WXK_F8); },
        [&](CInsertTermDlg& dialog) {
            EXPECT_EQ(dialog.TermsBox().GetStringSelection(), wxS("Authors"));
            EXPECT_EQ(ColumnTexts(dialog.TermGrid()),
                      std::set<std::string>(std::begin(kAuthors), std::end(kAuthors)));
            chosen = StyledToUtf8(dialog.TermGrid().Rows().GetRow(0).texts[0]);
            test::TakeScreenshot("insert_term_every_script");
            test::PointAt(dialog);
            Key('i', wxMOD_ALT); // Insert Term
            Key(WXK_ESCAPE);
        });
    Settle();
    ASSERT_FALSE(chosen.empty());
    CStyledString typed;
    ReadControlStyledText(*authors, typed);
    EXPECT_EQ(StyledToUtf8(typed), before + "//" + chosen);
}

TEST_F(EveryScriptLists, TheTermsTabMenuChoosesEachIndex)
{
    StartWith(MakeNamedDatabase());
    CMainFrame& frame = *shell->GetMainFrame();
    auto* window = dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
    ASSERT_TRUE(window);
    DBTermsTab* tab = nullptr;
    for (int i = 0; i < window->GetPageCount() && !tab; ++i) {
        test::ChooseMenu(frame, wxS("View"), wxS("Next Tab"));
        tab = dynamic_cast<DBTermsTab*>(window->GetPage(window->GetActivePage()));
    }
    ASSERT_TRUE(tab);
    Settle();
    DBTermsView& terms = *tab->GetTermsView();
    wxWindow* list = terms.GetList().GridWindow();
    // Each choice of the right-click menu by its mnemonic, as the menu bar shows it greyed
    // or not: a greyed item would not take its key.
    const struct {
        int key;
        unsigned command;
        std::set<std::string> first;
    } choices[] = {
        {'u', ID_VIEW_AUTHORS, {kAuthors[0], kAuthors[1], kAuthors[2]}},
        {'w', ID_VIEW_WORKFORMS, {}},
        {'t', ID_VIEW_TITLES, {"Title"}},
        {'k', ID_VIEW_KEYWORDS, {kKeywords[0], kKeywords[1], kKeywords[2]}},
        {'j', ID_VIEW_JOURNALS, {}},
    };
    for (const auto& choice : choices) {
        test::WhilePopupOpen(
            [&] {
                test::PointAt(*list, wxPoint(20, 8));
                wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
            },
            [&] {
                if (choice.command == ID_VIEW_KEYWORDS)
                    test::TakeScreenshot("terms_menu_every_script");
                Key(choice.key);
            });
        Settle();
        EXPECT_EQ(terms.GetShownCommand(), choice.command) << char(choice.key);
        if (!choice.first.empty())
            EXPECT_EQ(ColumnTexts(terms.GetList()), choice.first);
    }
}

TEST_F(EveryScriptLists, TheJournalListShowsEveryScriptAndTakesItsKeys)
{
    Start({MakeJournalList().string()});
    auto* view = FrontView<CGenericListView>();
    ASSERT_TRUE(view);
    std::set<std::string> titles;
    for (const Journal& journal : kJournals)
        titles.insert(journal.title);
    EXPECT_EQ(ColumnTexts(view->Grid()), titles);
    EXPECT_EQ(StyledToUtf8(view->Grid().EntryRows().GetRow(0).texts[1]), "Łódź Med J");
    test::TakeScreenshot("journal_list_every_script");

    // F9: the Add dialog takes a paste at once, in its first field.
    wxWindow* grid = view->Grid().GridWindow();
    grid->SetFocus();
    test::PointAt(*grid, wxPoint(30, 30));
    CopyText(wxString::FromUTF8("Kraków Review"));
    test::WhileShown<CListEntryDlg>(
        [] { Key(WXK_F9); },
        [&](CListEntryDlg& dialog) {
            wxWindow* focus = wxWindow::FindFocus();
            EXPECT_TRUE(focus && focus->GetId() == CListEntryDlg::kFirstFieldId)
                << "the focus is not in the first field";
            test::PointAt(dialog);
            Key('V', wxMOD_CONTROL);
            // Tab: the abbreviation's field, no tab in the title.
            Key(WXK_TAB);
            focus = wxWindow::FindFocus();
            EXPECT_TRUE(focus && focus->GetId() == CListEntryDlg::kFirstFieldId + 1)
                << "Tab left the focus elsewhere";
            wxUIActionSimulator().Text("Krak Rev");
            Settle();
            test::TakeScreenshot("journal_add_dialog");
            test::Press(dialog.FindWindow(wxID_OK));
        });
    Settle();
    titles.insert("Kraków Review");
    EXPECT_EQ(ColumnTexts(view->Grid()), titles);
    bool abbreviated = false;
    for (int32_t row = 0; row < view->Grid().GridWindow()->GetRowCount(); ++row)
        abbreviated |= StyledToUtf8(view->Grid().Rows().GetRow(row).texts[1]) == "Krak Rev";
    EXPECT_TRUE(abbreviated);

    // A right-click on a row: its menu, whose Delete asks first (Cancel is the answer).
    prompt.Answer({IDCANCEL});
    test::WhilePopupOpen(
        [&] {
            test::PointAt(*grid, wxPoint(30, 8));
            wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        },
        [] {
            test::TakeScreenshot("journal_list_menu");
            Key('d');
        });
    Settle();
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("delete"), std::string::npos) << prompt.Shown()[0].text;
    EXPECT_EQ(ColumnTexts(view->Grid()).size(), 4u);
}

TEST_F(EveryScriptLists, AWorkformsNamesAskBeforeLettersBecomeQuestionMarks)
{
    const fs::path path = dir.File("mine.qwf");
    {
        CWorkformDoc doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetTitleString("Mine");
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.OnCloseDocument();
    }
    Start({path.string()});
    auto* view = FrontView<CWorkformView>();
    ASSERT_TRUE(view);
    wxTextCtrl* title = view->GetTitleEdit();
    ASSERT_TRUE(title);
    // A name pasted in Chinese and Polish; Ctrl+S asks, and Cancel keeps it out of the file
    // with the caret back in the name.
    title->SetFocus();
    title->SelectAll();
    test::PointAt(*title);
    CopyText(wxString::FromUTF8("Łódź 王"));
    Key('V', wxMOD_CONTROL);
    EXPECT_EQ(title->GetValue(), wxString::FromUTF8("Łódź 王"));
    prompt.Answer({IDCANCEL});
    Key('S', wxMOD_CONTROL);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text.rfind("3 characters could not be stored", 0), 0u)
        << prompt.Shown()[0].text;
    EXPECT_EQ(view->GetWorkformDoc()->GetTitleString(), "Mine");
    EXPECT_EQ(wxWindow::FindFocus(), title);
    // OK takes what the set holds into the workform (the file is left alone: a saved workform
    // joins the program's list, which other tests read).
    prompt.Answer({IDOK});
    EXPECT_TRUE(view->UpdateData(true));
    EXPECT_EQ(view->GetWorkformDoc()->GetTitleString(), "?\xF3"
                                                        "d? ?");
}

} // namespace
} // namespace qx
