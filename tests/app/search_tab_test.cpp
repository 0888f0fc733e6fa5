// The rules of the Search tab without a window: text insertion at the caret, where a search
// looks, a search stopped part way, and the menus and lists of saved expressions.
#include <gtest/gtest.h>

#include "app/search/expression_choice.h"
#include "app/search/saved_expression_list.h"
#include "app/search/search_menus.h"
#include "app/search/search_text_insert.h"
#include "database/fields/workform_definition.h"
#include "database/search/database_search.h"
#include "foundation/foundation_services.h"
#include "foundation/tasks/progress.h"
#include "resources/strings_search_tab.h"
#include "tests/database/database_fixture.h"

namespace qx {
namespace {

using test::kCreateFlags;

// A blank is added on a side only if there is a neighbouring character there that is not a blank.
// In "a|bc|d" both neighbours are letters, giving " OR "; at either end of the text nothing is
// added on that side.
TEST(SearchTextInsert, WordsGetBlanksOnlyWhereTheyAreMissing)
{
    // '|' marks the selection's ends in `text`.
    const struct {
        const char* text;
        const char* word;
        const char* inserted;
    } cases[] = {
        {"smith||", "AND", " AND"}, {"||", "AND", "AND"},      {"smith ||", "AND", "AND"},
        {"||smith", "au", "au "},   {"||  smith", "au", "au"}, {"a|bc|d", "OR", " OR "},
        {"a |bc| d", "OR", "OR"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const int start = static_cast<int>(text.find('|'));
        // The first bar is removed before the second is looked for, so both positions count in the
        // text without bars: "a|bc|d" gives start 1 and end 3 in "abcd".
        text.erase(static_cast<size_t>(start), 1);
        const int end = static_cast<int>(text.find('|'));
        text.erase(static_cast<size_t>(end), 1);
        EXPECT_EQ(SpacedWord(text, start, end, c.word), c.inserted) << c.text;
    }
}

// A comma is added on a side where another quoted term stands, and only a blank where other text
// does. At caret 12, after the closing quote of "jones", the result starts with a comma; after "au
// =" it starts with a blank alone.
TEST(SearchTextInsert, TermsAreQuotedAndJoinedIntoAList)
{
    const struct {
        const char* text;
        int caret;
        const char* inserted;
    } cases[] = {
        {"", 0, "\"smith\""},      {"au = \"jones\"", 12, ", \"smith\""}, {"au =", 4, " \"smith\""},
        {"au = ", 5, "\"smith\""}, {"\"jones\"", 0, "\"smith\", "},       {"x", 0, "\"smith\" "},
        {" x", 0, "\"smith\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinedTerm(c.text, c.caret, c.caret, "smith"), c.inserted) << c.text;
    // Selection beyond the text is held to it.
    EXPECT_EQ(JoinedTerm("ab", 5, 9, "t"), " \"t\"");
}

TEST(SearchTextInsert, MenuAndListLinesGiveTheirWordBeforeTheTab)
{
    EXPECT_EQ(WordOfLine("Author\tFields 1, 7, 16, 30"), "Author");
    EXPECT_EQ(WordOfLine("Record ID"), "Record ID");
    EXPECT_EQ(OperatorWord(33953), "AND NOT");
    EXPECT_EQ(OperatorWord(33961), "= NOT EMPTY");
    EXPECT_EQ(OperatorWord(33949), ""); // a separator's position
    EXPECT_EQ(OperatorWord(33962), "");
    // Each item sits at its id's position, separators taking one each.
    const auto menu = SearchOperatorMenu();
    // An item's position is its id minus ID_OPERATOR_FIRST, and separators have id 0 but still
    // take up a position. Adding or removing a line without renumbering the ids after it breaks
    // this.
    for (size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].id != 0) {
            EXPECT_EQ(menu[i].id, ID_OPERATOR_FIRST + i);
        }
    }
    EXPECT_EQ(ID_OPERATOR_FIRST + menu.size() - 1, ID_OPERATOR_LAST);
}

TEST(SearchFieldLines, GroupsThenDashesThenEveryFieldByNumber)
{
    const std::vector<std::string> lines = SearchFieldLines(DefaultWorkformDefinition());
    ASSERT_EQ(lines.size(), 9u + 45u);
    EXPECT_EQ(WordOfLine(lines[0]), "Author");
    EXPECT_EQ(WordOfLine(lines[7]), "Group");
    // The dashes only divide the two parts, so code that acts on a chosen line has to test for
    // them first.
    EXPECT_FALSE(IsChoosableFieldLine(lines[8]));
    EXPECT_TRUE(IsChoosableFieldLine(lines[0]));
    EXPECT_EQ(WordOfLine(lines[8 + 12]), "#12");
    EXPECT_EQ(lines[9], std::string("#1\t") + DefaultWorkformDefinition().GetFieldLabel(1));
}

TEST(SavedExpressionMenus, MenuListsTheTenLatestAndTheDialogsAllSorted)
{
    test::TempDir dir;
    SavedExpressionList list("SrchExpr", dir.File("SrchExpr"));
    EXPECT_TRUE(ExpressionMenuNames(list).empty());
    // Eleven names, one more than the menu holds. "k" is added first, so it is the oldest and the
    // one left out, and the menu runs from "a" to "J".
    const char* const names[] = {"k", "J", "i", "h", "g", "f", "e", "d", "c", "b", "a"};
    for (const char* name : names)
        list.AddText(name, std::string("au = ") + name);
    const std::vector<std::string> menu = ExpressionMenuNames(list);
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_EQ(menu.front(), "a");
    EXPECT_EQ(menu.back(), "J");
    std::string text;
    // Taking "k" counts as a use, so it returns to the menu at the front.
    ASSERT_TRUE(list.TakeText("k", text));
    EXPECT_EQ(ExpressionMenuNames(list).front(), "k");

    const std::vector<std::string> sorted = SortedExpressionNames(list);
    ASSERT_EQ(sorted.size(), 11u);
    // Sorting ignores case: "a" to "i" fill indexes 0 to 8, "J" follows at 9 and "k" at 10. In
    // plain byte order "J" would come first.
    EXPECT_EQ(sorted[8], "i");
    EXPECT_EQ(sorted[9], "J");
    // "Ja" belongs after "J" at 9 and before "k", so it goes in at 10.
    EXPECT_EQ(SortedInsertPosition(sorted, "Ja"), 10);
    EXPECT_EQ(SortedInsertPosition(sorted, "0"), 0);
}

// The selection stays at the first deleted line, where the next line has moved up, but no further
// than the last line left. With first 4 and one line left it is 0; with no lines left it is -1, no
// selection.
TEST(SavedExpressionMenus, SelectionAfterDelete)
{
    const struct {
        int first, left, selected;
    } cases[] = {{1, 3, 1}, {3, 3, 2}, {0, 0, -1}, {4, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LineAfterDelete(c.first, c.left), c.selected) << c.first << " " << c.left;
}

// A database of ten records; the call numbers (field 44, not indexed) are read from each
// record, so a search on them tests every record.
class SearchRun : public test::DatabaseFixture {
protected:
    void SetUp() override
    {
        Open(db, kCreateFlags);
        for (int i = 1; i <= 10; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i));
            // Odd IDs get "Smith, A." and "QA", even ones "Jones, B." and "QB". The ID i belongs
            // to the record number in numbers[i - 1].
            record.SetField(1, CStyledString(i % 2 ? "Smith, A." : "Jones, B."));
            record.SetField(44, CStyledString(i % 2 ? "QA" : "QB"));
            // The number is taken before the record is added, because adding the record uses it
            // up.
            numbers.push_back(db.NextFreeRecordNumber());
            db.AddRecord(record, numbers.back());
        }
    }
    void TearDown() override
    {
        // The installed factory captures `this`, so it must be replaced before the fixture goes
        // away.
        ProgressSlot().Install(FoundationHeadlessServices().progress);
        db.Close();
    }
    // Each progress made counts its updates and stops after `stopAfter` (0: never).
    void StopAfter(int32_t stopAfter)
    {
        // Runs once for each progress a search opens, so `windows` counts progresses while
        // `updates` counts the steps within them. Neither is reset when StopAfter is called again.
        ProgressSlot().Install([this, stopAfter](int32_t low, int32_t high, unsigned title) {
            ++windows;
            EXPECT_EQ(title, IDS_SEARCHING_DATABASE);
            struct Counting : SilentProgress {
                Counting(int32_t l, int32_t h, int32_t s, int32_t& u)
                    : SilentProgress(l, h), stop(s), updates(u)
                {
                }
                bool UpdateProgress(int32_t position) override
                {
                    ++updates;
                    // The stop is requested before the base class handles the update, so the value
                    // returned for this same position can already reflect it.
                    if (stop && position >= stop)
                        Stop();
                    return SilentProgress::UpdateProgress(position);
                }
                int32_t stop;
                // Refers to the fixture's counter, so the count outlives the reporter, which the
                // search owns and destroys.
                int32_t& updates;
            };
            return std::unique_ptr<ProgressReporter>(
                std::make_unique<Counting>(low, high, stopAfter, updates));
        });
    }
    std::vector<std::string> Ids(const RecordSet& set)
    {
        std::vector<std::string> ids;
        // Starting from -1 finds the first member, and a negative answer marks the end, so an
        // empty set gives no IDs.
        for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
            ids.push_back(ReadId(db, n));
        return ids;
    }

    DBDatabase db;
    std::vector<int32_t> numbers;
    int windows = 0;
    int32_t updates = 0;
};

TEST_F(SearchRun, StopKeepsOnlyTheRecordsTestedAndMatching)
{
    StopAfter(4);
    RecordSet result;
    EXPECT_EQ(RunSearch("#44 = QA", db, db.GetAllRecords(), result), SearchOutcome::stopped);
    // Records 1-4 were tested: 1 and 3 match; 5, 7 and 9 were never tested.
    EXPECT_EQ(Ids(result), (std::vector<std::string>{"1", "3"}));
    // A stopped search must not leave the result flagged as holding candidates still to be tested.
    EXPECT_EQ(result.GetCandidateFlag(), 0u);
    EXPECT_EQ(windows, 1);

    StopAfter(0);
    // The same result set is used again, and the full answer replaces the partial one.
    EXPECT_EQ(RunSearch("#44 = QA", db, db.GetAllRecords(), result), SearchOutcome::complete);
    EXPECT_EQ(Ids(result), (std::vector<std::string>{"1", "3", "5", "7", "9"}));
}

TEST_F(SearchRun, IndexAnswersTestNoRecordAndShowNoProgress)
{
    // The first update would stop the search, so the complete outcome below also shows that none
    // was made.
    StopAfter(1);
    RecordSet result;
    EXPECT_EQ(RunSearch("rec# = 4", db, db.GetAllRecords(), result), SearchOutcome::complete);
    EXPECT_EQ(Ids(result), (std::vector<std::string>{"4"}));
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(SearchRun, ScopeLimitsTheResultAndTheTests)
{
    StopAfter(0);
    RecordSet scope;
    scope.Add(numbers[0]);
    scope.Add(numbers[1]);
    scope.Add(numbers[2]);
    RecordSet result;
    EXPECT_EQ(RunSearch("#44 = QA", db, scope, result), SearchOutcome::complete);
    EXPECT_EQ(Ids(result), (std::vector<std::string>{"1", "3"}));
    // One update for each of the three records in the scope, not for all ten in the database.
    EXPECT_EQ(updates, 3);
    // Record 4 matches but lies outside the scope, so an answer taken from the index has to be
    // limited to the scope too.
    EXPECT_EQ(RunSearch("rec# = 4 or rec# = 3", db, scope, result), SearchOutcome::complete);
    EXPECT_EQ(Ids(result), (std::vector<std::string>{"3"}));
}

TEST_F(SearchRun, AnExpressionErrorIsShownAndLeavesTheResult)
{
    RecordSet result;
    // Put in beforehand so that a failed search can be seen to leave the earlier result alone,
    // neither cleared nor partly filled.
    result.Add(numbers[5]);
    // A missing value, a blank expression and the name of a set that does not exist: each fails
    // with a single message.
    for (const char* text : {"au = ", "   ", "rset = Missing"}) {
        prompt.Clear();
        EXPECT_EQ(RunSearch(text, db, db.GetAllRecords(), result), SearchOutcome::failed) << text;
        EXPECT_EQ(prompt.Shown().size(), 1u) << text;
        EXPECT_EQ(Ids(result), (std::vector<std::string>{"6"}));
    }
}

TEST_F(SearchRun, LookInChoosesTheScope)
{
    RecordSet results;
    // An empty result set would leave nothing to search, so the whole database is used. Addresses
    // are compared because the scope has to be the set itself, not an equal copy.
    EXPECT_EQ(&SearchScope(db, kLookInResults, results), &db.GetAllRecords());
    results.Add(numbers[2]);
    EXPECT_EQ(&SearchScope(db, kLookInResults, results), &results);
    EXPECT_EQ(&SearchScope(db, kLookInMarked, results), &db.GetMarkedRecords());
    EXPECT_EQ(&SearchScope(db, kLookInAll, results), &db.GetAllRecords());
    // Created in reverse order, so that the list below shows groups sorted by name without regard
    // to case.
    RecordSet* beta = db.CreateGroup("beta");
    RecordSet* alpha = db.CreateGroup("Alpha");
    ASSERT_TRUE(beta && alpha);
    const std::vector<std::string> items = LookInItems(db);
    EXPECT_EQ(items, (std::vector<std::string>{"All Records", "Marked Records", "Search Results",
                                               "Alpha", "beta"}));
    EXPECT_EQ(&SearchScope(db, kLookInFirstGroup + 1, results), beta);
    // Only two groups exist, so this position is past the end and falls back to all records.
    EXPECT_EQ(&SearchScope(db, kLookInFirstGroup + 5, results), &db.GetAllRecords());
    EXPECT_EQ(ChooseLookInItem(items, "beta"), 4);
    // A deleted group falls back to "All Records".
    ASSERT_TRUE(db.DeleteGroup("beta"));
    // The items are built again because the earlier list is a snapshot that still contains "beta".
    EXPECT_EQ(ChooseLookInItem(LookInItems(db), "beta"), kLookInAll);
    EXPECT_EQ(ChooseLookInItem(items, ""), kLookInAll);
}

} // namespace
} // namespace qx
