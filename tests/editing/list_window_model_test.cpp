// The list window's headless parts: how clicks, keys and drags highlight rows, the kept column
// widths, and the edits and deletes it makes in a list file.
#include "editing/lists/list_window_model.h"

#include <gtest/gtest.h>

#include "editing/lists/list_documents.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// One user action on the grid: a press (keys), a release, or the current row moving (keys).
struct Act {
    char kind; // 'p' press, 'r' release, 'm' move
    int32_t row;
    int32_t keys;
};

TEST(ListSelection, ClicksKeysAndDragsHighlightRows)
{
    constexpr int32_t C = kListKeyCtrl, S = kListKeyShift;
    const struct {
        const char* name;
        std::vector<Act> acts;
        std::set<int32_t> lit;
    } cases[] = {
        {"click", {{'p', 3, 0}, {'r', 3, 0}}, {3}},
        {"click then another", {{'p', 3, 0}, {'r', 3, 0}, {'p', 5, 0}, {'r', 5, 0}}, {5}},
        {"ctrl+click adds", {{'p', 1, 0}, {'r', 1, 0}, {'p', 4, C}, {'r', 4, C}}, {1, 4}},
        {"ctrl+click removes",
         {{'p', 1, 0},
          {'m', 1, 0},
          {'r', 1, 0},
          {'p', 4, C},
          {'m', 4, C},
          {'r', 4, C},
          {'p', 1, C},
          {'m', 1, C},
          {'r', 1, C}},
         {4}},
        {"shift+click down", {{'p', 2, 0}, {'r', 2, 0}, {'p', 5, S}, {'r', 5, S}}, {2, 3, 4, 5}},
        {"shift+click up", {{'p', 5, 0}, {'r', 5, 0}, {'p', 2, S}, {'r', 2, S}}, {2, 3, 4, 5}},
        {"drag down", {{'p', 2, 0}, {'m', 3, 0}, {'m', 4, 0}, {'r', 4, 0}}, {2, 3, 4}},
        {"drag down and back", {{'p', 2, 0}, {'m', 5, 0}, {'m', 3, 0}, {'r', 3, 0}}, {2, 3}},
        {"drag up", {{'p', 4, 0}, {'m', 2, 0}, {'r', 2, 0}}, {2, 3, 4}},
        {"drag across the anchor", {{'p', 4, 0}, {'m', 6, 0}, {'m', 2, 0}, {'r', 2, 0}}, {2, 3, 4}},
        {"arrow key", {{'p', 2, 0}, {'r', 2, 0}, {'m', 3, 0}}, {3}},
        {"shift+arrow keys", {{'p', 2, 0}, {'r', 2, 0}, {'m', 3, S}, {'m', 4, S}}, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListSelection selection;
        for (const Act& act : c.acts) {
            if (act.kind == 'p')
                selection.OnPress(act.row, act.keys);
            else if (act.kind == 'r')
                selection.OnRelease();
            else
                selection.OnCurrentRowChanged(act.row, act.keys);
        }
        EXPECT_EQ(selection.Rows(), c.lit);
    }
}

TEST(ListSelection, RepaintsOnlyWhatChanged)
{
    ListSelection selection;
    std::vector<int32_t> painted;
    selection.repaint = [&](int32_t row) { painted.push_back(row); };
    selection.SelectOnly(2);
    selection.SelectOnly(5); // one row before: the old and the new row
    selection.Toggle(7);
    selection.SelectAll(9); // many: the whole grid
    EXPECT_EQ(painted, (std::vector<int32_t>{-1, 2, 5, 7, -1}));
    EXPECT_EQ(selection.Count(), 9);
    selection.Reset(-1);
    EXPECT_EQ(selection.Count(), 0);
}

TEST(ListWindowModel, ColumnWidthsAndTheDeleteQuestion)
{
    const struct {
        const char* text;
        int columns;
        std::array<int, 3> widths;
    } cases[] = {
        {"200,100,100", 3, {200, 100, 100}},
        {"", 3, {50, 25, 25}},
        {"200,100", 3, {50, 25, 25}},
        {"a,b,c", 3, {50, 25, 25}},
        {"200,100,100x", 3, {50, 25, 25}},
        {"-5,100,100", 3, {50, 25, 25}},
        {"", 2, {50, 25, 0}},
        {"300,150,0", 2, {300, 150, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseListColumnWidths(c.text, c.columns), c.widths);
    }
    EXPECT_EQ(FormatListColumnWidths({310, 120, 0}), "310,120,0");
    EXPECT_EQ(DeleteListEntriesQuestion(1),
              "Are you sure you want to delete the one highlighted term?");
    EXPECT_EQ(DeleteListEntriesQuestion(3),
              "Are you sure you want to delete the 3 highlighted terms?");
}

class ListEditTest : public ::testing::Test {
protected:
    ListEditTest()
    {
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(dir.File("t.qjl"), kOpenCreateIfMissing));
        for (const char* term : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"})
            EXPECT_TRUE(file().AddListEntry(ListEntry(term, std::string("note ") + term)));
    }
    ~ListEditTest() override { doc.OnCloseDocument(); }
    ListFile& file() { return doc.GetListFile(); }
    std::vector<std::string> Terms()
    {
        std::vector<std::string> terms;
        ListEntry entry;
        for (uint32_t i = 0; file().ReadListEntryAt(entry, i); ++i)
            terms.push_back(entry.first.GetText());
        return terms;
    }

    test::TempDir dir;
    ScriptedPrompt prompt;
    CTermListDoc doc;
};

TEST_F(ListEditTest, DeletingRowsRemovesExactlyThoseEntries)
{
    // Key order: Alpha Beta Delta Epsilon Eta Gamma Zeta.
    std::string first;
    EXPECT_EQ(DeleteListRows(file(), {2, 5, 6}, first), 3);
    EXPECT_EQ(first, "Delta");
    EXPECT_EQ(Terms(), (std::vector<std::string>{"Alpha", "Beta", "Epsilon", "Eta"}));
    // Rows past the end stop the loop, keeping what was removed.
    EXPECT_EQ(DeleteListRows(file(), {0, 9}, first), 1);
    EXPECT_EQ(Terms(), (std::vector<std::string>{"Beta", "Epsilon", "Eta"}));
    EXPECT_EQ(file().RowOf("epsilon"), 1);
    EXPECT_EQ(file().RowOf("Zulu"), 2); // past the end: the last row
    EXPECT_EQ(file().RowOf("Aardvark"), 0);
}

TEST_F(ListEditTest, AnEditedEntryReplacesTheOldOneOnlyWhenItIsStored)
{
    const auto entry = [&](const char* term) {
        ListEntry found;
        EXPECT_TRUE(file().FindListEntry(term, found)) << term;
        return found;
    };
    // The same key (case differs): rewritten in place, no question.
    EXPECT_TRUE(file().ReplaceListEntry(entry("Beta"), ListEntry("BETA", "new note")));
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(entry("beta").second.GetText(), "new note");
    EXPECT_EQ(file().EntryCount(), 7u);

    // A free key: stored, the old one gone.
    EXPECT_TRUE(file().ReplaceListEntry(entry("Eta"), ListEntry("Theta", "")));
    EXPECT_EQ(Terms(), (std::vector<std::string>{"Alpha", "BETA", "Delta", "Epsilon", "Gamma",
                                                 "Theta", "Zeta"}));

    // Another entry's key: asked; No and Cancel leave the list as it was, Yes replaces.
    for (int answer : {IDNO, IDCANCEL}) {
        prompt.Answer({answer});
        EXPECT_FALSE(file().ReplaceListEntry(entry("Zeta"), ListEntry("gamma", "from zeta")));
        EXPECT_EQ(entry("Zeta").first.GetText(), "Zeta");
        EXPECT_EQ(entry("Gamma").second.GetText(), "note Gamma");
    }
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[0].text, "Replace existing \"Gamma\" with \"gamma\"?");
    prompt.Answer({IDYES});
    EXPECT_TRUE(file().ReplaceListEntry(entry("Zeta"), ListEntry("gamma", "from zeta")));
    EXPECT_EQ(Terms(),
              (std::vector<std::string>{"Alpha", "BETA", "Delta", "Epsilon", "gamma", "Theta"}));
}

} // namespace
} // namespace qx
