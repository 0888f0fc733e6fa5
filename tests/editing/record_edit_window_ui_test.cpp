#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "editing/record_rows.h"
#include "foundation/styled_text/insert_symbol_dialog_ui.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "resources/command_ids.h"
#include "tests/editing/record_edit_window_fixture.h"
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
    EXPECT_EQ(wxString(frame->GetWorkformChoice()->GetStringSelection()), "Journal, Article");
    EXPECT_EQ(frame->GetRecordIdEdit()->GetValue(), "17");

    // Every field of the workform has its row, labelled with the workform's names.
    for (const auto& [field, label] : BuiltInWorkforms()[0].fields) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(view.GetFieldEditor(field));
    }
    EXPECT_FALSE(view.GetFieldEditor(9));
    EXPECT_EQ(view.GetFieldLabel(4)->GetLabel(), "Article Title (04):");
    EXPECT_EQ(view.GetFieldEditor(4)->GetValue(), "Growing rows in record windows");

    // Field 12 is split into status and date.
    ASSERT_TRUE(view.IsReprintMode());
    EXPECT_EQ(view.GetFieldEditor(12)->GetValue(), "On Request");
    EXPECT_EQ(view.GetDateEditor()->GetValue(), "10/01/1999");
    test::TakeScreenshot("record-journal-article");

    // Without empty fields only the filled rows stay.
    frame->RunCommand(RecordCommand::kShowEmptyFields);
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
    title->WriteText("\nsecond line\nthird line");
    Pump();
    EXPECT_GT(title->GetSize().GetHeight(), height);
    EXPECT_GT(below->GetPosition().y, belowTop);

    // Ctrl+B, then typed text is bold; Save Record stores the runs.
    EXPECT_TRUE(title->HandleShortcutKey('B', true, false, false));
    title->WriteText(" bold");
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kSaveRecord));
    const auto stored = Stored(n);
    const CStyledString& field = stored->GetField(4);
    EXPECT_EQ(field.GetText(), "Short\rsecond line\rthird line bold");
    ASSERT_GE(field.GetRuns().GetSize(), 2);
    const FormatRun& last = field.GetRuns()[field.GetRuns().GetSize() - 1];
    EXPECT_EQ(last.styleBits & FormatRun::kBold, FormatRun::kBold);
    EXPECT_EQ(last.length, 5);
    EXPECT_FALSE(Record(frame).IsModified());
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
    View(frame).GetFieldEditor(4)->WriteText("Edited ");
    prompt.Answer({IDYES});
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kNext));
    Pump();
    EXPECT_EQ(Stored(a)->GetField(4).GetText(), "Edited First");
    EXPECT_EQ(Record(frame).GetRecordNumber(), b);
    EXPECT_EQ(View(frame).GetFieldEditor(4)->GetValue(), "Second");
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kNext));
    EXPECT_EQ(Record(frame).GetRecordNumber(), c);
    EXPECT_FALSE(frame->RunCommand(RecordCommand::kNext)); // the last: disabled
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kPrevious));
    EXPECT_EQ(Record(frame).GetRecordNumber(), b);
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kFirst));
    EXPECT_EQ(Record(frame).GetRecordNumber(), a);

    // Marked steps skip unmarked records.
    db().GetMarkedRecords().Add(c);
    View(frame).UpdateNavigationState();
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kNextMarked));
    EXPECT_EQ(Record(frame).GetRecordNumber(), c);
}

TEST_F(RecordEditWindowUiTest, F9OpensANewRecordOfTheDefaultWorkform)
{
    const int32_t n = AddFilled(6, "1", {{4, "A chapter"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kNewRecord));
    Pump();
    auto* created = dynamic_cast<RecordEditFrame*>(parent->GetActiveChild());
    ASSERT_TRUE(created && created != frame);
    EXPECT_EQ(Record(created).GetRecordNumber(), kNewRecordNumber);
    EXPECT_EQ(Record(created).GetWorkform(), 0); // "Journal, Article"
    EXPECT_TRUE(View(created).IsNewRecordEntry());

    // In the new-record window F9 stores what was typed and offers the next empty record.
    View(created).GetFieldEditor(4)->WriteText("Typed");
    const int32_t before = db().GetAllRecords().Count();
    EXPECT_TRUE(created->RunCommand(RecordCommand::kNewRecord));
    Pump();
    EXPECT_EQ(db().GetAllRecords().Count(), before + 1);
    EXPECT_EQ(Record(created).GetRecordNumber(), kNewRecordNumber);
    EXPECT_EQ(View(created).GetFieldEditor(4)->GetValue(), "");
}

TEST_F(RecordEditWindowUiTest, ChangingWorkformKeepsSharedFields)
{
    const int32_t n = AddFilled(0, "1", {{1, "Smith, J."}, {4, "A chapter title"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    wxChoice* choice = frame->GetWorkformChoice();
    choice->SetStringSelection("Book, Chapter");
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    Pump();
    RecordEditView& view = View(frame);
    EXPECT_EQ(Record(frame).GetWorkform(), 6);
    EXPECT_TRUE(Record(frame).IsModified());
    ASSERT_TRUE(view.GetFieldEditor(9)); // the book title row appears
    EXPECT_EQ(view.GetFieldEditor(4)->GetValue(), "A chapter title");
    EXPECT_EQ(view.GetFieldLabel(4)->GetLabel(), "Chapter Title (04):");
    EXPECT_EQ(settings::DefaultWorkform.Get(), "Book, Chapter");
    view.GetFieldEditor(9)->WriteText("The Book");
    view.GetFieldEditor(19)->WriteText("Test Press");
    test::TakeScreenshot("record-book-chapter");
    settings::DefaultWorkform.Set("Journal, Article");
}

TEST_F(RecordEditWindowUiTest, DeleteAsksThenClosesTheWindow)
{
    const int32_t n = AddFilled(0, "1", {{4, "Doomed"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    prompt.Answer({IDCANCEL});
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kDeleteRecord));
    EXPECT_TRUE(db().GetAllRecords().Contains(n));
    prompt.Answer({IDOK});
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kDeleteRecord));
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
    notes->WriteText("kept ");
    notes->WriteText(std::string(kMaxFieldLength, 'x'));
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
    SetRecordCopier([&](DBDocument&, const RecordSet& records, bool citations) {
        copies.push_back({records.NextMember(-1), citations});
    });
    const std::unique_ptr<wxMenu> menu = view.MakeContextMenu();
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            labels.push_back(item->GetItemLabelText().ToStdString());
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
        const std::string label = item->GetItemLabelText().ToStdString();
        const bool waits = label == "Save Record" || label == "Cut" || label == "Copy" ||
                           label == "Clear" || label == "Paste";
        EXPECT_EQ(update.m_bEnabled, !waits) << label;
    }
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kCopyInTextCitations));
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kCopyFormattedRecords));
    EXPECT_EQ(copies, (std::vector<std::pair<int32_t, bool>>{{n, true}, {n, false}}));
    SetRecordCopier({});

    if (std::getenv("QX_SHOT_DIR")) {
        view.CallAfter([] {
            test::TakeScreenshot("record_context_menu");
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        view.ShowContextMenu(title->GetPosition() + wxPoint(40, 10));
    }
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
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kOpenFileOrUrl));
    title->SetSel(4, 12); // a PubMed id
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kOpenFileOrUrl));
    title->SetSel(0, 0);
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kOpenFileOrUrl));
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
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kBold));
    title->SetSel(0, 11);
    CCmdUI mixed(RecordCommand::kBold);
    mixed.DoUpdate(*frame);
    EXPECT_EQ(mixed.m_nCheck, 2);
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kBold));
    CCmdUI bold(RecordCommand::kBold);
    bold.DoUpdate(*frame);
    EXPECT_EQ(bold.m_nCheck, 1);

    EXPECT_TRUE(frame->RunCommand(RecordCommand::kInsertPreviousRecord));
    Pump();
    EXPECT_EQ(Record(frame).GetWorkform(), 6);
    EXPECT_EQ(view.GetFieldEditor(1)->GetValue(), "Smith, J.//Jones, K.");
    ASSERT_TRUE(view.GetFieldEditor(9));
    EXPECT_EQ(view.GetFieldEditor(9)->GetValue(), "The Book");
    EXPECT_EQ(Record(frame).GetField(4).GetRuns()[0].styleBits & FormatRun::kBold,
              FormatRun::kBold);
    settings::DefaultWorkform.Set("Journal, Article");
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
    SetGoToRecordAsker([&](wxWindow&, DBDocument&, std::string& text, unsigned& order) {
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
        frame->RunCommand(RecordCommand::kGoToRecord);
        Pump();
        EXPECT_EQ(Record(frame).GetRecordNumber(), c.shown) << c.answer.text;
    }
    // The window's list keeps the order chosen last.
    EXPECT_EQ(View(frame).GetSortIndex(), 1);
    answer = {false, "", 0};
    frame->RunCommand(RecordCommand::kGoToRecord);
    EXPECT_EQ(offeredOrder, 1u);
    EXPECT_NE(Record(frame).GetRecordNumber(), outside);
    SetGoToRecordAsker({});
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
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kInsertSymbol));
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
    SetRecordTermAsker([&](wxWindow&, DBDocument&, const std::string& key, const std::string& kind,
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
    EXPECT_EQ(authors->GetValue(), "Smith, A.//Doe, J.");
    // Two terms chosen at the start: each takes its separator after it.
    authors->SetSel(0, 0);
    chosen = {"Roe, B.", "Poe, C."};
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kInsertTerm));
    EXPECT_EQ(authors->GetValue(), "Roe, B.//Poe, C.//Smith, A.//Doe, J.");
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
    EXPECT_EQ(keywords->GetValue(), "alpha/ beta");
    EXPECT_EQ(title->GetValue(), "Title");
    EXPECT_EQ(view.GetCurrentEditor(), keywords);

    // A term that would pass the field limit is refused with its message.
    SetControlStyledText(*title, CStyledString(std::string(kMaxFieldLength - 3, 't')));
    Focus(title);
    title->SetSel(0, 0);
    chosen = {"Doe, J."};
    prompt.Answer({IDOK});
    EXPECT_TRUE(frame->RunCommand(RecordCommand::kInsertTerm));
    EXPECT_EQ(title->GetTextLength(), kMaxFieldLength - 3);
    ASSERT_FALSE(ShownTexts().empty());
    EXPECT_NE(ShownTexts().back().find("32,000"), std::string::npos);

    ASSERT_TRUE(view.UpdateData(true));
    EXPECT_EQ(Record(frame).GetField(1).GetText(), "Roe, B.//Poe, C.//Smith, A.//Doe, J.");
    test::TakeScreenshot("record-insert-term");
    SetRecordTermAsker({});
}

} // namespace
} // namespace qx
