// The windows of the running program answer the keyboard as a person uses it: every menu's
// letters differ, Alt and a menu's letter open that menu whatever has the focus, the Window
// menu lists the open windows (record windows by their record IDs), text in the search
// field and the record fields is undone a word at a time, and a key meant for the text never
// reaches the record list beside it. Keys come from the X server, as a keyboard's do.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <fstream>
#include <map>
#include <set>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "app/database_window/search_view_ui.h"
#include "database/db_record_template.h"
#include "database/fields/workform_doc.h"
#include "database/lists/record_list_box_ui.h"
#include "editing/lists/list_documents.h"
#include "editing/lists/list_window_ui.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/workform_view_ui.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "output/style_editor/intext_page_ui.h"
#include "output/style_editor/output_style_view_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "tests/app/menu_drive.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"
#include "tests/support/x11_wheel.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::Key;
using test::Settle;

// The letter a label's "&" marks, lower case; 0 when it has none ("&&" is a literal "&").
wxChar Mnemonic(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<wxChar>(wxTolower(label[i + 1]));
    }
    return 0;
}

// The items of `menu`, and of each submenu, that share a letter: "File: Close; Convert File;".
void CollectSharedLetters(wxMenu& menu, const wxString& name, std::vector<std::string>& shared)
{
    std::map<wxChar, std::vector<wxString>> byLetter;
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (const wxChar letter = Mnemonic(item->GetItemLabel()))
            byLetter[letter].push_back(item->GetItemLabelText());
        if (wxMenu* sub = item->GetSubMenu())
            CollectSharedLetters(*sub, name + wxS(" > ") + item->GetItemLabelText(), shared);
    }
    for (const auto& [letter, labels] : byLetter)
        if (labels.size() > 1) {
            std::string line = name.utf8_string() + ":";
            for (const wxString& label : labels)
                line += " " + label.utf8_string() + ";";
            shared.push_back(line);
        }
}

std::vector<std::string> SharedLetters(wxMenu& menu, const wxString& name)
{
    std::vector<std::string> shared;
    CollectSharedLetters(menu, name, shared);
    return shared;
}

// The menus of `bar` that share a letter (or have none), and what its menus' items share.
std::vector<std::string> SharedLetters(wxMenuBar& bar)
{
    std::vector<std::string> shared;
    std::map<wxChar, std::vector<wxString>> titles;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
        titles[Mnemonic(bar.GetMenuLabel(i))].push_back(bar.GetMenuLabelText(i));
        CollectSharedLetters(*bar.GetMenu(i), bar.GetMenuLabelText(i), shared);
    }
    for (const auto& [letter, labels] : titles)
        if (letter == 0 || labels.size() > 1)
            shared.push_back("menu bar: " + labels.front().utf8_string());
    return shared;
}

// The labels in `window` whose letter is also a menu title's of `bar`: Alt and that letter
// would not reliably open the menu.
std::vector<std::string> LabelsTakingMenuLetters(wxWindow& window, wxMenuBar& bar)
{
    std::set<wxChar> titles;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        titles.insert(Mnemonic(bar.GetMenuLabel(i)));
    std::vector<std::string> taking;
    const std::function<void(wxWindow&)> walk = [&](wxWindow& parent) {
        for (wxWindow* child : parent.GetChildren()) {
            if (child->IsTopLevel())
                continue;
            const wxChar letter = Mnemonic(child->GetLabel());
            if (letter && titles.count(letter) && child->IsShown())
                taking.push_back(child->GetLabel().utf8_string());
            walk(*child);
        }
    };
    walk(window);
    return taking;
}

class WindowKeys : public test::ShellFixture {
protected:
    CFrame* Front() { return ActiveDocFrame(shell->GetMainFrame()); }
    template <class View> View* FrontView()
    {
        return Front() ? dynamic_cast<View*>(Front()->GetActiveView()) : nullptr;
    }
    CMainFrame& Main() { return *shell->GetMainFrame(); }
    // The All Records list of the database window in front, or null.
    DBRecordListView* AllRecords()
    {
        auto* window = dynamic_cast<DBDatabaseFrame*>(Main().GetActiveChild());
        auto* all = window ? dynamic_cast<DBRecordSetTab*>(window->GetPage(0)) : nullptr;
        return all ? all->GetListView() : nullptr;
    }
    // The main window in front and with the keyboard, as a window manager leaves it.
    void Focus()
    {
        Main().Raise();
        Settle();
    }
    // Runs `keys` and answers the menu of the bar that opened meanwhile, or null; the menu
    // is closed again with Esc.
    wxMenu* MenuOpenedBy(const std::function<void()>& keys)
    {
        wxMenu* opened = nullptr;
        const auto spy = [&opened](wxMenuEvent& event) {
            if (!opened)
                opened = event.GetMenu();
            event.Skip();
        };
        Main().Bind(wxEVT_MENU_OPEN, spy);
        keys();
        Settle(20);
        if (opened)
            Key(WXK_ESCAPE);
        Main().Unbind(wxEVT_MENU_OPEN, spy);
        Settle();
        return opened;
    }
    wxMenu* BarMenu(const wxString& title)
    {
        wxMenuBar* bar = Main().GetMenuBar();
        const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
        return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
    }
    fs::path MakeStyle()
    {
        const fs::path path = dir.File("mine.qos");
        COutputStyleDoc doc;
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }
    // A term or journal list of two entries.
    fs::path MakeList(const std::string& name, bool journal)
    {
        const fs::path path = dir.File(name);
        std::unique_ptr<CGenericListDoc> list;
        if (journal)
            list = std::make_unique<CJournalListDoc>();
        else
            list = std::make_unique<CTermListDoc>();
        list->m_bAutoDelete = false;
        EXPECT_TRUE(list->OpenFile(path, kOpenCreateIfMissing));
        list->GetListFile().AddListEntry(ListEntry("tides", "t"));
        list->GetListFile().AddListEntry(ListEntry("shells", "s"));
        list->OnCloseDocument();
        return path;
    }
    fs::path MakeText()
    {
        const fs::path path = dir.File("refs.txt");
        std::ofstream(path) << "PMID- 1\nTI  - Tides\nAU  - Smith A\n\n";
        return path;
    }
};

// Every menu bar and context menu the program shows, with the letters of its menus and of each
// menu's items told apart, and no label of the window in front taking a menu's letter.
TEST_F(WindowKeys, EveryWindowsMenusHaveLettersOfTheirOwn)
{
    // The files first: a style saved while the program runs asks for its properties.
    const fs::path database = MakeDatabase("refs.qdt", 3);
    const fs::path text = MakeText();
    const fs::path style = MakeStyle();
    const fs::path journals = MakeList("journals.qjl", true);
    const fs::path terms = MakeList("terms.qjl", false);
    const fs::path form = dir.File("form.qwf");
    {
        CWorkformDoc doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.CFileBasedDocument::OnSaveDocument(form));
    }
    Start();
    const auto open = [this](const fs::path& path) {
        return [this, path] { ASSERT_TRUE(shell->OpenDocumentFile(path.string())); };
    };
    const struct {
        const char* name;
        std::function<void()> open;
        // The window's context menu, when it has one of its own.
        std::function<std::unique_ptr<wxMenu>()> context;
    } kinds[] = {
        {"main window", [] {}, nullptr},
        {"database window", open(database),
         [this] {
             auto* window = dynamic_cast<DBDatabaseFrame*>(Main().GetActiveChild());
             auto* all = dynamic_cast<DBRecordSetTab*>(window->GetPage(0));
             return all->GetListView()->MakeContextMenu();
         }},
        {"record window", [this] { test::ChooseMenu(Main(), wxS("Records"), wxS("Edit Record")); },
         [this] { return FrontView<RecordEditView>()->MakeContextMenu(); }},
        {"import file window", open(text), nullptr},
        {"output style window", open(style),
         [this] { return FrontView<COutputStyleView>()->MakeContextMenu(); }},
        {"journal list window", open(journals),
         [this] { return FrontView<CGenericListView>()->MakeContextMenu(); }},
        {"term list window", open(terms),
         [this] { return FrontView<CGenericListView>()->MakeContextMenu(); }},
        {"workform window", open(form),
         [this] { return FrontView<CWorkformView>()->MakeContextMenu(); }},
        {"internet search window", [this] { Choose(ID_INTERNET_SEARCH); }, nullptr},
        {"PubMed search window", [this] { Choose(ID_PUBMED_SEARCH); }, nullptr},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.open();
        Settle();
        wxMenuBar* bar = Main().GetMenuBar();
        ASSERT_TRUE(bar);
        test::OpenMenu(Main(), wxS("Window")); // the window list as it shows
        EXPECT_EQ(SharedLetters(*bar), std::vector<std::string>());
        if (auto* window = dynamic_cast<wxWindow*>(Front())) {
            EXPECT_EQ(LabelsTakingMenuLetters(*window, *bar), std::vector<std::string>());
        }
        if (kind.context) {
            std::unique_ptr<wxMenu> context = kind.context();
            ASSERT_TRUE(context);
            EXPECT_EQ(SharedLetters(*context, wxS("context menu")), std::vector<std::string>());
        }
    }
}

// In the text of the Import File window and in a template of the output style window, Alt
// with a menu's letter opens that menu and types nothing.
TEST_F(WindowKeys, AltAndAMenusLetterOpenTheMenuFromTheText)
{
    const fs::path styleFile = MakeStyle();
    Start({MakeText().string()});
    auto* import = FrontView<CImportFileView>();
    ASSERT_TRUE(import);
    CKxEditCtrl* text = import->GetEditorControl();
    const std::string before = text->GetText();
    text->SetFocus();
    text->GotoPos(0);
    Focus();
    test::PointAt(*text, wxPoint(40, 20));
    EXPECT_EQ(MenuOpenedBy([] { Key('f', wxMOD_ALT); }), BarMenu(wxS("File")));
    EXPECT_EQ(MenuOpenedBy([] { Key('e', wxMOD_ALT); }), BarMenu(wxS("Edit")));
    EXPECT_EQ(text->GetText(), before);

    ASSERT_TRUE(shell->OpenDocumentFile(styleFile.string()));
    Settle();
    auto* style = FrontView<COutputStyleView>();
    ASSERT_TRUE(style);
    CPaigeEdit* first = style->GetInTextPage()->GetFirstEditor();
    first->SetFocus();
    Focus();
    test::PointAt(*first);
    test::TakeScreenshot("keys_output_style");
    // Alt+F: the File menu, not Insert Field's dialog (which would be closed and counted).
    int dialogs = 0;
    wxTimer stray;
    stray.Bind(wxEVT_TIMER, [&dialogs](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) {
                ++dialogs;
                dialog->EndModal(wxID_CANCEL);
            }
    });
    stray.Start(100);
    EXPECT_EQ(MenuOpenedBy([] { Key('f', wxMOD_ALT); }), BarMenu(wxS("File")));
    stray.Stop();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(MenuOpenedBy([] { Key('d', wxMOD_ALT); }), BarMenu(wxS("Fields")));
    EXPECT_EQ(first->GetTextLength(), 0);
}

// The Window menu lists the open windows, a record window by its record ID, and its keys
// bring each to the front; Close and Close All answer their own letters.
TEST_F(WindowKeys, TheWindowMenuListsRecordWindowsByTheirRecords)
{
    StartWith(MakeDatabase("refs.qdt", 3));
    DBRecordListView* list = AllRecords();
    ASSERT_TRUE(list);
    for (int row : {0, 2}) {
        list->GetListBox().GridWindow()->MoveCurrentRow(row, 0);
        test::ChooseMenu(Main(), wxS("Records"), wxS("Edit Record"));
        ASSERT_TRUE(FrontView<RecordEditView>());
        // A record is saved into its database: Save As stays greyed.
        wxMenu* file = test::OpenMenu(Main(), wxS("File"));
        ASSERT_TRUE(file);
        const int saveAs = file->FindItem(wxS("Save As..."));
        ASSERT_NE(saveAs, wxNOT_FOUND);
        EXPECT_FALSE(file->IsEnabled(saveAs));
        test::OpenMenu(Main(), wxS("Window")); // back to the database window, by its number
        Focus();
        Key('w', wxMOD_ALT);
        Key('1');
        EXPECT_EQ(AllRecords(), list);
    }
    wxMenu* menu = test::OpenMenu(Main(), wxS("Window"));
    ASSERT_TRUE(menu);
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            labels.push_back(item->GetItemLabel());
    EXPECT_EQ(labels, (std::vector<wxString>{wxS("&Close"), wxS("Close &All"), wxS("&Next"),
                                             wxS("&Previous"), wxS("&1 refs"),
                                             wxS("&2 refs:Edit Record #1"),
                                             wxS("&3 refs:Edit Record #3")}));
    Focus();
    Key('w', wxMOD_ALT);
    test::TakeScreenshot("keys_window_menu");
    Key('3');
    auto* record = FrontView<RecordEditView>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetRecord()->GetRecordIdText(), "3");
    // Close All by its letter: every window goes.
    Key('w', wxMOD_ALT);
    Key('a');
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
}

// The View menu of a record list by its letters: Sort By, one of its orders, and Configure
// Preview Pane each by a letter of their own.
TEST_F(WindowKeys, TheViewMenuIsWalkedByItsLetters)
{
    StartWith(MakeDatabase("refs.qdt", 3));
    DBRecordListView* list = AllRecords();
    ASSERT_TRUE(list);
    list->GetListBox().GridWindow()->SetFocus();
    Focus();
    test::PointAt(*list->GetListBox().GridWindow(), wxPoint(60, 40));
    // View > Sort By > Title/Date.
    Key('v', wxMOD_ALT);
    Key('b');
    test::TakeScreenshot("keys_view_sort_by");
    Key('t');
    EXPECT_EQ(list->GetSortOrder(), 4u);
    // View > Configure Preview Pane... opens its sheet.
    bool sheet = false;
    test::WhileShown<wxDialog>(
        [] {
            Key('v', wxMOD_ALT);
            Key('w');
        },
        [&sheet](wxDialog& dialog) {
            sheet = true;
            test::TakeScreenshot("keys_configure_preview_pane");
            dialog.EndModal(wxID_CANCEL);
        });
    EXPECT_TRUE(sheet);
}

// Keys meant for the search text stay there: Ctrl+D there deletes no result, Undo and Cut of
// the Edit menu and Font... of its menu act on it; in the result list, Delete asks first with
// Cancel as the answer Enter gives.
TEST_F(WindowKeys, TheSearchTextKeepsItsKeys)
{
    DBDocument& doc = StartWith(MakeDatabase("refs.qdt", 3));
    auto* window = dynamic_cast<DBDatabaseFrame*>(Main().GetActiveChild());
    ASSERT_TRUE(window);
    DBSearchTab* tab = nullptr;
    for (int i = 0; i < window->GetPageCount() && !tab; ++i) {
        test::ChooseMenu(Main(), wxS("View"), wxS("Next Tab"));
        tab = dynamic_cast<DBSearchTab*>(window->GetPage(window->GetActivePage()));
    }
    ASSERT_TRUE(tab);
    CPaigeEdit& text = tab->GetSearchView()->GetEdit();
    text.SetFocus();
    Focus();
    test::PointAt(text);
    wxUIActionSimulator().Text("author1");
    Settle();
    Key(WXK_RETURN);
    ASSERT_EQ(tab->GetSearchView()->GetResults().Count(), 1);
    text.SetFocus();
    Settle();
    Key('d', wxMOD_CONTROL);
    EXPECT_TRUE(prompt.Shown().empty()) << prompt.Shown().front().text;
    EXPECT_EQ(doc.GetDatabase().GetAllRecords().Count(), 3);

    // Undo takes back the typed word whole; the Edit menu has it and Cut.
    wxMenu* edit = test::OpenMenu(Main(), wxS("Edit"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->IsEnabled(edit->FindItem(wxS("Undo"))));
    EXPECT_FALSE(edit->IsEnabled(edit->FindItem(wxS("Cut"))));
    Key('a', wxMOD_CONTROL);
    edit = test::OpenMenu(Main(), wxS("Edit"));
    EXPECT_TRUE(edit->IsEnabled(edit->FindItem(wxS("Cut"))));
    test::ChooseMenu(Main(), wxS("Edit"), wxS("Undo"));
    EXPECT_EQ(text.GetTextLength(), 0);

    // The text's own menu has Font...: its letter opens the Font & Size sheet.
    bool font = false;
    test::WhileShown<wxDialog>(
        [&] {
            test::WhilePopupOpen(
                [&] {
                    test::PointAt(text);
                    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
                },
                [] {
                    test::TakeScreenshot("keys_search_text_menu");
                    Key('o');
                });
        },
        [&font](wxDialog& dialog) {
            font = dialog.GetTitle() == wxS("Font Properties");
            dialog.EndModal(wxID_CANCEL);
        });
    EXPECT_TRUE(font);

    // In the result list Ctrl+D asks, and the question's default button is Cancel.
    tab->GetListView()->GetListBox().GridWindow()->SetFocus();
    Settle();
    prompt.Answer({IDCANCEL});
    Key('d', wxMOD_CONTROL);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].style & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_EQ(doc.GetDatabase().GetAllRecords().Count(), 3);
}

// What is typed into a record field is undone a word at a time and redone from the Edit menu;
// Tab from a field goes to the next field, past the term list buttons.
TEST_F(WindowKeys, RecordFieldsUndoWordsAndTabPastTheListButtons)
{
    StartWith(MakeDatabase("refs.qdt", 1));
    test::ChooseMenu(Main(), wxS("Records"), wxS("Edit Record"));
    auto* record = FrontView<RecordEditView>();
    ASSERT_TRUE(record);
    CPaigeEdit* title = record->GetFieldEditor(4);
    ASSERT_TRUE(title);
    title->SetFocus();
    title->SetInsertionPointEnd();
    Focus();
    test::PointAt(*title);
    wxUIActionSimulator().Text(" of tidal waves");
    Settle();
    const auto text = [title] { return StyledToUtf8(title->ReadStyled()); };
    EXPECT_EQ(text(), "Title 1 of tidal waves");
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(text(), "Title 1 of tidal ");
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(text(), "Title 1 of ");
    test::ChooseMenu(Main(), wxS("Edit"), wxS("Redo"));
    EXPECT_EQ(text(), "Title 1 of tidal ");

    // Author, then one Tab: the next field's editor, not the author's list button.
    CPaigeEdit* author = record->GetFieldEditor(1);
    author->SetFocus();
    Settle();
    Key(WXK_TAB);
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(dynamic_cast<CPaigeEdit*>(focus)) << focus->GetLabel();
    EXPECT_EQ(focus, record->GetFieldEditor(2));
}

// At 700 by 500 pixels a record window scrolls to the field Tab reaches, so what is typed
// goes where it is seen, and a notch of the wheel moves the form by three lines.
TEST_F(WindowKeys, ASmallRecordWindowFollowsTabAndTheWheel)
{
    StartWith(MakeDatabase("refs.qdt", 1));
    Main().SetSize(700, 500);
    Settle();
    test::ChooseMenu(Main(), wxS("Records"), wxS("Edit Record"));
    auto* record = FrontView<RecordEditView>();
    ASSERT_TRUE(record);

    // The record toolbar keeps within the window; the buttons it cannot show go to its
    // overflow menu (the arrow at its end), each there by its name.
    auto* frame = dynamic_cast<RecordEditFrame*>(Front());
    ASSERT_TRUE(frame);
    wxToolBar* bar = frame->GetRecordToolBar();
    ASSERT_TRUE(bar && bar->IsShown());
    EXPECT_LE(bar->GetScreenRect().GetRight(), frame->GetScreenRect().GetRight());
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        if (tool->IsButton())
            EXPECT_FALSE(tool->GetLabel().empty()) << tool->GetShortHelp();
    }
    Focus();
    const wxRect shownBar = bar->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(shownBar.GetRight() - 12, shownBar.GetTop() + shownBar.height / 2);
    Settle(3);
    mouse.MouseClick();
    Settle(20);
    test::TakeScreenshot("keys_small_record_toolbar_overflow");
    Key(WXK_ESCAPE);

    CPaigeEdit* first = record->GetFieldEditor(1);
    ASSERT_TRUE(first);
    first->SetFocus();
    Focus();
    test::PointAt(*first);
    int scrolled = 0;
    for (int i = 0; i < 30; ++i) {
        Key(WXK_TAB);
        auto* focus = dynamic_cast<CPaigeEdit*>(wxWindow::FindFocus());
        ASSERT_TRUE(focus) << "Tab " << i + 1 << " left the fields";
        const wxRect shown = record->GetClientRect();
        const wxRect field(record->ScreenToClient(focus->GetScreenPosition()), focus->GetSize());
        EXPECT_TRUE(shown.Contains(field.GetTopLeft()) && shown.Contains(field.GetBottomLeft()))
            << "Tab " << i + 1 << ": the field at " << field.y << " is outside 0-" << shown.height;
        int x = 0, y = 0;
        record->GetViewStart(&x, &y);
        scrolled = std::max(scrolled, y);
        if (i == 20) {
            test::TakeScreenshot("keys_small_record_window");
            Key('q');
            CStyledString typed;
            ReadControlStyledText(*focus, typed);
            EXPECT_EQ(typed.GetText().substr(typed.GetText().size() - 1), "q");
        }
    }
    EXPECT_GT(scrolled, 0) << "the form never needed scrolling";

    record->Scroll(0, 0);
    Settle();
    test::PointAt(*record, wxPoint(record->GetClientSize().x / 2, record->GetClientSize().y / 2));
    ASSERT_TRUE(test::TurnWheel(1));
    Settle();
    int x = 0, y = 0;
    record->GetViewStart(&x, &y);
    EXPECT_EQ(y, 3 * CExtendedScrollView::kLineStep);
    ASSERT_TRUE(test::TurnWheel(-1));
    Settle();
    record->GetViewStart(&x, &y);
    EXPECT_EQ(y, 0);
}

// In a record list, Ctrl+C puts the highlighted records' references as text beside the records
// themselves, so another program pastes them; Enter opens each highlighted record, asking
// first when there are many.
TEST_F(WindowKeys, TheRecordListCopiesTextAndOpensEachHighlightedRecord)
{
    DBDocument& doc = StartWith(MakeDatabase("refs.qdt", 12));
    CitationLayout layout;
    ASSERT_TRUE(GetCopySpecialSettings(doc, layout));
    layout.bibliography.outputStylePath = (fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos").string();
    SetCopySpecialSettings(doc, layout);
    DBRecordListView* view = AllRecords();
    ASSERT_TRUE(view);
    wxWindow* grid = view->GetListBox().GridWindow();
    grid->SetFocus();
    Focus();
    test::PointAt(*grid, wxPoint(60, 40));
    {
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
    }
    Key('c', wxMOD_CONTROL);
    wxTextDataObject text;
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        ASSERT_TRUE(wxTheClipboard->GetData(text));
    }
    EXPECT_NE(text.GetText().Find(wxS("Author1")), wxNOT_FOUND) << text.GetText();
    EXPECT_TRUE(ClipboardHoldsRecords());

    // Three highlighted rows and Enter: three record windows, the first in front.
    auto& list = view->GetListBox();
    list.GridWindow()->MoveCurrentRow(0, 0);
    list.GridWindow()->MoveCurrentRow(2, kGridKeyShift);
    Settle();
    ASSERT_EQ(list.GetSelection().Count(), 3);
    Key(WXK_RETURN);
    EXPECT_EQ(doc.GetRecordTemplate().GetOpenRecords().size(), 3u);
    auto* front = FrontView<RecordEditView>();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->GetRecord()->GetRecordNumber(), list.GetSelection().NextMember(-1));

    // All twelve: a question first, and Cancel opens nothing more.
    test::ChooseMenu(Main(), wxS("Window"), wxS("1 refs"));
    grid->SetFocus();
    Key('a', wxMOD_CONTROL);
    ASSERT_EQ(list.GetSelection().Count(), 12);
    prompt.Answer({IDCANCEL});
    Key(WXK_RETURN);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("12 highlighted records"), std::string::npos);
    EXPECT_EQ(doc.GetRecordTemplate().GetOpenRecords().size(), 3u);
}

} // namespace
} // namespace qx
