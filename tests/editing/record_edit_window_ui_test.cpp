#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <wx/dnd.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "editing/record_rows.h"
#include "editing/record_window_askers.h"
#include "foundation/styled_text/insert_symbol_dialog_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/command_ids.h"
#include "tests/database/db_database_test_access.h"
#include "tests/editing/record_edit_window_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using RecordEditWindowUiTest = test::RecordWindowFixture;

TEST_F(RecordEditWindowUiTest, OpensWithTheWorkformRowsAndTheRecordInTheToolbar)
{
    settings::ShowEmptyFields.Set(1);
    const int32_t n = AddFilled(0, "17",
                                {{1, "Smith, J.//Jones, K."},
                                 {4, "Growing rows in record windows"},
                                 {10, "Journal of Tests"},
                                 {20, "1999"},
                                 {12, "On Request, 10/01/1999"},
                                 {42, "Note"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    test::TakeScreenshot("record-journal-article-drawn");
    EXPECT_EQ(wxString(frame->GetWorkformChoice()->GetStringSelection()), wxS("Journal, Article"));
    EXPECT_EQ(frame->GetRecordIdEdit()->GetValue(), wxS("17"));

    // Every field of the workform has its row, labelled with the workform's names.
    for (const auto& [field, label] : BuiltInWorkforms()[0].fields) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(view.GetFieldEditor(field));
    }
    EXPECT_FALSE(view.GetFieldEditor(9));
    EXPECT_EQ(view.GetFieldLabel(4)->GetLabel(), wxS("Article Title (04):"));
    EXPECT_EQ(view.GetFieldEditor(4)->GetValue(), wxS("Growing rows in record windows"));

    // Field 12 is split into status and date.
    ASSERT_TRUE(view.IsReprintMode());
    EXPECT_EQ(view.GetFieldEditor(12)->GetValue(), wxS("On Request"));
    EXPECT_EQ(view.GetDateEditor()->GetValue(), wxS("10/01/1999"));
    test::TakeScreenshot("record-journal-article");

    // Without empty fields only the filled rows stay.
    frame->RunCommand(ID_SHOW_EMPTY_FIELDS);
    EXPECT_FALSE(view.GetFieldEditor(3));
    EXPECT_TRUE(view.GetFieldEditor(42));
    settings::ShowEmptyFields.Set(1);
}

TEST_F(RecordEditWindowUiTest, TypingGrowsTheRowAndBoldTextIsStoredBold)
{
    const int32_t n = AddFilled(0, "1", {{4, "Short"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    CPaigeEdit* title = view.GetFieldEditor(4);
    CPaigeEdit* below = view.GetFieldEditor(10);
    ASSERT_TRUE(title && below);
    const int height = title->GetSize().GetHeight();
    const int belowTop = below->GetPosition().y;

    title->SetFocus();
    title->SetInsertionPointEnd();
    title->WriteText(wxS("\nsecond line\nthird line"));
    Pump();
    EXPECT_GT(title->GetSize().GetHeight(), height);
    EXPECT_GT(below->GetPosition().y, belowTop);

    // Ctrl+B, then typed text is bold; Save Record stores the runs.
    EXPECT_TRUE(title->HandleShortcutKey('B', true, false, false));
    title->WriteText(wxS(" bold"));
    EXPECT_TRUE(frame->RunCommand(ID_RECORD_SAVE));
    const auto stored = Stored(n);
    const CStyledString& field = stored->GetField(4);
    EXPECT_EQ(field.GetText(), "Short\rsecond line\rthird line bold");
    ASSERT_GE(field.GetRuns().GetSize(), 2);
    const FormatRun& last = field.GetRuns()[field.GetRuns().GetSize() - 1];
    EXPECT_EQ(last.styleBits & FormatRun::kBold, FormatRun::kBold);
    EXPECT_EQ(last.length, 5);
    EXPECT_FALSE(Record(frame).IsModified());
}

TEST_F(RecordEditWindowUiTest, AGrowingFieldRepaintsTheRowsItMoves)
{
    settings::ShowEmptyFields.Set(1);
    const int32_t n = AddFilled(0, "1", {{4, "Short"}, {20, "1999"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    ASSERT_FALSE(view.HasFieldEditorMade(20)); // drawn by the view itself
    Pump();
    wxRegion painted;
    view.Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted.Union(view.GetUpdateRegion());
        event.Skip();
    });
    CPaigeEdit* title = view.GetFieldEditor(4);
    title->SetFocus();
    title->SetInsertionPointEnd();
    title->WriteText(wxS("\nsecond line\nthird line"));
    // The drawn year row moved down: its old and new places are painted again. The server's
    // expose events arrive when they do, so the test waits for them a little.
    const wxPoint year = view.GetFieldLabel(20)->GetPosition() + wxPoint(200, 4);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    do
        Pump();
    while (painted.Contains(year) != wxInRegion && std::chrono::steady_clock::now() < until);
    EXPECT_EQ(painted.Contains(year), wxInRegion) << year.x << "," << year.y;
}

TEST_F(RecordEditWindowUiTest, F4StepsForwardAndF3Back)
{
    const int32_t a = AddFilled(0, "1", {{4, "First"}});
    const int32_t b = AddFilled(0, "2", {{4, "Second"}});
    const int32_t c = AddFilled(0, "3", {{4, "Third"}});
    RecordSet list;
    for (int32_t n : {a, b, c})
        list.Add(n);
    RecordEditFrame* frame = Open(a, &list);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(View(frame).GetNavigationState().hasPrevious);

    // An edit is saved on the way when the user says Yes.
    View(frame).GetFieldEditor(4)->WriteText(wxS("Edited "));
    prompt.Answer({IDYES});
    EXPECT_TRUE(frame->RunCommand(ID_NEXT_RECORD));
    Pump();
    EXPECT_EQ(Stored(a)->GetField(4).GetText(), "Edited First");
    EXPECT_EQ(Record(frame).GetRecordNumber(), b);
    EXPECT_EQ(View(frame).GetFieldEditor(4)->GetValue(), wxS("Second"));
    EXPECT_TRUE(frame->RunCommand(ID_NEXT_RECORD));
    EXPECT_EQ(Record(frame).GetRecordNumber(), c);
    EXPECT_FALSE(frame->RunCommand(ID_NEXT_RECORD)); // the last: disabled
    EXPECT_TRUE(frame->RunCommand(ID_PREVIOUS_RECORD));
    EXPECT_EQ(Record(frame).GetRecordNumber(), b);
    EXPECT_TRUE(frame->RunCommand(ID_FIRST_RECORD));
    EXPECT_EQ(Record(frame).GetRecordNumber(), a);

    // Marked steps skip unmarked records.
    db().MarkRecord(c);
    View(frame).UpdateNavigationState();
    EXPECT_TRUE(frame->RunCommand(ID_NEXT_MARKED));
    EXPECT_EQ(Record(frame).GetRecordNumber(), c);
}

TEST_F(RecordEditWindowUiTest, F9OpensANewRecordOfTheDefaultWorkform)
{
    const int32_t n = AddFilled(6, "1", {{4, "A chapter"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->RunCommand(ID_NEW_RECORD));
    Pump();
    auto* created = dynamic_cast<RecordEditFrame*>(parent->GetActiveChild());
    ASSERT_TRUE(created && created != frame);
    EXPECT_EQ(Record(created).GetRecordNumber(), kNewRecordNumber);
    EXPECT_EQ(Record(created).GetWorkform(), 0); // "Journal, Article"
    EXPECT_TRUE(View(created).IsNewRecordEntry());

    // In the new-record window F9 stores what was typed and offers the next empty record.
    View(created).GetFieldEditor(4)->WriteText(wxS("Typed"));
    const int32_t before = db().GetAllRecords().Count();
    EXPECT_TRUE(created->RunCommand(ID_NEW_RECORD));
    Pump();
    EXPECT_EQ(db().GetAllRecords().Count(), before + 1);
    EXPECT_EQ(Record(created).GetRecordNumber(), kNewRecordNumber);
    EXPECT_EQ(View(created).GetFieldEditor(4)->GetValue(), wxS(""));
}

TEST_F(RecordEditWindowUiTest, ChangingWorkformKeepsSharedFields)
{
    const int32_t n = AddFilled(0, "1", {{1, "Smith, J."}, {4, "A chapter title"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    wxChoice* choice = frame->GetWorkformChoice();
    choice->SetStringSelection(wxS("Book, Chapter"));
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    Pump();
    RecordEditView& view = View(frame);
    EXPECT_EQ(Record(frame).GetWorkform(), 6);
    EXPECT_TRUE(Record(frame).IsModified());
    ASSERT_TRUE(view.GetFieldEditor(9)); // the book title row appears
    EXPECT_EQ(view.GetFieldEditor(4)->GetValue(), wxS("A chapter title"));
    EXPECT_EQ(view.GetFieldLabel(4)->GetLabel(), wxS("Chapter Title (04):"));
    EXPECT_EQ(settings::DefaultWorkform.Get(), "Book, Chapter");
    view.GetFieldEditor(9)->WriteText(wxS("The Book"));
    view.GetFieldEditor(19)->WriteText(wxS("Test Press"));
    test::TakeScreenshot("record-book-chapter");
    settings::DefaultWorkform.Set("Journal, Article");
}

TEST_F(RecordEditWindowUiTest, DeleteAsksThenClosesTheWindow)
{
    const int32_t n = AddFilled(0, "1", {{4, "Doomed"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    prompt.Answer({IDCANCEL});
    EXPECT_TRUE(frame->RunCommand(ID_DELETE_RECORD));
    EXPECT_TRUE(db().GetAllRecords().Contains(n));
    prompt.Answer({IDOK});
    EXPECT_TRUE(frame->RunCommand(ID_DELETE_RECORD));
    Pump();
    EXPECT_FALSE(db().GetAllRecords().Contains(n));
    EXPECT_FALSE(records().FindRecordWindow(n));
    EXPECT_EQ(ShownTexts().back(), "Are you sure you want to delete the current record?");
}

TEST_F(RecordEditWindowUiTest, FieldsNeverPassTheLimit)
{
    const int32_t n = AddFilled(0, "1", {{4, "Title"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    CPaigeEdit* notes = View(frame).GetFieldEditor(42);
    ASSERT_TRUE(notes);
    prompt.Answer({IDOK});
    notes->WriteText(wxS("kept "));
    notes->WriteText(wxString('x', kMaxFieldLength));
    Pump();
    EXPECT_LE(notes->GetTextLength(), kMaxFieldLength);
    EXPECT_EQ(notes->GetTextRange(0, 5), "kept ");
    ASSERT_FALSE(ShownTexts().empty());
    EXPECT_NE(ShownTexts().back().find("32,000"), std::string::npos);

    // Text that reached an editor past the limit some other way is not saved.
    SetControlStyledText(*notes, CStyledString(std::string(kMaxFieldLength + 5, 'y')));
    notes->SetModified(true);
    prompt.Answer({IDOK, IDOK});
    EXPECT_FALSE(View(frame).UpdateData(true));
    EXPECT_TRUE(Record(frame).GetField(42).IsEmpty());
}

TEST_F(RecordEditWindowUiTest, ContextMenuOffersTheRecordAndFieldCommandsEnabledAsTheyApply)
{
    const int32_t n = AddFilled(0, "1", {{4, "Title"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    CPaigeEdit* title = view.GetFieldEditor(4);
    Focus(title);

    std::vector<std::pair<int32_t, bool>> copies;
    RecordCopierSlot().Install([&](DBDocument&, const RecordSet& records, bool citations) {
        copies.push_back({records.NextMember(-1), citations});
    });
    const std::unique_ptr<wxMenu> menu = view.MakeContextMenu();
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            labels.push_back(WxToUtf8(item->GetItemLabelText()));
    EXPECT_EQ(labels, (std::vector<std::string>{"New Record", "Save Record", "Delete Record", "Cut",
                                                "Copy", "Paste", "Clear", "Select All", "Font...",
                                                "Insert Previous Field", "Insert Previous Record",
                                                "Insert Symbol...", "Insert Term...",
                                                "Copy Formatted Record", "Copy In-text Citation",
                                                "Find...", "Configure Edit Record..."}));
    // Every item reaches a handler of the window; Save waits for a change, the clipboard
    // commands for a selection or a clipboard.
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        CCmdUI update(CommandOfWxId(item->GetId()));
        update.DoUpdate(*frame);
        const std::string label = WxToUtf8(item->GetItemLabelText());
        const bool waits = label == "Save Record" || label == "Cut" || label == "Copy" ||
                           label == "Clear" || label == "Paste";
        EXPECT_EQ(update.m_bEnabled, !waits) << label;
    }
    EXPECT_TRUE(frame->RunCommand(ID_COPY_INTEXT_CITATION));
    EXPECT_TRUE(frame->RunCommand(ID_COPY_FORMATTED));
    EXPECT_EQ(copies, (std::vector<std::pair<int32_t, bool>>{{n, true}, {n, false}}));

    if (std::getenv("QX_SHOT_DIR")) {
        view.CallAfter([] {
            test::TakeScreenshot("record_context_menu");
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        view.ShowContextMenu(title->GetPosition() + wxPoint(40, 10));
    }
}

// A long URL wraps after its slashes, in the row the window draws before the field is reached
// and in the field's editor alike, and goes on doing so as more is written; the record stores
// exactly what was written.
TEST_F(RecordEditWindowUiTest, ALongUrlWrapsAfterItsSlashes)
{
    const std::string url = "https://example.org/records/2024/volume-12/issue-3/articles/"
                            "sleep-and-memory-in-older-adults/supplementary/table-4.pdf";
    settings::ShowEmptyFields.Set(1);
    const int32_t n = AddFilled(0, "1", {{4, "A title"}, {38, url.c_str()}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    frame->SetSize(wxSize(520, 700));
    Pump();
    RecordEditView& view = View(frame);
    ASSERT_FALSE(view.HasFieldEditorMade(38)); // drawn by the view
    int below = 39;
    while (below <= 45 && !view.GetFieldLabel(below))
        ++below;
    ASSERT_LE(below, 45) << "no row below the URL";
    const int drawnBelow = view.GetFieldLabel(below)->GetPosition().y;
    CPaigeEdit* field = view.GetFieldEditor(38);
    ASSERT_TRUE(field);
    Pump();
    // The editor's lines take the room the drawn row had.
    EXPECT_EQ(view.GetFieldLabel(below)->GetPosition().y, drawnBelow);

    const auto lines = [&] {
        std::vector<std::string> texts;
        const auto* paragraph = wxDynamicCast(field->GetBuffer().GetChild(0), wxRichTextParagraph);
        for (const wxRichTextLine* line : paragraph->GetLines()) {
            const wxRichTextRange range = line->GetAbsoluteRange();
            texts.push_back(field->GetRange(range.GetStart(), range.GetEnd() + 1).utf8_string());
        }
        return texts;
    };
    const auto expectSlashEnds = [](const std::vector<std::string>& texts) {
        ASSERT_GE(texts.size(), 3u);
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            EXPECT_EQ(texts[i].back(), '/') << texts[i];
    };
    expectSlashEnds(lines());

    Focus(field);
    field->SetInsertionPointEnd();
    field->WriteText(wxS("/appendix/figures/figure-2-sleep-stages.png"));
    Pump();
    expectSlashEnds(lines());
    const std::string typed = url + "/appendix/figures/figure-2-sleep-stages.png";
    EXPECT_EQ(field->GetValue().utf8_string(), typed);
    EXPECT_TRUE(frame->RunCommand(ID_RECORD_SAVE));
    EXPECT_EQ(Stored(n)->GetField(38).GetText(), typed);
}

TEST_F(RecordEditWindowUiTest, OpenFileOrUrlOpensTheSelectionElseTheAddressField)
{
    const int32_t n =
        AddFilled(0, "1", {{4, "See 12345678 or www.example.org"}, {38, "paper.pdf"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    std::vector<std::vector<std::string>> started;
    view.SetAddressLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    CPaigeEdit* title = view.GetFieldEditor(4);
    Focus(title);
    title->SetSel(16, 31); // "www.example.org"
    EXPECT_TRUE(frame->RunCommand(ID_OPEN_FILE_URL));
    title->SetSel(4, 12); // a PubMed id
    EXPECT_TRUE(frame->RunCommand(ID_OPEN_FILE_URL));
    title->SetSel(0, 0);
    EXPECT_TRUE(frame->RunCommand(ID_OPEN_FILE_URL));
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "http://www.example.org"}));
    EXPECT_EQ(started[1][1].rfind(kPubMedHost, 0), 0u);
    // A relative path is taken from the database's folder.
    EXPECT_EQ(started[2][1], (path.parent_path() / "paper.pdf").string());
}

} // namespace
} // namespace qx

namespace qx {
namespace {

TEST_F(RecordEditWindowUiTest, StyleCommandsAndInsertPreviousRecord)
{
    const int32_t before = AddFilled(6, "1", {{1, "Jones, K."}, {9, "The Book"}});
    const int32_t n = AddFilled(0, "2", {{1, "Smith, J."}, {4, "Partly bold"}});
    // Opening the first record, then the second, makes the first the previous record.
    DBRecord* first = OpenRecordEditWindow(*doc, before, nullptr, 0);
    ASSERT_TRUE(first);
    first->OnCloseDocument();
    Pump();
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);

    // Bold over a partly bold selection makes all of it bold (the toolbar's Bold button).
    CPaigeEdit* title = view.GetFieldEditor(4);
    Focus(title);
    EXPECT_EQ(view.GetCurrentEditor(), title);
    title->SetSel(0, 6);
    EXPECT_TRUE(frame->RunCommand(ID_FONT_BOLD));
    title->SetSel(0, 11);
    CCmdUI mixed(ID_FONT_BOLD);
    mixed.DoUpdate(*frame);
    EXPECT_EQ(mixed.m_nCheck, 2);
    EXPECT_TRUE(frame->RunCommand(ID_FONT_BOLD));
    CCmdUI bold(ID_FONT_BOLD);
    bold.DoUpdate(*frame);
    EXPECT_EQ(bold.m_nCheck, 1);

    EXPECT_TRUE(frame->RunCommand(ID_INSERT_PREVIOUS_RECORD));
    Pump();
    EXPECT_EQ(Record(frame).GetWorkform(), 6);
    EXPECT_EQ(view.GetFieldEditor(1)->GetValue(), wxS("Smith, J.//Jones, K."));
    ASSERT_TRUE(view.GetFieldEditor(9));
    EXPECT_EQ(view.GetFieldEditor(9)->GetValue(), wxS("The Book"));
    EXPECT_EQ(Record(frame).GetField(4).GetRuns()[0].styleBits & FormatRun::kBold,
              FormatRun::kBold);
    settings::DefaultWorkform.Set("Journal, Article");
}

TEST_F(RecordEditWindowUiTest, F5AfterF9CopiesTheFieldOfTheRecordJustStored)
{
    // As a person enters records: type, F9 to store and start the next, F5 in a field.
    RecordEditFrame* frame = Open(kNewRecordNumber);
    ASSERT_TRUE(frame);
    frame->Raise();
    RecordEditView& view = View(frame);
    const auto press = [](wxWindow* target, int key) {
        target->SetFocus();
        for (int i = 0; i < 100 && wxWindow::FindFocus() != target; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        wxUIActionSimulator().Char(key);
        for (int i = 0; i < 10; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    };
    CPaigeEdit* author = view.GetFieldEditor(1);
    ASSERT_TRUE(author);
    author->SetFocus();
    author->WriteText(wxS("Smith, J."));
    const int32_t before = db().GetAllRecords().Count();
    press(author, WXK_F9);
    EXPECT_EQ(db().GetAllRecords().Count(), before + 1);
    ASSERT_EQ(Record(frame).GetRecordNumber(), kNewRecordNumber);
    author = view.GetFieldEditor(1);
    ASSERT_TRUE(author);
    EXPECT_EQ(author->GetValue(), wxS(""));
    press(author, WXK_F5);
    EXPECT_EQ(view.GetFieldEditor(1)->GetValue(), wxS("Smith, J."));
}

TEST_F(RecordEditWindowUiTest, ClearingTheMarkedSetFromTheToolbarAsksFirst)
{
    const int32_t a = AddFilled(0, "1", {{4, "First"}});
    const int32_t b = AddFilled(0, "2", {{4, "Second"}});
    db().MarkRecord(a);
    db().MarkRecord(b);
    RecordEditFrame* frame = Open(a);
    ASSERT_TRUE(frame);
    wxToolBar* bar = frame->GetRecordToolBar();
    ASSERT_TRUE(bar && bar->FindById(static_cast<int>(ID_CLEAR_MARKED_SET)));
    const auto click = [&] {
        wxCommandEvent tool(wxEVT_TOOL, static_cast<int>(ID_CLEAR_MARKED_SET));
        tool.SetEventObject(bar);
        bar->ProcessWindowEvent(tool);
        Pump();
    };
    prompt.Answer({IDCANCEL});
    click();
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown().back().text.find("2 records are marked"), std::string::npos);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 2);
    // Enter at the question keeps the marks; one mark is told as one.
    EXPECT_EQ(prompt.Shown().back().style & MB_DEFMASK, MB_DEFBUTTON2);
    DBDatabaseTestAccess::ToggleMark(db(), b);
    prompt.Answer({IDCANCEL});
    click();
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown().back().text.rfind("Unmark the one marked record of ", 0), 0u)
        << prompt.Shown().back().text;
    prompt.Answer({IDOK});
    click();
    EXPECT_EQ(db().GetMarkedRecords().Count(), 0);
    test::TakeScreenshot("record_toolbar_clear_marked");
}

TEST_F(RecordEditWindowUiTest, GoToRecordFindsTheNearestKeyInTheOrderChosen)
{
    const int32_t brown = AddFilled(0, "1", {{1, "Brown, A."}, {4, "B"}});
    const int32_t smith = AddFilled(0, "2", {{1, "Smith, J."}, {4, "S"}});
    const int32_t adams = AddFilled(0, "3", {{1, "Adams, K."}, {4, "A"}});
    const int32_t outside = AddFilled(0, "4", {{1, "Smyth, P."}, {4, "O"}});
    RecordSet list;
    for (int32_t n : {brown, smith, adams})
        list.Add(n);
    RecordEditFrame* frame = Open(brown, &list);
    ASSERT_TRUE(frame);

    struct Answer {
        bool ok;
        const char* text;
        unsigned order;
    } answer{};
    unsigned offeredOrder = 99;
    GoToRecordSlot().Install([&](wxWindow&, DBDocument&, std::string& text, unsigned& order) {
        offeredOrder = order;
        text = answer.text;
        order = answer.order;
        return answer.ok;
    });
    const struct {
        Answer answer;
        int32_t shown;
    } cases[] = {
        {{true, "Sm", 1}, smith},   // Author/Title/Date; "Smyth" is not in the list
        {{true, "Zz", 1}, smith},   // nothing at or after: the last before
        {{true, "B", 1}, brown},    //
        {{false, "A", 1}, brown},   // cancelled
        {{true, "3", 0}, adams},    // record ID order
        {{true, "Smyt", 1}, smith}, // the nearest member of the list
    };
    for (const auto& c : cases) {
        answer = c.answer;
        frame->RunCommand(ID_FIND_RECORD);
        Pump();
        EXPECT_EQ(Record(frame).GetRecordNumber(), c.shown) << c.answer.text;
    }
    // The window's list keeps the order chosen last.
    EXPECT_EQ(View(frame).GetSortIndex(), 1);
    answer = {false, "", 0};
    frame->RunCommand(ID_FIND_RECORD);
    EXPECT_EQ(offeredOrder, 1u);
    EXPECT_NE(Record(frame).GetRecordNumber(), outside);
}

// Picks a symbol in the Insert Symbol dialog and closes it.
class SymbolChooser : public wxModalDialogHook {
public:
    SymbolChooser() { Register(); }
    ~SymbolChooser() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* symbols = dynamic_cast<CInsertSymbolDlg*>(dialog);
        if (!symbols)
            return wxID_NONE;
        ++shown;
        symbols->SelectCode(0xB1); // plus-minus
        symbols->InsertSelected();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(RecordEditWindowUiTest, InsertSymbolReplacesTheSelectionOfTheCurrentField)
{
    const int32_t n = AddFilled(0, "1", {{4, "5 x 2"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    CPaigeEdit* title = view.GetFieldEditor(4);
    Focus(title);
    title->SetSel(2, 3);
    SymbolChooser chooser;
    EXPECT_TRUE(frame->RunCommand(ID_INSERT_SYMBOL));
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(title->GetValue(), wxString::FromUTF8("5 \u00B1 2"));
    ASSERT_TRUE(view.UpdateData(true));
    EXPECT_EQ(Record(frame).GetField(4).GetText(), "5 \xB1 2");
}

TEST_F(RecordEditWindowUiTest, InsertTermPutsTheChosenTermsInAtTheCaretWithSeparators)
{
    const int32_t n = AddFilled(0, "1", {{1, "Smith, A."}, {4, "Title"}, {45, "alpha"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    CPaigeEdit* authors = view.GetFieldEditor(1);
    CPaigeEdit* title = view.GetFieldEditor(4);
    CPaigeEdit* keywords = view.GetFieldEditor(45);
    ASSERT_TRUE(authors && title && keywords);

    std::vector<std::string> chosen = {"Doe, J."};
    std::string askedKey, askedKind;
    RecordTermsSlot().Install([&](wxWindow&, DBDocument&, const std::string& key,
                                  const std::string& kind,
                                  const std::function<void(const CStyledString&)>& insert) {
        askedKey = key;
        askedKind = kind;
        for (const std::string& term : chosen)
            insert(CStyledString(term));
    });

    // F8 in the Authors field, caret at the end: "//" before the term, none after.
    Focus(authors);
    authors->SetSel(9, 9);
    wxKeyEvent f8(wxEVT_CHAR_HOOK);
    f8.m_keyCode = WXK_F8;
    f8.SetEventObject(authors);
    authors->ProcessWindowEvent(f8);
    EXPECT_EQ(askedKey, "AuthorList");
    EXPECT_EQ(askedKind, "Authors");
    EXPECT_EQ(authors->GetValue(), wxS("Smith, A.//Doe, J."));
    // Two terms chosen at the start: each takes its separator after it.
    authors->SetSel(0, 0);
    chosen = {"Roe, B.", "Poe, C."};
    EXPECT_TRUE(frame->RunCommand(ID_INSERT_TERM));
    EXPECT_EQ(authors->GetValue(), wxS("Roe, B.//Poe, C.//Smith, A.//Doe, J."));
    EXPECT_TRUE(Record(frame).IsModified());

    // The keywords' list button inserts into its own field while the caret is in the title,
    // and leaves the caret there.
    Focus(title);
    keywords->SetSel(5, 5);
    chosen = {"beta"};
    wxWindow* button = view.FindWindow(1023 + 45);
    ASSERT_TRUE(button && button->IsShown());
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    Pump();
    EXPECT_EQ(askedKey, "KeywordList");
    EXPECT_EQ(keywords->GetValue(), wxS("alpha/ beta"));
    EXPECT_EQ(title->GetValue(), wxS("Title"));
    EXPECT_EQ(view.GetCurrentEditor(), keywords);

    // A term that would pass the field limit is refused with its message.
    SetControlStyledText(*title, CStyledString(std::string(kMaxFieldLength - 3, 't')));
    Focus(title);
    title->SetSel(0, 0);
    chosen = {"Doe, J."};
    prompt.Answer({IDOK});
    EXPECT_TRUE(frame->RunCommand(ID_INSERT_TERM));
    EXPECT_EQ(title->GetTextLength(), kMaxFieldLength - 3);
    ASSERT_FALSE(ShownTexts().empty());
    EXPECT_NE(ShownTexts().back().find("32,000"), std::string::npos);

    ASSERT_TRUE(view.UpdateData(true));
    EXPECT_EQ(Record(frame).GetField(1).GetText(), "Roe, B.//Poe, C.//Smith, A.//Doe, J.");
    test::TakeScreenshot("record-insert-term");
}

} // namespace
} // namespace qx

namespace qx {
namespace {

// Tab as the keyboard sends it, and what follows it done.
void PressTab(bool shift)
{
    test::PressTab(shift);
    RecordEditWindowUiTest::Pump();
}

// The field whose editor has the focus; 0 for anything else (a list button).
int FocusedField(RecordEditView& view)
{
    for (int f = 1; f <= kRecordFieldCount; ++f)
        if (view.HasFieldEditorMade(f) && wxWindow::FindFocus() == view.GetFieldEditor(f))
            return f;
    return 0;
}

TEST_F(RecordEditWindowUiTest, RowsOutOfUseAreDrawnUntilAClickOrTabReachesThem)
{
    settings::ShowEmptyFields.Set(0);
    const BuiltInWorkform& chapter = BuiltInWorkforms()[6];
    ASSERT_EQ(chapter.name, "Book, Chapter");
    std::vector<int> fields;
    for (const auto& field : chapter.fields)
        if (field.first != kReprintField)
            fields.push_back(field.first);
    std::sort(fields.begin(), fields.end());
    // Czech, Greek and Chinese in the wrapped title: a drawn row breaks its lines as its
    // editor will in every script.
    std::string wraps = "A chapter title long enough to wrap";
    for (int i = 0; i < 8; ++i)
        wraps += " over and over, Příliš žluťoučký kůň, Ελληνική γλώσσα, 中文书名与作者";
    std::string notes;
    for (int line = 1; line <= 40; ++line)
        notes += "Note " + std::to_string(line) + "\r";
    const auto add = [&](const std::string& id, bool tall) {
        DBRecord record;
        record.SetWorkform(chapter.id);
        record.SetRecordIdText(id);
        for (const int f : fields)
            record.SetField(f, CStyledString("Field " + std::to_string(f)));
        record.SetField(4, Utf8ToStyled(wraps));
        record.SetField(6, CStyledString("First paragraph\rSecond\rThird"));
        if (tall)
            record.SetField(42, CStyledString(notes));
        const int32_t number = db().NextFreeRecordNumber();
        db().AddRecord(record, number);
        db().FlushHeader();
        return number;
    };
    const int32_t first = add("1", false);
    const int32_t second = add("2", true);
    const int32_t third = add("3", true);

    // Only the first and the last row are made at once; the others are drawn, as high as
    // their editors will be: making every editor moves no row.
    RecordEditFrame* frame = Open(first);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    test::TakeScreenshot("record-book-chapter-drawn");
    EXPECT_TRUE(view.HasFieldEditorMade(fields.front()));
    EXPECT_TRUE(view.HasFieldEditorMade(fields.back()));
    for (const int f : {4, 6, 9, 20})
        EXPECT_FALSE(view.HasFieldEditorMade(f)) << f;
    std::vector<int> tops;
    for (const int f : fields)
        tops.push_back(view.GetFieldLabel(f)->GetPosition().y);
    EXPECT_GT(tops[2] - tops[1], 2 * (tops[1] - tops[0])); // the wrapped title grew its row
    for (const int f : fields)
        ASSERT_TRUE(view.GetFieldEditor(f));
    Pump();
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(view.GetFieldLabel(fields[i])->GetPosition().y, tops[i]) << fields[i];
    EXPECT_EQ(view.GetFieldEditor(6)->GetValue(), wxS("First paragraph\nSecond\nThird"));
    test::TakeScreenshot("record-book-chapter-made");

    // Tab visits every field in order, scrolling the rows below into view; Shift+Tab goes
    // back round to the last one.
    frame = Open(second);
    ASSERT_TRUE(frame);
    RecordEditView& next = View(frame);
    for (int i = 0; i < 200 && !parent->IsActive(); ++i) {
        parent->Raise();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_FALSE(next.HasFieldEditorMade(9));
    next.GetFieldEditor(fields.front())->SetFocus();
    Pump();
    std::vector<int> visited{FocusedField(next)};
    for (int presses = 0; presses < 60 && visited.size() < fields.size(); ++presses) {
        PressTab(false);
        if (const int f = FocusedField(next); f != 0 && f != visited.back())
            visited.push_back(f);
    }
    EXPECT_EQ(visited, fields);
    const wxRect last = next.GetFieldEditor(fields.back())->GetRect();
    EXPECT_GT(last.GetTop(), 0);
    EXPECT_LE(last.GetBottom(), next.GetClientSize().GetHeight());
    test::TakeScreenshot("record-book-chapter-tabbed");
    next.GetFieldEditor(fields.front())->SetFocus();
    Pump();
    PressTab(true); // past the last row's list button, which Tab leaves out
    EXPECT_EQ(FocusedField(next), fields.back());

    // Scrolled by the bar, the drawn rows below show; a click on one goes into its editor.
    frame = Open(third);
    ASSERT_TRUE(frame);
    RecordEditView& clicked = View(frame);
    clicked.Scroll(0, clicked.GetVirtualSize().GetHeight());
    Pump();
    test::TakeScreenshot("record-book-chapter-scrolled");
    ASSERT_FALSE(clicked.HasFieldEditorMade(44));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(clicked.GetClientSize().GetWidth() / 2,
                              clicked.GetFieldLabel(44)->GetPosition().y + 4));
    click.SetEventObject(&clicked);
    clicked.ProcessWindowEvent(click);
    Pump();
    EXPECT_TRUE(clicked.HasFieldEditorMade(44));
    EXPECT_EQ(clicked.GetCurrentEditor(), clicked.GetFieldEditor(44));
    // Text dragged over a drawn row finds the row's editor there to drop into.
    clicked.Scroll(0, 0);
    Pump();
    ASSERT_FALSE(clicked.HasFieldEditorMade(20));
    ASSERT_TRUE(clicked.GetDropTarget());
    EXPECT_EQ(clicked.GetDropTarget()->OnDragOver(clicked.GetClientSize().GetWidth() / 2,
                                                  clicked.GetFieldLabel(20)->GetPosition().y + 4,
                                                  wxDragCopy),
              wxDragNone);
    Pump();
    EXPECT_TRUE(clicked.HasFieldEditorMade(20));
    settings::ShowEmptyFields.Set(1);
}

TEST_F(RecordEditWindowUiTest, DraggingPastAnEdgeScrollsOneStepAndLinesScrollByPixels)
{
    std::string notes;
    for (int line = 1; line <= 90; ++line)
        notes += "Line " + std::to_string(line) + "\r";
    const int32_t n = AddFilled(0, "1", {{4, "A short title"}, {42, notes.c_str()}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    RecordEditView& view = View(frame);
    CPaigeEdit* tall = view.GetFieldEditor(42);
    CPaigeEdit* shortOne = view.GetFieldEditor(4);
    ASSERT_TRUE(tall && shortOne);
    const int height = view.GetClientSize().GetHeight();
    ASSERT_GT(tall->GetSize().GetHeight(), height);
    const auto top = [&view] {
        int x = 0, y = 0;
        view.GetViewStart(&x, &y);
        return y;
    };
    // A point given in view coordinates, as the tall editor sees it.
    const auto inTall = [&](int y) { return wxPoint(10, y - tall->GetPosition().y); };

    view.Scroll(0, 0);
    ASSERT_LT(tall->GetPosition().y, height);
    EXPECT_FALSE(view.AutoScrollToPoint(*tall, inTall(height - 5))); // inside: no step
    // Below the bottom: the point ends 26 pixels above it.
    EXPECT_TRUE(view.AutoScrollToPoint(*tall, inTall(height + 30)));
    EXPECT_EQ(top(), 56);
    // Above the top, with the field starting higher still: 10 pixels below the top.
    view.Scroll(0, top() + tall->GetPosition().y + 200);
    const int before = top();
    EXPECT_TRUE(view.AutoScrollToPoint(*tall, inTall(-20)));
    EXPECT_EQ(top(), before - 30);
    // A short field ends inside the window: dragging past the bottom from it scrolls nothing.
    view.Scroll(0, 0);
    EXPECT_FALSE(view.AutoScrollToPoint(*shortOne, wxPoint(10, height + 200)));
    EXPECT_EQ(top(), 0);

    // A scroll-bar line (and so a wheel step) moves the record by pixels, not by rows.
    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    line.SetEventObject(&view);
    view.ProcessWindowEvent(line);
    EXPECT_EQ(top(), CExtendedScrollView::kLineStep);

    // With the mouse: press in the field, drag below the window (and left of the field) and
    // hold: the steps go on while the button is down, and the selection grows with them.
    view.Scroll(0, 0);
    frame->Raise();
    Pump();
    wxUIActionSimulator mouse;
    const wxPoint start = tall->ClientToScreen(wxPoint(20, 5));
    mouse.MouseMove(start);
    Pump();
    mouse.MouseDown();
    Pump();
    mouse.MouseMove(view.ClientToScreen(wxPoint(20, height + 40)));
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const int dragged = top();
    mouse.MouseUp();
    Pump();
    EXPECT_GT(dragged, 66); // more than one step
    int from = 0, to = 0;
    tall->GetSel(from, to);
    EXPECT_GT(to - from, 20);
}

} // namespace
} // namespace qx
