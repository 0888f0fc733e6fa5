/*
 * Exercises the rows an insert-term grid shows over three small sources: a text key tree, a term
 * list and a journal list that hold the same three terms. The fixture opens all three files on
 * disk, joins one grid to the rows and binds the tree. The tests then switch the rows from source
 * to source and check what the grid and the rows answer. Column widths also travel through the
 * stored profile setting to a second set of rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/lists/insert_term_rows.h"
#include "database/lists/list_file.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"
#include "foundation/grid/grid_layout.h"
#include "foundation/grid/grid_state.h"
#include "tests/database/btree_test_support.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(InsertTermRows, ColumnWidthSettingsAreTakenOnlyWhenSound)
{
    struct Case {
        const char* text;
        bool taken;
        int term, note;
    };
    // Refused texts expect 1 and 2, the values the loop puts in beforehand, so a refusal has to
    // leave both outputs untouched. "10,20,30" begins with a sound pair and is still refused for
    // its tail.
    const Case cases[] = {
        {"375,174", true, 375, 174}, {"200,90", true, 200, 90}, {"12", false, 1, 2},
        {"", false, 1, 2},           {"a,b", false, 1, 2},      {"0,5", false, 1, 2},
        {"-5,10", false, 1, 2},      {"10,1024", false, 1, 2},  {"10,20,30", false, 1, 2},
    };
    for (const Case& c : cases) {
        int term = 1, note = 2;
        EXPECT_EQ(ParseColumnWidths(c.text, term, note), c.taken) << c.text;
        EXPECT_EQ(term, c.term) << c.text;
        EXPECT_EQ(note, c.note) << c.text;
    }
}

class InsertTermRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Profile items outlive a single test and keep their value in memory. Without this, widths
        // set by one test could still be in force in the next, whose config directory is new.
        ProfileItem::ForgetAll();
        const auto path = dir.File("list.qdx");
        file.SetPath(path);
        file.Create();
        ASSERT_TRUE(file.Open(path, false));
        for (const char* name : {"Aspirin", "Bare", "Codeine"}) {
            RecordSet set(name);
            set.Add(1);
            std::string key = name;
            // The tree is keyed by the upper-case name, while the set keeps the name as written.
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values.
            for (char& c : key)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_TRUE(file.tree.AddObject(set, key));
        }
        // The same entries in a term list and a journal list: note "note " + term in the second
        // text (none for "Bare"), "journal " + term in the third.
        for (ListFile* list : {&terms, &journals}) {
            const auto listPath = dir.File(list == &terms ? "terms.qjl" : "journals.qjl");
            list->SetPath(listPath);
            list->Create();
            CFileException error;
            ASSERT_TRUE(list->OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
            for (const std::string term : {"Aspirin", "Bare", "Codeine"})
                ASSERT_TRUE(list->AddListEntry(
                    ListEntry(term, term == "Bare" ? "" : "note " + term, "journal " + term)));
        }
        grid.SetViewSize(549, 200);
        rows.SetGrid(&grid);
        rows.Bind(&file.tree);
    }
    void TearDown() override
    {
        file.Abort();
        terms.Abort();
        journals.Abort();
        ProfileItem::ForgetAll();
    }

    // Members are destroyed in reverse order, so the two directories declared first outlive the
    // files and rows that use them.
    test::ScopedConfigDir config;
    test::TempDir dir;
    test::BasicTreeFile<TextKeyTree> file;
    GridState grid;
    InsertTermRows rows;
    ListFile terms{kTermListFileKind};
    ListFile journals{kJournalListFileKind};
};

TEST_F(InsertTermRowsTest, WidthsSurviveSwitchingAndClosing)
{
    EXPECT_EQ(rows.TermWidth(), kDefaultTermWidth);
    EXPECT_EQ(rows.NoteWidth(), kDefaultNoteWidth);
    ASSERT_TRUE(rows.ShowTermList(&terms));
    std::vector<int> fitted{375, 174}; // integer percentages: 376 and 173
    GridFitColumns(fitted, 549, 2);
    EXPECT_EQ(grid.ColumnWidths(), fitted);
    // Only the grid is told of this width. The rows take it over during the switch below, before
    // one index column replaces the two.
    grid.SetColumnWidth(0, 200); // the user drags the divider

    rows.ShowTermIndex(&file.tree);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetColumnWidth(0), 549);
    EXPECT_EQ(rows.TermWidth(), 200);

    rows.ShowTermList(&terms);
    // 200 and 174 add up to 374, short of the 549 of the view, so the pair goes through the same
    // fit before it is compared.
    std::vector<int> expected{200, 174};
    GridFitColumns(expected, 549, 2);
    EXPECT_EQ(grid.ColumnWidths(), expected);

    rows.SaveColumnWidths();
    // Dropping the values held in memory makes the second set of rows depend on what was really
    // stored.
    ProfileItem::ForgetAll();
    InsertTermRows reopened;
    GridState other;
    reopened.SetGrid(&other);
    reopened.Bind(&file.tree);
    EXPECT_EQ(reopened.TermWidth(), expected[0]);
    EXPECT_EQ(reopened.NoteWidth(), expected[1]);

    // A single number is not a pair, so the setting is refused and the default width stays.
    TermListColumnWidths.Set("12");
    InsertTermRows defaults;
    defaults.SetGrid(&other);
    defaults.Bind(&file.tree);
    EXPECT_EQ(defaults.TermWidth(), kDefaultTermWidth);
}

TEST_F(InsertTermRowsTest, NotesOfTermAndJournalLists)
{
    rows.ShowTermList(&terms);
    EXPECT_EQ(rows.GetRow(0).texts[1].GetText(), "note Aspirin");
    EXPECT_EQ(rows.GetRow(0).texts[0].GetRuns().GetSize(), 1);
    CStyledString note;
    ASSERT_TRUE(rows.GetSelectedNote(note));
    EXPECT_EQ(note.GetText(), "note Aspirin");
    grid.SetCurrentRow(1);
    EXPECT_FALSE(rows.GetSelectedNote(note)); // "Bare" has an empty note
    CStyledString item;
    ASSERT_TRUE(rows.GetCurrentItem(item));
    EXPECT_EQ(item.GetText(), "Bare");

    // Row 1 was current until here. The note of Aspirin, not "journal Bare", shows that switching
    // lists also goes back to row 0.
    rows.ShowTermList(&journals);
    ASSERT_TRUE(rows.GetSelectedNote(note));
    EXPECT_EQ(note.GetText(), "journal Aspirin");

    rows.ShowTermIndex(&file.tree);
    EXPECT_FALSE(rows.GetSelectedNote(note));
    ASSERT_TRUE(rows.GetCurrentItem(item));
    EXPECT_EQ(item.GetText(), "Aspirin");
    // The index row shows the name held in the record set, not the key CODEINE it is filed under.
    EXPECT_EQ(rows.GetRow(2).texts[0].GetText(), "Codeine");
}

} // namespace
} // namespace qx
