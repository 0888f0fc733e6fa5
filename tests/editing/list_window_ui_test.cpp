// The list window as a user meets it: the entries of a term or journal list in key order,
// Add, Edit and Delete through the toolbar, the keys and the entry dialogs, the highlight
// under clicks, and Import and Export through their file dialogs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <fstream>
#include <iterator>

#include "editing/lists/list_documents.h"
#include "editing/lists/list_entry_dialogs_ui.h"
#include "editing/lists/list_window_ui.h"
#include "foundation/doc_view_host.h"
#include "foundation/document_dialogs.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/foundation_services.h"
#include "foundation/grid/grid_body_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// Fills the entry dialog's fields (and presses OK), or checks what it shows.
class EntryDialogAnswer : public wxExpectModalBase<CListEntryDlg, EntryDialogAnswer> {
public:
    // Texts are matched to the dialog's fields by position, and an empty shot means no screenshot
    // is taken.
    EntryDialogAnswer(std::vector<std::string> texts, int code, std::string shot = {})
        : m_texts(std::move(texts)), m_code(code), m_shot(std::move(shot))
    {
    }

protected:
    // Runs in place of the modal loop, so the dialog cannot wait for a second try: a refused OK
    // ends as wxID_CANCEL and the caller carries on as if the user had cancelled.
    int OnInvoked(CListEntryDlg* dialog) const override
    {
        for (size_t i = 0; i < m_texts.size(); ++i)
            SetControlStyledText(*dialog->Field(static_cast<int>(i)), CStyledString(m_texts[i]));
        if (!m_shot.empty()) {
            dialog->Show(); // shown for the screenshot only: the hook stands in for ShowModal
            test::TakeScreenshot(m_shot);
            dialog->Hide();
        }
        // No OK button is pressed here, so the transfer that checks the fields and hands them over
        // is called directly. Any code other than wxID_OK skips it.
        if (m_code == wxID_OK && !dialog->TransferDataFromWindow())
            return wxID_CANCEL;
        return m_code;
    }

private:
    std::vector<std::string> m_texts;
    int m_code;
    std::string m_shot;
};

// Each test gets its own folder, main frame and document manager. The host and the frame factory
// are installed globally, so the destructor must take them out again before the members they point
// to are gone.
class ListWindowUi : public ::testing::Test {
protected:
    ListWindowUi()
    {
        SetDocViewHost(&host);
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("Quillex 5"), wxDefaultPosition,
                                         wxSize(900, 600));
        parent->Show();
        factory = std::make_unique<WxFrameFactory>(parent);
        InstallListWindows(*factory);
        SetFrameFactory(factory.get());
        // Both templates use the same frame, view and file version; the document class, the
        // strings and the file kind are what tell journal lists from term lists.
        manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
            133, kJournalListDocStrings, [] { return new CJournalListDoc; }, "CListFrame",
            &CGenericListView::Create, kJournalListFileKind, kListFileVersion));
        manager.AddDocTemplate(std::make_unique<CFileDocTemplate>(
            134, kTermListDocStrings, [] { return new CTermListDoc; }, "CListFrame",
            &CGenericListView::Create, kTermListFileKind, kListFileVersion));
    }
    // Documents close first, while the frame factory and the host are still installed. Destroy
    // only queues a top-level window for deletion at idle time, so events are pumped once more
    // before the host is removed.
    ~ListWindowUi() override
    {
        manager.CloseAllDocuments(true);
        Pump();
        SetFrameFactory(nullptr);
        parent->Destroy();
        Pump();
        SetDocViewHost(nullptr);
    }
    // Several rounds, because handling one event may queue another. The true argument makes a
    // nested Yield return quietly instead of asserting.
    static void Pump()
    {
        for (int i = 0; i < 3; ++i)
            wxTheApp->Yield(true);
    }

    // A list file of the entries, opened in its window.
    template <class Doc> CListFrame* Open(const std::string& name, std::vector<ListEntry> entries)
    {
        {
            Doc doc;
            // This document lives on the stack, so closing it must not delete it.
            doc.m_bAutoDelete = false;
            // The test's folder starts without the file, so opening has to create it.
            EXPECT_TRUE(doc.OpenFile(dir.File(name), kOpenCreateIfMissing));
            for (const ListEntry& entry : entries)
                doc.GetListFile().AddListEntry(entry);
            // Closed before the manager opens the same path, so the window shows what was read
            // back from the file and not this object's memory.
            doc.OnCloseDocument();
        }
        document = dynamic_cast<CGenericListDoc*>(manager.OpenDocumentFile(dir.File(name)));
        Pump();
        // Null when the active child is not a list window, which is why the tests assert the frame
        // before using it.
        return dynamic_cast<CListFrame*>(parent->GetActiveChild());
    }
    static CGenericListView& View(CListFrame* frame) { return *frame->GetListView(); }
    static CListEntryGrid& Grid(CListFrame* frame) { return View(frame).Grid(); }
    // Asks the frame as a menu or toolbar would when it updates an item, so the answer comes
    // through the window's own command routing.
    static bool Enabled(CListFrame* frame, unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(*frame);
        return ui.m_bEnabled;
    }
    // The texts of column c, row by row, as the grid shows them.
    static std::vector<std::string> Column(CListFrame* frame, int c)
    {
        std::vector<std::string> texts;
        CListEntryGrid& grid = Grid(frame);
        // Reads the grid's row data, not its pixels. The column must exist in each row: 0 or 1 for
        // terms, 0 to 2 for journals.
        for (int32_t r = 0; r < grid.Grid().GetRowCount(); ++r)
            texts.push_back(grid.EntryRows().GetRow(r).texts[static_cast<size_t>(c)].GetText());
        return texts;
    }
    // A mouse press and release on row r, with keys.
    static void Click(CListFrame* frame, int32_t row, bool ctrl = false, bool shift = false)
    {
        GridBody* body = Grid(frame).GridWindow();
        // Aims at the middle of the row, counted from the first visible one. With rows 20 pixels
        // high and top row 1, row 3 gives 2 * 20 + 10 = 50. The row must be scrolled into view.
        const int y = (row - body->GetTopRow()) * body->GetRowHeight() + body->GetRowHeight() / 2;
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.m_x = 10;
            event.m_y = y;
            event.m_controlDown = ctrl;
            event.m_shiftDown = shift;
            // The button counts as down during the press only; by the release event it is already
            // up.
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.SetEventObject(body);
            body->ProcessWindowEvent(event);
        }
    }
    // Sends wxEVT_CHAR_HOOK, which wx passes up through the parent windows, so shortcuts handled
    // above the grid are reached too. Only Ctrl and Alt are taken from the modifiers; Shift is
    // ignored.
    static void Key(CListFrame* frame, int code, int modifiers = wxMOD_NONE)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        key.m_altDown = (modifiers & wxMOD_ALT) != 0;
        key.SetEventObject(Grid(frame).GridWindow());
        Grid(frame).GridWindow()->ProcessWindowEvent(key);
        Pump();
    }
    // Returns the prompts since the last call and forgets them, so each check sees only its own.
    // Called for its effect alone, it drops prompts a test has no interest in.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const ShownPrompt& shown : prompt.Shown())
            texts.push_back(shown.text);
        prompt.Clear();
        return texts;
    }

    // Members are destroyed in reverse order, so the manager goes before the factory and the host,
    // and the folder goes last, after whatever had files open in it.
    test::TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    // Not owned through a smart pointer: wx deletes the frame after Destroy.
    wxAuiMDIParentFrame* parent = nullptr;
    std::unique_ptr<WxFrameFactory> factory;
    CFileDocManager manager;
    // Set by Open to the document it opened last, or null if that failed; not owned here.
    CGenericListDoc* document = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(ListWindowUi, AnEmptyListOffersOnlyAdd)
{
    CListFrame* frame = Open<CTermListDoc>("empty.qjl", {});
    ASSERT_TRUE(frame);
    EXPECT_EQ(Grid(frame).Grid().GetRowCount(), 0);
    EXPECT_TRUE(Enabled(frame, ID_LIST_ADD_ENTRY));
    for (unsigned id :
         {ID_LIST_EDIT_ENTRY, ID_LIST_DELETE_ENTRIES, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL})
        EXPECT_FALSE(Enabled(frame, id)) << id;
    EXPECT_EQ(Grid(frame).Grid().GetColumnCount(), 2);
}

TEST_F(ListWindowUi, PropertiesInTheMenuEditTheListsComment)
{
    CListFrame* frame = Open<CTermListDoc>("terms.qjl", {});
    ASSERT_TRUE(frame);
    const std::unique_ptr<wxMenu> menu = View(frame).MakeContextMenu();
    wxMenuItem* properties = nullptr;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetItemLabelText() == wxString(wxS("Properties...")))
            properties = item;
    ASSERT_TRUE(properties);
    // The id is taken from the menu item itself, so the test follows what the menu would really
    // send.
    const unsigned id = CommandOfWxId(properties->GetId());
    EXPECT_TRUE(Enabled(frame, id));
    // Stands in for the properties dialog; returning true accepts the new comment.
    FilePropertiesSlot().Install([](FileProperties& shown) {
        EXPECT_EQ(shown.fileName, "terms.qjl");
        shown.comment = "Keywords of the muscle project";
        return true;
    });
    EXPECT_TRUE(frame->OnCmdMsg(id, nullptr));
    // The slot outlives this test, so the headless default goes back in before other tests run.
    FilePropertiesSlot().Install(FoundationHeadlessServices().fileProperties);
    EXPECT_EQ(document->GetCommentString(), "Keywords of the muscle project");
}

TEST_F(ListWindowUi, TermsAreAddedEditedAndDeletedThroughTheToolbarKeysAndDialogs)
{
    // Added out of order on purpose: the columns below must come out sorted by key, each
    // definition still beside its term.
    CListFrame* frame = Open<CTermListDoc>(
        "terms.qjl", {{"Beta", "second"}, {"Alpha", "first"}, {"Delta", ""}, {"Gamma", ""}});
    ASSERT_TRUE(frame);
    EXPECT_EQ(Column(frame, 0), (Strings{"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(Column(frame, 1), (Strings{"first", "second", "", ""}));

    // F9: the Edit Term dialog; an empty term is refused and the dialog stays open.
    prompt.Answer({IDOK});
    // The answer to the message had to be queued beforehand, since the message appears while the
    // dialog is being answered. The refused entry then leaves the four rows as they were.
    wxTEST_DIALOG(Key(frame, WXK_F9), EntryDialogAnswer({"", "no term"}, wxID_OK));
    EXPECT_EQ(Shown(), (Strings{"You must enter at least one character."}));
    EXPECT_EQ(Grid(frame).Grid().GetRowCount(), 4);
    wxTEST_DIALOG(Key(frame, WXK_F9),
                  EntryDialogAnswer({"Epsilon", "new"}, wxID_OK, "list-window-edit-term"));
    EXPECT_EQ(Column(frame, 0), (Strings{"Alpha", "Beta", "Delta", "Epsilon", "Gamma"}));
    // The new entry is the current row, highlighted alone.
    EXPECT_EQ(Grid(frame).EntryRows().CurrentRow(), 3);
    EXPECT_EQ(Grid(frame).Selection().Rows(), (std::set<int32_t>{3}));

    // Enter edits the current row; a new key moves the entry.
    Click(frame, 1);
    EXPECT_TRUE(Enabled(frame, ID_LIST_EDIT_ENTRY));
    // Enter goes to the grid as a plain key-down event, unlike the shortcuts sent by Key. Row 1 is
    // Beta; renamed to Zeta it sorts last, so the current row must follow it from 1 to 4.
    wxTEST_DIALOG(
        {
            wxKeyEvent enter(wxEVT_KEY_DOWN);
            enter.m_keyCode = WXK_RETURN;
            Grid(frame).GridWindow()->ProcessWindowEvent(enter);
            Pump();
        },
        EntryDialogAnswer({"Zeta", "was beta"}, wxID_OK));
    EXPECT_EQ(Column(frame, 0), (Strings{"Alpha", "Delta", "Epsilon", "Gamma", "Zeta"}));
    EXPECT_EQ(Column(frame, 1), (Strings{"first", "", "new", "", "was beta"}));
    EXPECT_EQ(Grid(frame).EntryRows().CurrentRow(), 4);

    // Ctrl+click two more rows: Edit needs exactly one; Delete asks, then removes those rows.
    Click(frame, 0);
    // Ctrl adds to the highlight that the plain click on row 0 started. Rows 0, 2 and 3 are Alpha,
    // Epsilon and Gamma, so Delta and Zeta are what the delete must leave.
    Click(frame, 2, true);
    Click(frame, 3, true);
    EXPECT_EQ(Grid(frame).Selection().Rows(), (std::set<int32_t>{0, 2, 3}));
    EXPECT_FALSE(Enabled(frame, ID_LIST_EDIT_ENTRY));
    test::TakeScreenshot("list-window-terms");
    prompt.Answer({IDCANCEL});
    // RunCommand is true even though the question is cancelled: the command was handled, but no
    // row goes and the highlight stays for the next try.
    EXPECT_TRUE(frame->RunCommand(ID_LIST_DELETE_ENTRIES));
    EXPECT_EQ(Shown(), (Strings{"Are you sure you want to delete the 3 highlighted terms?"}));
    EXPECT_EQ(Grid(frame).Grid().GetRowCount(), 5);
    prompt.Answer({IDOK});
    Key(frame, 'D', wxMOD_ALT);
    EXPECT_EQ(Column(frame, 0), (Strings{"Delta", "Zeta"}));
    // Checks the list file as well as the grid, so a row that vanished only from view would be
    // noticed.
    EXPECT_EQ(document->GetListFile().EntryCount(), 2u);
    // Drops the question just answered, so that the next check sees the one-term wording alone.
    Shown();

    // The Delete key, one row.
    Click(frame, 1);
    prompt.Answer({IDOK});
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    Grid(frame).GridWindow()->ProcessWindowEvent(del);
    Pump();
    EXPECT_EQ(Shown(), (Strings{"Are you sure you want to delete the one highlighted term?"}));
    EXPECT_EQ(Column(frame, 0), (Strings{"Delta"}));
}

TEST_F(ListWindowUi, ShiftClickAndDragHighlightRanges)
{
    std::vector<ListEntry> entries;
    for (char c = 'A'; c <= 'J'; ++c)
        entries.emplace_back(std::string("Term ") + c, "");
    CListFrame* frame = Open<CTermListDoc>("range.qjl", entries);
    ASSERT_TRUE(frame);
    Click(frame, 2);
    // The plain click on row 2 is the anchor, and Shift fills in the rows up to 5.
    Click(frame, 5, false, true);
    EXPECT_EQ(Grid(frame).Selection().Rows(), (std::set<int32_t>{2, 3, 4, 5}));

    // Press on row 1, drag to row 4, back to row 2, release.
    GridBody* body = Grid(frame).GridWindow();
    const int h = body->GetRowHeight();
    // Rows are counted from the window's top without regard to scrolling, so this holds only while
    // row 0 is the top row.
    auto mouse = [&](wxEventType type, int32_t row) {
        wxMouseEvent event(type);
        event.m_x = 10;
        event.m_y = row * h + h / 2;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(body);
        body->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, 1);
    mouse(wxEVT_MOTION, 4);
    EXPECT_EQ(Grid(frame).Selection().Rows(), (std::set<int32_t>{1, 2, 3, 4}));
    // The range runs from the pressed row to the row under the mouse, so moving back from 4 to 2
    // must release rows 3 and 4.
    mouse(wxEVT_MOTION, 2);
    mouse(wxEVT_LEFT_UP, 2);
    EXPECT_EQ(Grid(frame).Selection().Rows(), (std::set<int32_t>{1, 2}));
    EXPECT_TRUE(frame->RunCommand(ID_EDIT_SELECT_ALL));
    EXPECT_EQ(Grid(frame).Selection().Count(), 10);
}

TEST_F(ListWindowUi, JournalListColumnsImportAndExport)
{
    // Written before the window opens, since the saved widths are to shape its columns from the
    // start.
    WriteProfileString(kListOptionsSection, "Column Widths.2", "200,100,100");
    CListFrame* frame =
        Open<CJournalListDoc>("journals.qjl", {{"Journal of Physiology", "J Physiol", ""}});
    ASSERT_TRUE(frame);
    CListEntryGrid& grid = Grid(frame);
    ASSERT_EQ(grid.Grid().GetColumnCount(), 3);
    const int w0 = grid.Grid().GetColumnWidth(0), w1 = grid.Grid().GetColumnWidth(1),
              w2 = grid.Grid().GetColumnWidth(2);
    // Checks proportions, not pixels: 200,100,100 means the first column is twice each other one,
    // within 4 percent. A width of 200 allows a difference of 8.
    EXPECT_NEAR(w0, 2 * w1, w0 / 25);
    EXPECT_NEAR(w1, w2, w1 / 25);

    // Import: the DOS question, then the lines; the window shows the new entries.
    const std::string text = dir.File("journals.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import. Its two lines try both forms, tabs and braces.
    std::ofstream(text, std::ios::binary) << "Nature\tNat\tweekly\r\nCell{Cell Press}\r\n";
    prompt.Answer({IDNO});
    std::filesystem::path chosen = text;
    // The path is captured by reference, so assigning to it later also steers the export.
    View(frame).SetPathAsker([&](bool) { return chosen; });
    EXPECT_TRUE(frame->RunCommand(ID_IMPORT_LIST_TEXT_FILE));
    EXPECT_EQ(Shown(), (Strings{"Do you wish to translate DOS extended characters to the closest "
                                "match in the Windows character set?"}));
    EXPECT_EQ(Column(frame, 0), (Strings{"Cell", "Journal of Physiology", "Nature"}));
    EXPECT_EQ(Column(frame, 2), (Strings{"", "", "weekly"}));

    // Ctrl+D deletes in a journal list; Alt+D does not.
    Click(frame, 0);
    Key(frame, 'D', wxMOD_ALT);
    EXPECT_TRUE(Shown().empty());
    prompt.Answer({IDOK});
    Key(frame, 'D', wxMOD_CONTROL);
    EXPECT_EQ(Column(frame, 0), (Strings{"Journal of Physiology", "Nature"}));
    test::TakeScreenshot("list-window-journals");

    const std::string out = dir.File("out.txt").string();
    chosen = out;
    EXPECT_TRUE(frame->RunCommand(ID_EXPORT_LIST));
    std::ifstream in(out, std::ios::binary);
    // Binary mode keeps the line ends visible. An empty last column still gets its tab, hence the
    // tab right before the first line's CR LF.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "Journal of Physiology\tJ Physiol\t\r\nNature\tNat\tweekly\r\n");
}

} // namespace
} // namespace qx
