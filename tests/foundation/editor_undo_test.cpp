// The editor's undo list: limit, redo discarded by a new action, groups, failing actions, and
// the snapshots the edit gateway takes for each new step.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/editor/edit_gateway.h"
#include "tests/foundation/memory_text_model.h"

namespace qx {
namespace {

// Appends its name to a log when undone or redone; fails when told to.
class LoggedAction : public CKxUndoAction {
public:
    LoggedAction(std::string name, std::string& log, bool failUndo = false)
        : m_name(std::move(name)), m_log(log), m_failUndo(failUndo)
    {
    }
    // Writes nothing to the log, so the log shows undo and redo calls alone.
    bool Do() override { return true; }
    bool Undo() override
    {
        // Fails before the log is touched, so a refused undo leaves no trace in it.
        if (m_failUndo)
            return false;
        m_log += "-" + m_name;
        return true;
    }
    bool Redo() override
    {
        m_log += "+" + m_name;
        return true;
    }
    // Just one name has a description, which lets the tool tip test see both forms.
    std::string GetDescription() override { return m_name == "typed" ? "Typing" : ""; }

private:
    std::string m_name;
    // Refers to the test's own string, which must exist for as long as Undo or Redo may be called.
    std::string& m_log;
    bool m_failUndo;
};

class UndoManagerTest : public ::testing::Test {
protected:
    void Add(const std::string& name, bool failUndo = false)
    {
        undo.AddAction(std::make_unique<LoggedAction>(name, log, failUndo));
    }
    CKxUndoManager undo;
    std::string log;
};

// With 41 actions and room for 40, action 0 is dropped. Undoing until nothing is left therefore
// ends the log with "-1"; had action 0 stayed, it would end with "-0".
TEST_F(UndoManagerTest, LimitKeepsTheNewestActions)
{
    for (int i = 0; i < 41; ++i)
        Add(std::to_string(i));
    EXPECT_EQ(undo.GetCount(), 40);
    while (undo.Undo())
        ;
    EXPECT_EQ(log.substr(log.size() - 2), "-1"); // action 0 was dropped
}

TEST_F(UndoManagerTest, NewActionAfterUndoDiscardsRedo)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(undo.Undo());
    EXPECT_TRUE(undo.CanRedo());
    Add("c");
    EXPECT_FALSE(undo.CanRedo());
    // "b" went when "c" was added, so "a" and "c" remain.
    EXPECT_EQ(undo.GetCount(), 2);
}

TEST_F(UndoManagerTest, DroppingTheCurrentOldestActionAtTheLimit)
{
    CKxUndoManager small(2);
    std::string smallLog;
    small.AddAction(std::make_unique<LoggedAction>("a", smallLog));
    small.AddAction(std::make_unique<LoggedAction>("b", smallLog));
    ASSERT_TRUE(small.Undo());
    EXPECT_EQ(small.GetCurrentIndex(), 0); // a, the oldest, is current
    small.AddAction(std::make_unique<LoggedAction>("c", smallLog));
    // The list was full, so adding "c" drops "a" for the limit and "b" as a pending redo. "c"
    // alone is left, and after its undo there is nothing more to undo.
    EXPECT_EQ(small.GetCount(), 1);
    EXPECT_FALSE(small.CanRedo());
    ASSERT_TRUE(small.Undo());
    EXPECT_EQ(smallLog, "-b-c");
    EXPECT_FALSE(small.Undo());
}

TEST_F(UndoManagerTest, GroupsAreUndoneAndRedoneTogether)
{
    Add("before");
    undo.BeginGroup();
    for (int i = 0; i < 3; ++i)
        Add("g" + std::to_string(i));
    undo.EndGroup();
    // A second group directly after the first must stay separate: the first Undo takes back "h"
    // alone, the second all of g2, g1 and g0.
    undo.BeginGroup();
    Add("h");
    undo.EndGroup();
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(log, "-h-g2-g1-g0");
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(log, "-h-g2-g1-g0-before");
    log.clear();
    ASSERT_TRUE(undo.Redo());
    ASSERT_TRUE(undo.Redo());
    // Redo runs a group forwards, in the order the actions were added.
    EXPECT_EQ(log, "+before+g0+g1+g2");
    // Without whole groups one action at a time.
    log.clear();
    ASSERT_TRUE(undo.Undo(false));
    EXPECT_EQ(log, "-g2");
}

// Undo takes back "c", then stops at "b" with index 1 and does not reach "a". A second call meets
// "b" again and fails the same way, with the index unchanged.
TEST_F(UndoManagerTest, FailingActionStopsTheWalkAndStaysCurrent)
{
    undo.BeginGroup();
    Add("a");
    Add("b", true);
    Add("c");
    undo.EndGroup();
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(log, "-c");
    EXPECT_EQ(undo.GetCurrentIndex(), 1);
    EXPECT_FALSE(undo.Undo());
    EXPECT_EQ(undo.GetCurrentIndex(), 1);
}

TEST_F(UndoManagerTest, RecordFalseAndToolTips)
{
    EXPECT_EQ(undo.ToolTipText(kUndoCommandId), "Undo");
    EXPECT_FALSE(undo.CanUndo());
    // The last argument keeps the action out of the list: the call succeeds but the count stays 0.
    EXPECT_TRUE(undo.AddAction(std::make_unique<LoggedAction>("x", log), false));
    EXPECT_EQ(undo.GetCount(), 0);
    Add("typed");
    EXPECT_EQ(undo.ToolTipText(kUndoCommandId), "Undo\t Typing");
    EXPECT_EQ(undo.ToolTipText(kRedoCommandId), "Redo");
    // An id that is neither the undo nor the redo command gives an empty text.
    EXPECT_EQ(undo.ToolTipText(1), "");
    std::string description;
    EXPECT_TRUE(undo.CanUndo(description));
    EXPECT_EQ(description, "Typing");
}

// --- Snapshot steps taken by the gateway.

class GatewayUndoTest : public ::testing::Test {
public:
    // These helpers are public because the table's lambdas use them through a GatewayUndoTest
    // reference, which protected access would not allow from the derived test class.
    void Reset(std::string_view text, KxPos caret)
    {
        editor.SetText(text);
        model.SetSelection(caret, caret);
        editor.SelectionChanged();
    }
    void Type(std::string_view text)
    {
        for (char c : text)
            editor.TypeChar(c);
    }
    // Moves the caret without editing; SelectionChanged lets the gateway know that the next
    // character is typed elsewhere.
    void Caret(KxPos at)
    {
        model.SetSelection(at, at);
        editor.SelectionChanged();
    }
    // The current index counts from 0, so one more is the number of steps that can be undone.
    int Steps() { return editor.UndoManager().GetCurrentIndex() + 1; }

    KxMemoryTextModel model;
    KxEditGateway editor{model};
};

// Characters of the same kind of edit share a step while they follow on from each other. "ab cd"
// makes two, "ab" and " cd", because the space opens a new one. A moved caret or a change from
// typing to deleting does so too. In "a\nb" the Enter opens the second step and the "b" joins it.
TEST_F(GatewayUndoTest, StepsTable)
{
    struct Case {
        const char* name;
        const char* text;
        KxPos caret;
        std::function<void(GatewayUndoTest&)> edit;
        int steps;
    } cases[] = {
        {"word then space", "", 0, [](GatewayUndoTest& t) { t.Type("ab cd"); }, 2},
        {"held backspace", "abcd", 4,
         [](GatewayUndoTest& t) {
             for (int i = 0; i < 3; ++i)
                 t.editor.DeleteKey(true);
         },
         1},
        {"delete at one place", "abcd", 0,
         [](GatewayUndoTest& t) {
             for (int i = 0; i < 3; ++i)
                 t.editor.DeleteKey(false);
         },
         1},
        {"typing elsewhere", "abcd", 0,
         [](GatewayUndoTest& t) {
             t.Type("x");
             t.Caret(4);
             t.Type("y");
         },
         2},
        {"typing then deleting", "", 0,
         [](GatewayUndoTest& t) {
             t.Type("ab");
             t.editor.DeleteKey(true);
         },
         2},
        {"overwrite runs on", "abcd", 0,
         [](GatewayUndoTest& t) {
             t.editor.TypeChar('x', true);
             t.editor.TypeChar('y', true);
         },
         1},
        {"enter opens a step", "", 0, [](GatewayUndoTest& t) { t.Type("a\nb"); }, 2},
    };
    for (const Case& c : cases) {
        // Steps left by the previous case would be counted as well, so the list is emptied before
        // each one.
        editor.UndoManager().RemoveAll();
        Reset(c.text, c.caret);
        const std::string before = model.GetText();
        c.edit(*this);
        EXPECT_EQ(Steps(), c.steps) << c.name;
        // Undoing exactly the expected number of steps must give back the starting text, which
        // checks the content of the steps as well as their number.
        for (int i = 0; i < c.steps; ++i)
            EXPECT_TRUE(editor.Undo()) << c.name;
        EXPECT_EQ(model.GetText(), before) << c.name;
    }
}

TEST_F(GatewayUndoTest, UndoRedoGiveBackTextAndSelection)
{
    Reset("", 0);
    Type("hello world");
    // Selecting text is no step of its own, but the last redo must give back this selection, 1 to
    // 3, and not the caret at 11 where typing ended.
    model.SetSelection(1, 3);
    editor.SelectionChanged();
    struct Step {
        bool undo;
        const char* text;
        KxRange selection;
    } steps[] = {
        {true, "hello", {5, 5}},
        {true, "", {0, 0}},
        {false, "hello", {5, 5}},
        {false, "hello world", {1, 3}},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.undo ? editor.Undo() : editor.Redo());
        EXPECT_EQ(model.GetText(), step.text);
        EXPECT_EQ(model.GetSelection(), step.selection) << step.text;
    }
    EXPECT_FALSE(editor.Redo());
}

TEST_F(GatewayUndoTest, TypingAfterUndoAlwaysOpensANewStep)
{
    // Typing right after the last typed position once joined the old step, so the redo list
    // survived and a later Redo threw the new typing away.
    Reset("0123456789", 2);
    Type("a");
    ASSERT_TRUE(editor.Undo());
    // Position 3 is where the caret stood after the "a", so the "z" looks like a continuation of
    // the undone step.
    Caret(3);
    Type("z");
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_EQ(model.GetText(), "012z3456789");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(model.GetText(), "0123456789");
}

TEST_F(GatewayUndoTest, IndentOfTenLinesIsOneUndo)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "line\n";
    Reset(text, 0);
    Type("x");
    // With the "x" the text is 51 long, so this end at 50 lies just before the last break. All ten
    // lines are covered, without the empty one after them.
    model.SetSelection(0, static_cast<KxPos>(text.size()));
    editor.IndentLines();
    EXPECT_EQ(model.GetText().substr(0, 7), "\txline\n");
    ASSERT_TRUE(editor.Undo());
    // The first undo removes every tab but keeps the "x", which was typed as a separate step.
    EXPECT_EQ(model.GetText(), "x" + text);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(model.GetText(), text);
}

TEST_F(GatewayUndoTest, UndoAfterSaveMarksModified)
{
    Reset("abc", 3);
    Type("d");
    // The saved state is "abcd", so going back to "abc" has to set the modified flag again.
    editor.SetModified(false); // saved
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.IsModified());
}

} // namespace
} // namespace qx
