// Line markers following edits, and the find cycle, Replace, Replace All and Mark All over an
// in-memory editor.
#include <gtest/gtest.h>

#include "foundation/editor/edit_gateway.h"
#include "foundation/editor/find_replace.h"
#include "foundation/editor/line_markers.h"
#include "tests/foundation/memory_text_model.h"

namespace qx {
namespace {

// Drives a text model through an edit gateway and checks what line markers and find operations
// make of it. EditorTest wires the parts together: edits go to the gateway, which calls
// MarkingHost back, and the host passes text changes on to its KxLineMarkers and counts the
// not-found reports. Tests that edit or search through the gateway call Reset first, then compare
// Marks(), the text, the selection or the count with expected values. Rules that need no editor,
// such as FindInRange and the dialog helpers, are called directly from tables.
CKxFindState Finding(std::string find, std::string replace = {}, bool matchCase = false,
                     bool wholeWord = false)
{
    CKxFindState state;
    state.findText = std::move(find);
    state.replaceText = std::move(replace);
    state.matchCase = matchCase;
    state.wholeWord = wholeWord;
    return state;
}

// A host that keeps line markers, as the script editor does.
class MarkingHost : public KxEditHost {
public:
    explicit MarkingHost(KxTextModel& model) : markers(model) {}
    void OnTextChanged(bool deleted, KxPos start, KxPos end) override
    {
        markers.OnTextChanged(deleted, start, end);
    }
    void OnTextReplaced() override { markers.OnTextReplaced(); }
    // The text itself is ignored; tests compare the running count, which is not cleared by Reset
    // and so adds up over a whole test.
    void OnNotFound(const std::string&) override { ++notFound; }

    KxLineMarkers markers;
    int notFound = 0;
};

class EditorTest : public ::testing::Test {
protected:
    // A negative end means a bare caret at start. The selection is set on the model directly, so
    // SelectionChanged has to follow to tell the gateway about it.
    void Reset(std::string_view text, KxPos start, KxPos end = -1)
    {
        editor.SetText(text);
        model.SetSelection(start, end < 0 ? start : end);
        editor.SelectionChanged();
    }
    // "line:flags" for every marked line, in line order.
    std::string Marks()
    {
        // Each entry ends with a space, so the expected strings do too. Bookmarks show as 2 and
        // margin marks as 1, and a line with both shows 3. std::to_string prints the uint8_t as a
        // number because it is promoted to int.
        std::string out;
        for (int line = 0; line < model.GetLineCount(); ++line)
            if (std::uint8_t flags = host.markers.GetLineMarkers(line))
                out += std::to_string(line) + ":" + std::to_string(flags) + " ";
        return out;
    }

    // Members are built in declaration order: host takes the model and editor takes both, so model
    // must stay first and editor last.
    KxMemoryTextModel model;
    MarkingHost host{model};
    KxEditGateway editor{model, &host};
};

TEST_F(EditorTest, LineMarkersFollowEdits)
{
    struct Case {
        const char* name;
        std::function<void(KxEditGateway&, KxTextModel&)> edit;
        const char* marks;
    } cases[] = {
        {"break typed before a marked line",
         [](KxEditGateway& e, KxTextModel& m) {
             m.SetSelection(0, 0);
             e.Enter();
         },
         "2:2 3:1 "},
        {"break before it deleted",
         [](KxEditGateway& e, KxTextModel& m) {
             m.SetSelection(2, 2);
             e.DeleteKey(true);
         },
         "0:2 1:1 "},
        {"block with a mark deleted",
         [](KxEditGateway& e, KxTextModel& m) {
             m.SetSelection(2, 8);
             e.DeleteKey(false);
         },
         "1:2 "},
        {"two marked lines joined",
         [](KxEditGateway& e, KxTextModel& m) {
             m.SetSelection(4, 5);
             e.DeleteKey(false);
         },
         "1:3 "},
        {"break and a character deleted",
         [](KxEditGateway& e, KxTextModel& m) {
             m.SetSelection(1, 4);
             e.DeleteKey(false);
         },
         "0:2 1:1 "},
        {"undone",
         [](KxEditGateway& e, KxTextModel& m) {
             m.SetSelection(0, 0);
             e.Enter();
             e.Undo();
         },
         "1:2 2:1 "},
    };
    for (const Case& c : cases) {
        Reset("a\nbb\ncc\nd", 0);
        // Marks outlive Reset, and the calls below are toggles, so flags left by the previous case
        // would be switched off instead of on. Clearing all eight bits gives each case the same
        // start, which the ASSERT confirms.
        host.markers.ClearLineMarkers(0xFF);
        host.markers.ToggleBookmark(1);
        host.markers.ToggleMarginMark(2);
        ASSERT_EQ(Marks(), "1:2 2:1 ");
        c.edit(editor, model);
        EXPECT_EQ(Marks(), c.marks) << c.name;
    }
}

TEST_F(EditorTest, MarkerTogglesAndBookmarkCycle)
{
    Reset("a\nb\nc\nd", 2);
    host.markers.ToggleBookmark(-1);
    host.markers.ToggleBookmark(-1);
    // The list itself must be empty after the two toggles: a line whose flags have gone back to 0
    // may not stay in it as an entry.
    EXPECT_TRUE(host.markers.Markers().empty());
    host.markers.SetLineMarker(9, kx_marker::kBookmark, KxMarkerOp::set); // past the end
    EXPECT_TRUE(host.markers.Markers().empty());
    host.markers.ToggleBookmark(1);
    EXPECT_EQ(host.markers.FindBookmark(true), -1); // only the caret's line
    host.markers.ToggleBookmark(3);
    host.markers.ToggleBookmark(0);
    EXPECT_EQ(host.markers.FindBookmark(true), 3);
    EXPECT_EQ(host.markers.FindBookmark(false), 0);
    Reset("a\nb\nc\nd", 6);
    EXPECT_EQ(host.markers.FindBookmark(true), 0); // wraps round
    // A disabled kind is left alone by ClearBookmarks, and its flags can still be read. Once it is
    // enabled again the same call empties the list.
    host.markers.SetDisabledKinds(kx_marker::kBookmark);
    host.markers.ClearBookmarks();
    EXPECT_NE(host.markers.GetLineMarkers(0), 0);
    host.markers.SetDisabledKinds(0);
    host.markers.ClearBookmarks();
    EXPECT_TRUE(host.markers.Markers().empty());
}

TEST_F(EditorTest, FindCycleWrapsOnce)
{
    Reset("abab", 0);
    KxFindCycle find(editor);
    CKxFindState state;
    state.findText = "ab";
    // The row {-1, -1} stands for a search that finds nothing. The third search has come round to
    // where the cycle began, so it reports once and leaves the fourth to start over at 0.
    const KxRange expected[] = {{0, 2}, {2, 4}, {-1, -1}, {0, 2}};
    for (const KxRange& r : expected) {
        const bool found = find.FindNextOrReport(state);
        EXPECT_EQ(found, r.start >= 0);
        if (found) {
            EXPECT_EQ(model.GetSelection(), r);
        }
    }
    EXPECT_EQ(host.notFound, 1);

    // Repeat after the end of a cycle starts a new one silently.
    Reset("abab", 0);
    KxFindCycle again(editor);
    ASSERT_TRUE(again.FindNext(state));
    ASSERT_TRUE(again.FindNext(state));
    EXPECT_TRUE(again.FindAgain(state));
    EXPECT_EQ(model.GetSelection(), (KxRange{0, 2}));
    EXPECT_EQ(host.notFound, 1);

    // An empty find text is refused, even though the same cycle has just found a match.
    state.findText.clear();
    EXPECT_FALSE(again.FindAgain(state));
}

// Without whole-word matching "xAb ab" matches at 1; with it "xab ab" skips the match after the
// "x" and gives 4. An underscore counts as part of a word, so "ab_x ab" gives 5. "(b)" still
// matches after a letter because it begins with a character that is not part of a word. Ignoring
// case also pairs the bytes C9 and E9, beyond ASCII.
TEST_F(EditorTest, MatchCaseAndWholeWord)
{
    struct Case {
        const char* text;
        const char* find;
        bool matchCase;
        bool wholeWord;
        KxPos at;
    } cases[] = {
        {"xAb ab", "ab", false, false, 1},
        {"xAb ab", "ab", true, false, 4},
        {"xab ab", "ab", false, true, 4},
        {"ab_x ab", "ab", false, true, 5},
        {"\xc9t\xe9", "\xe9T\xc9", false, false, 0},
        {"abc", "abcd", false, false, -1},
        {"a(b)", "(b)", false, true, 1},
    };
    for (const Case& c : cases) {
        KxMemoryTextModel text(c.text);
        CKxFindState state = Finding(c.find, {}, c.matchCase, c.wholeWord);
        EXPECT_EQ(FindInRange(text, state, 0, text.GetLength()).start, c.at) << c.text;
    }
    KxMemoryTextModel text("abab");
    EXPECT_EQ(FindInRange(text, Finding("ab"), 3, 1).start, -1); // inverted range
    EXPECT_EQ(FindInRange(text, Finding("ab"), 1, 3).start, -1); // must end inside
}

TEST_F(EditorTest, ReplaceAndReplaceAll)
{
    // The replacement contains the find text, so the search has to go on behind what was inserted.
    // Three letters become six; rescanning the new text would never end.
    CKxFindState state = Finding("a", "aa");
    Reset("aaa", 0);
    KxFindCycle find(editor);
    EXPECT_TRUE(find.ReplaceAll(state, false));
    EXPECT_EQ(model.GetText(), "aaaaaa");
    EXPECT_TRUE(find.RestartPending());
    // One undo brings the whole replacement back.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(model.GetText(), "aaa");

    // Within a selection only, which then covers the changed text.
    Reset("a\na\na\na", 2, 5);
    EXPECT_TRUE(ReplaceScopeIsSelection(model));
    EXPECT_TRUE(find.ReplaceAll(Finding("a", "bcd"), true));
    EXPECT_EQ(model.GetText(), "a\nbcd\nbcd\na");
    // The selection began as "a\na", from 2 to 5. Two replacements add two characters each, which
    // moves its end to 9.
    EXPECT_EQ(model.GetSelection(), (KxRange{2, 9}));

    EXPECT_FALSE(find.ReplaceAll(Finding("zz", "y"), false));
    // One report in total shows that the successful replacements above reported nothing.
    EXPECT_EQ(host.notFound, 1);

    // Replace: the selection is replaced only when it is the find text.
    Reset("ab Ab ab", 0, 2);
    EXPECT_TRUE(find.Replace(Finding("AB", "x")));
    EXPECT_EQ(model.GetText(), "x Ab ab");
    // Replace also moves on: after "ab" has become "x", the next match, "Ab" at 2, is selected.
    EXPECT_EQ(model.GetSelection(), (KxRange{2, 4}));
    // With case matched, the selected "Ab" is not the find text, so nothing is replaced and the
    // search goes on to "ab" at 5. The call still returns true.
    EXPECT_TRUE(find.Replace(Finding("ab", "y", true)));
    EXPECT_EQ(model.GetText(), "x Ab ab");
    EXPECT_EQ(model.GetSelection(), (KxRange{5, 7}));
}

TEST_F(EditorTest, MarkAllBookmarksEveryMatch)
{
    Reset("x\nfoo\nbar foo\nfoo", 0);
    KxFindCycle find(editor);
    // The callback sets the bookmark rather than toggling it, so a line with two matches would
    // stay marked.
    find.MarkAll(Finding("foo"), [&](int line) { host.markers.SetBookmark(line, true); });
    EXPECT_EQ(Marks(), "1:2 2:2 3:2 ");
}

// Using a history entry again moves it to the front without a duplicate, and an empty text is kept
// only when the last argument is true. In the dialog cases a match at height 100 leaves no room
// above, as 100 - 20 - 150 is negative, so the dialog goes 40 below it, to 140.
TEST(EditorFindRules, HistoriesButtonsAndDialogPlacement)
{
    std::vector<std::string> history = {"b", "a"};
    PushHistory(history, "a", false);
    PushHistory(history, "", false);
    EXPECT_EQ(history, (std::vector<std::string>{"a", "b"}));
    PushHistory(history, "", true);
    EXPECT_EQ(history.front(), "");

    // A selection switches Find Next and Replace off, so a default of Find Next passes to Replace
    // All. Without one, a default of Replace All falls back to Cancel and the other defaults stay.
    struct ButtonCase {
        bool selection;
        int defaultId;
        bool findNext, replace;
        int expectedDefault;
    } buttons[] = {
        {true, kFindNextId, false, false, kReplaceAllId},
        {false, kFindNextId, true, true, kFindNextId},
        {false, kReplaceId, true, true, kReplaceId},
        {false, kCancelId, true, true, kCancelId},
        {false, kReplaceAllId, true, true, kCancelId},
    };
    for (const ButtonCase& c : buttons) {
        const KxReplaceButtons b = ReplaceButtonsFor(c.selection, c.defaultId);
        EXPECT_EQ(b.findNext, c.findNext);
        EXPECT_EQ(b.replace, c.replace);
        EXPECT_TRUE(b.replaceAll);
        EXPECT_EQ(b.defaultId, c.expectedDefault);
    }

    // A dialog at (100,300) 200x150 over a match at (150,350): room above, moves up.
    EXPECT_EQ(DialogTopOffMatch(100, 300, 200, 150, 150, 350, 1024), 350 - 20 - 150);
    // Match near the top: moves below it.
    EXPECT_EQ(DialogTopOffMatch(100, 50, 200, 150, 150, 100, 1024), 140);
    // Not under the dialog: stays.
    EXPECT_EQ(DialogTopOffMatch(100, 300, 200, 150, 50, 350, 1024), 300);
    // No room either way: stays.
    EXPECT_EQ(DialogTopOffMatch(0, 0, 200, 1000, 10, 500, 1024), 0);
}

} // namespace
} // namespace qx
