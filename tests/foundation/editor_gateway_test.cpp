// The edit gateway over an in-memory text: auto-indent, the multi-line commands, status
// column, the modified flag, drag move and copy, refused edits and InsertTextAt.
#include <gtest/gtest.h>

#include "foundation/editor/edit_gateway.h"
#include "tests/foundation/memory_text_model.h"

namespace qx {
namespace {

// Records what the gateway tells its control.
class RecordingHost : public KxEditHost {
public:
    bool IsEditRefused() override { return refuse; }
    // Writes each change as a sign and a range, so one string shows both the kind of the changes
    // and their order.
    void OnTextChanged(bool deleted, KxPos start, KxPos end) override
    {
        changes += (deleted ? "-" : "+") + std::to_string(start) + ".." + std::to_string(end) + " ";
    }
    void NotifyHostModified() override { ++modifiedCalls; }
    void UpdateStatusText() override { ++statusCalls; }
    // Line numbers count from 0 and are joined without a separator.
    void OnCaretLineChanged(int line, KxPos) override { caretLines += std::to_string(line); }
    void Beep() override { ++beeps; }

    bool refuse = false;
    std::string changes;
    std::string caretLines;
    int modifiedCalls = 0;
    int statusCalls = 0;
    int beeps = 0;
};

class GatewayTest : public ::testing::Test {
protected:
    // A missing end gives a bare caret. The records are cleared last, so that loading the text
    // does not count as a change under test. Beeps, status calls and caret lines are not cleared
    // and add up over a test.
    void Reset(std::string_view text, KxPos start, KxPos end = -1)
    {
        editor.SetText(text);
        model.SetSelection(start, end < 0 ? start : end);
        editor.SelectionChanged();
        host.changes.clear();
        host.modifiedCalls = 0;
    }

    KxMemoryTextModel model;
    RecordingHost host;
    // Built from the two members above, so it has to be declared after them.
    KxEditGateway editor{model, &host};
};

TEST_F(GatewayTest, EnterCopiesTheIndentOfTheWholeLine)
{
    // In "  ab" the break goes in at 3, and the caret ends behind it and the two copied blanks, 3
    // + 1 + 2 = 6. The indent is copied as it stands, so a tab followed by a blank remains exactly
    // that.
    struct Case {
        const char* text;
        KxPos caret;
        bool autoIndent;
        const char* expected;
        KxPos caretAfter;
    } cases[] = {
        {"    x", 5, true, "    x\n    ", 10}, {"", 0, true, "\n", 1},
        {"  ab", 3, true, "  a\n  b", 6}, // the indent of the whole line, caret inside it
        {"\t x", 3, true, "\t x\n\t ", 6},     {"    x", 5, false, "    x\n", 6},
    };
    for (const Case& c : cases) {
        KxEditorSettings settings;
        settings.autoIndent = c.autoIndent;
        editor.ApplySettings(settings);
        Reset(c.text, c.caret);
        ASSERT_TRUE(editor.Enter());
        EXPECT_EQ(model.GetText(), c.expected) << c.text;
        EXPECT_EQ(model.GetSelection(), (KxRange{c.caretAfter, c.caretAfter})) << c.text;
    }
}

TEST_F(GatewayTest, ShiftLinesTable)
{
    enum Op { indent, outdent, comment, uncomment };
    // Outdenting removes one level in whatever form it has: a tab, four blanks, two blanks with a
    // tab, or the single blank there is. The selection afterwards covers the changed lines whole,
    // so {0, 1} on "      e" becomes {0, 3}. No formater is set here, and the comment mark is then
    // "?". It goes in at the line start but is also removed from behind an indent.
    struct Case {
        const char* text;
        KxRange selection;
        Op op;
        const char* expected;
        KxRange selectionAfter;
    } cases[] = {
        {"a\nb\nc", {0, 5}, indent, "\ta\n\tb\n\tc", {0, 8}},
        {"a\n\nc", {0, 4}, indent, "\ta\n\t\n\tc", {0, 7}},
        {"\ta\n    b\n  \tc\n d\ne", {0, 18}, outdent, "a\nb\nc\nd\ne", {0, 9}},
        {"      e", {0, 1}, outdent, "  e", {0, 3}},
        {"a\nb\nc", {0, 4}, indent, "\ta\n\tb\nc", {0, 5}}, // ends at a line start
        {"  a\nb", {0, 5}, comment, "?  a\n?b", {0, 7}},
        {"?  a\n  ?b\nc", {0, 11}, uncomment, "  a\n  b\nc", {0, 9}},
        {"?a", {0, 2}, comment, "?a", {0, 2}}, // already commented: unchanged
    };
    for (const Case& c : cases) {
        Reset(c.text, c.selection.start, c.selection.end);
        switch (c.op) {
        case indent:
            editor.IndentLines();
            break;
        case outdent:
            editor.OutdentLines();
            break;
        case comment:
            editor.CommentLines();
            break;
        case uncomment:
            editor.UncommentLines();
            break;
        }
        EXPECT_EQ(model.GetText(), c.expected) << c.text;
        EXPECT_EQ(model.GetSelection(), c.selectionAfter) << c.text;
    }
}

TEST_F(GatewayTest, TabIndentsASelectionOrTypesATab)
{
    Reset("a\nb", 0, 3);
    EXPECT_TRUE(editor.Tab(false));
    EXPECT_EQ(model.GetText(), "\ta\n\tb");
    // This works on the same lines because indenting left them selected.
    EXPECT_TRUE(editor.Tab(true));
    EXPECT_EQ(model.GetText(), "a\nb");
    Reset("ab", 1);
    EXPECT_TRUE(editor.Tab(false));
    EXPECT_EQ(model.GetText(), "a\tb");
    Reset("ab", 1);
    editor.OutdentLines(); // nothing without a selection
    EXPECT_EQ(model.GetText(), "ab");
}

TEST_F(GatewayTest, StatusLineAndColumnCountTabs)
{
    Reset("x\n\tab", 5);
    // The tab at the line start fills four columns and "ab" two more, so the caret is in the
    // seventh column counted from 1.
    EXPECT_EQ(editor.StatusText(), "Ln 2, Col 7");
    ASSERT_TRUE(editor.SetTabSize(8));
    // ColumnOf counts from 0: the tab reaches 8 and "ab" makes it 10.
    EXPECT_EQ(editor.ColumnOf(5), 10);
    // Sizes out of range are refused and leave the current 8 in place.
    EXPECT_FALSE(editor.SetTabSize(0));
    EXPECT_FALSE(editor.SetTabSize(21));
    EXPECT_EQ(editor.Settings().tabSize, 8);
    // A selection extended to the right reports its moving end.
    model.SetSelection(2, 2);
    editor.SelectionChanged();
    model.SetSelection(2, 4);
    editor.SelectionChanged();
    EXPECT_EQ(editor.GetColumn(), 10);
    editor.GoToPosition(0, 1);
    EXPECT_EQ(editor.StatusText(), "Ln 1, Col 2");
    EXPECT_NE(host.caretLines.find('0'), std::string::npos);
}

TEST_F(GatewayTest, ModifiedFlagFollowsUserEditsOnly)
{
    Reset("abc", 3);
    EXPECT_FALSE(editor.IsModified());
    // An insertion made by the program is neither a user edit nor an undo step. Its four
    // characters stand before the caret, which therefore moves from 3 to 7 and keeps its place in
    // the text.
    editor.InsertTextAt("log\n", 0);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(host.modifiedCalls, 0);
    EXPECT_EQ(model.GetSelection(), (KxRange{7, 7})); // the user's caret stays after "abc"
    EXPECT_FALSE(editor.CanUndo());

    editor.TypeChar('d');
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(host.modifiedCalls, 1);

    // A character typed over another is a change too.
    Reset("abc", 0);
    // Starts from a known clean state, so only the overwritten character can set the flag.
    editor.SetModified(false);
    ASSERT_TRUE(editor.TypeChar('x', true));
    EXPECT_EQ(model.GetText(), "xbc");
    EXPECT_TRUE(editor.IsModified());
    // Overwrite never eats a line break.
    Reset("a\nb", 1);
    ASSERT_TRUE(editor.TypeChar('x', true));
    EXPECT_EQ(model.GetText(), "ax\nb");
}

TEST_F(GatewayTest, DragMoveEitherWayAndDragCopy)
{
    // The target is a position in the text before the move. Dragging 0..2 to 4 deletes first,
    // which shifts the target to 4 - 2 = 2, and so the insertion is reported as 2..4. A target
    // before the source needs no shift.
    struct Case {
        KxRange source;
        KxPos target;
        const char* expected;
        KxRange selection;
        const char* changes;
    } cases[] = {
        {{0, 2}, 4, "cdabef", {2, 4}, "-0..2 +2..4 "},
        {{4, 6}, 0, "efabcd", {0, 2}, "-4..6 +0..2 "},
    };
    for (const Case& c : cases) {
        Reset("abcdef", 0);
        ASSERT_TRUE(editor.DragMove(c.source, c.target));
        EXPECT_EQ(model.GetText(), c.expected);
        EXPECT_EQ(model.GetSelection(), c.selection);
        EXPECT_EQ(host.changes, c.changes);
        // One undo takes back both the deletion and the insertion, so a move is a single step for
        // the user.
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(model.GetText(), "abcdef");
    }
    Reset("abcdef", 0);
    EXPECT_FALSE(editor.DragMove({1, 3}, 2)); // onto itself
    ASSERT_TRUE(editor.DragCopy({0, 2}, 6));
    EXPECT_EQ(model.GetText(), "abcdefab");
    EXPECT_EQ(host.changes, "+6..8 ");
}

TEST_F(GatewayTest, RefusedEditsBeepAndChangeNothing)
{
    Reset("abc", 1);
    // Set after Reset, so that only the edits below meet the refusal. Each refused edit beeps
    // once.
    host.refuse = true;
    EXPECT_FALSE(editor.TypeChar('x'));
    EXPECT_FALSE(editor.DeleteKey(true));
    EXPECT_EQ(model.GetText(), "abc");
    EXPECT_EQ(host.beeps, 2);
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(GatewayTest, DeleteKeysAtTheEdgesAndAcrossLineBreaks)
{
    Reset("a\nb", 0);
    // True deletes backwards and false forwards, so neither has anything to remove at its own edge
    // of the text.
    EXPECT_FALSE(editor.DeleteKey(true));
    Reset("a\nb", 3);
    EXPECT_FALSE(editor.DeleteKey(false));
    Reset("a\nb", 1);
    // Deleting forwards at the end of a line removes the break and joins the two lines.
    ASSERT_TRUE(editor.DeleteKey(false));
    EXPECT_EQ(model.GetText(), "ab");
    EXPECT_EQ(host.changes, "-1..2 ");
    Reset("abc", 0, 2);
    ASSERT_TRUE(editor.Cut());
    EXPECT_EQ(model.GetText(), "c");
}

TEST_F(GatewayTest, WidgetMadeChangesAreAnnouncedAndApplied)
{
    Reset("abc", 3);
    // The widget pastes by itself: announce, change, applied.
    ASSERT_TRUE(editor.Announce(KxEditKind::paste, {3, 3}));
    EXPECT_TRUE(editor.ChangePending());
    model.Replace(3, 3, "de");
    editor.Applied();
    EXPECT_FALSE(editor.ChangePending());
    EXPECT_EQ(host.changes, "+3..5 ");
    EXPECT_TRUE(editor.IsModified());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(model.GetText(), "abc");

    // The widget typed over a character but announced only the caret.
    Reset("abc", 1);
    editor.SetModified(false);
    // The announced range is empty while one character is replaced, and the length stays the same.
    // Applied must still find the change and report it as a deletion followed by an insertion.
    ASSERT_TRUE(editor.Announce(KxEditKind::typing, {1, 1}));
    model.Replace(1, 2, "x");
    editor.Applied();
    EXPECT_EQ(host.changes, "-1..2 +1..2 ");
    EXPECT_TRUE(editor.IsModified());
}

} // namespace
} // namespace qx
