// The per-record rules of the global edit commands: word search, find and replace with the
// widening of empty replacements, Global Edit's four modes and Move Field.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/fields/workform_list.h"
#include "database/global_edit/global_edit_rules.h"
#include "database/record.h"

namespace qx {
namespace {

// Each row is one search. A hit is given by the offset where it begins, and a whole-word search
// passes over hits that have a letter directly before or after them.
TEST(GlobalEditRulesTest, FindWholeWordTable)
{
    struct Case {
        const char* text;
        const char* find;
        bool whole;
        bool matchCase;
        int start; // -1: no match
    };
    // In "Arrow row" the find text first fits at offset 2, but the letter before it rules that hit
    // out, so the search goes on and answers 6. The accented names are split into two literals
    // because a hex escape takes in every hex digit that follows it: the "c" of "cole" would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {"Smithson", "smith", false, false, 0},
        {"Smithson", "smith", true, false, -1},   // inside a longer word
        {"Smith/Jones", "smith", true, false, 0}, // "/" ends a word
        {"Smith Jones", "Smith", true, true, 0},  // a blank ends a word
        {"smith Smith", "Smith", false, true, 6}, // case matched
        {"Arrow row", "row", true, false, 6},     // the rejected one resumes after its start
        {"a-x-b", "-x-", true, false, 1},         // its own ends are no letters
        {"\xC9"
         "cole",
         "\xE9"
         "COLE",
         false, false, 0}, // accented capitals fold too
        {"\xC9"
         "cole",
         "\xE9"
         "cole",
         false, true, -1},
        {"", "a", false, false, -1},
        {"abc", "", false, false, -1},
        {"ab", "abc", false, false, -1},
    };
    for (const Case& c : cases) {
        size_t start = 0, end = 0;
        const bool found = FindWholeWord(c.text, c.find, c.whole, c.matchCase, start, end);
        // A miss is turned into -1, so one comparison checks both the answer and the offset, and
        // whatever start holds after a miss is not used.
        EXPECT_EQ(found ? static_cast<int>(start) : -1, c.start) << c.text << " / " << c.find;
        if (found) {
            // The range is half-open and as long as the find text. Folding case does not change
            // that, because each accented letter in the table is a single byte in both cases.
            EXPECT_EQ(end - start, std::string(c.find).size());
        }
    }
}

// With an empty replacement the removed range grows to take in one neighbouring separator, so no
// stray one is left behind. What counts as a separator depends on the field: "//" or a line break
// in field 1, "/" or a line break in field 45, a blank in field 4.
TEST(GlobalEditRulesTest, ReplaceAllInFieldTable)
{
    struct Case {
        int field;
        const char* text;
        const char* find;
        const char* replace;
        bool whole;
        bool matchCase;
        const char* expected;
    };
    // In "x /b/b" the hit at offset 2 also takes the blank at 1, which leaves "x/b". The next hit
    // now begins at 1, so a search resumed at 2 would miss it. After a non-empty replacement the
    // search resumes behind the inserted text; otherwise "banana" with "a" to "aa" would find its
    // own output again and never end.
    const Case cases[] = {
        // Removing names from an author field takes one separator with them.
        {1, "Smith//Jones", "Jones", "", false, false, "Smith"},
        {1, "Smith//Jones", "Smith", "", false, false, "Jones"},
        {1, "Smith//Jones//Brown", "Jones", "", false, false, "Smith//Brown"},
        {1, "Smith// Jones", "Jones", "", false, false, "Smith"},
        {1, "Smith\rJones", "Jones", "", false, false, "Smith"},
        {1, "Smith\r\nJones", "Smith", "", false, false, "Jones"},
        // Keywords.
        {45, "alpha/beta/gamma", "beta", "", false, false, "alpha/gamma"},
        {45, "alpha/beta", "beta", "", false, false, "alpha"},
        {45, "alpha\rbeta", "alpha", "", false, false, "beta"},
        // Other fields: blanks.
        {4, "The big dog", "big", "", false, false, "The dog"},
        {4, "The dog big", "big", "", false, false, "The dog"},
        // After a removal widened to the left the search resumes where the range began.
        {4, "x /b/b", "/b", "", false, false, "x"},
        // Case and whole words.
        {4, "Cat cat CAT", "cat", "dog", false, false, "dog dog dog"},
        {4, "Cat cat CAT", "cat", "dog", false, true, "Cat dog CAT"},
        {4, "cat catalog cat/dog", "cat", "cow", true, false, "cow catalog cow/dog"},
        {4, "Nature", "nature", "Science", false, false, "Science"},
        // A replacement that holds the find text doubles each occurrence once.
        {4, "banana", "a", "aa", false, false, "baanaanaa"},
        {4, "banana", "x", "y", false, false, "banana"},
    };
    for (const Case& c : cases) {
        CStyledString value(c.text);
        // The options take matchCase before whole, while the table lists whole first. Both are
        // bool, so a swap would compile without a word.
        FindReplaceOptions options{c.find, c.replace, c.matchCase, c.whole};
        ReplaceAllInField(value, c.field, options);
        EXPECT_EQ(value.GetText(), c.expected) << c.text << " / " << c.find;
        // The run lengths must add up to the text length after each edit. A replacement that
        // changed the text but not its runs would still pass the text check above and fail here.
        int covered = 0;
        for (int i = 0; i < value.GetRuns().GetSize(); ++i)
            covered += value.GetRuns()[i].length;
        EXPECT_EQ(covered, value.GetLength()) << c.text;
    }
}

TEST(GlobalEditRulesTest, ReplacementKeepsTheRunsAroundIt)
{
    CStyledString bold("Bold");
    bold.Runs()[0].styleBits = FormatRun::kBold;
    // Joining keeps the runs of both parts: 4 bold characters, then 10 plain ones.
    CStyledString value = bold + CStyledString(" text here");
    ReplaceAllInField(value, 4, {"text", "words", false, false});
    EXPECT_EQ(value.GetText(), "Bold words here");
    // The checks below index both runs, so a wrong count has to end the test here.
    ASSERT_EQ(value.GetRuns().GetSize(), 2);
    EXPECT_EQ(value.GetRuns()[0].styleBits, FormatRun::kBold);
    EXPECT_EQ(value.GetRuns()[0].length, 4);
    // "words" is one character longer than "text", so the plain run grows from 10 to 11 and the
    // bold run before it keeps its 4.
    EXPECT_EQ(value.GetRuns()[1].length, 11);
}

// Workform 0 uses fields 1, 4 and 45 only.
struct GlobalEditRecordRulesTest : ::testing::Test {
    GlobalEditRecordRulesTest()
    {
        WorkformLabels labels;
        // Every field is first marked unused, then three get a name. Labels count from 0 and
        // fields from 1, so labels[44] belongs to field 45.
        labels.fill(std::string(kUnusedFieldLabel));
        labels[0] = "Author";
        labels[3] = "Title";
        labels[44] = "Keywords";
        workforms.Add(std::make_unique<WorkformDefinition>("Article", 0, labels, ""));
        // This must be the number given to the definition above, because the record's workform
        // decides which fields the edits may touch.
        record.SetWorkform(0);
    }
    WorkformList workforms{1};
    DBRecord record;
};

TEST_F(GlobalEditRecordRulesTest, GlobalEditTable)
{
    using enum GlobalEditMode;
    struct Case {
        GlobalEditMode mode;
        int field;
        const char* old;
        const char* text;
        const char* expected;
        // True does not mean that the value changed: adding an empty text to an empty title still
        // takes part.
        bool tookPart;
    };
    // The joint gets the field's separator: "//" in field 1, "/" in field 45, a blank in field 4.
    // It is left out when the field is empty or when either side already brings it. A lone "/"
    // does not count in field 1, so the full "//" follows it and the result is "///Jones".
    const Case cases[] = {
        {addToBeginning, 1, "", "Smith", "Smith", true},
        {addToBeginning, 1, "Jones", "Smith", "Smith//Jones", true},
        {addToBeginning, 1, "//Jones", "Smith", "Smith//Jones", true},
        {addToBeginning, 1, "Jones", "Smith//", "Smith//Jones", true},
        {addToBeginning, 1, "Jones", "", "//Jones", true},   // a bare separator
        {addToBeginning, 1, "Jones", "/", "///Jones", true}, // "/" is not "//"
        {addToBeginning, 45, "b", "a", "a/b", true},
        {addToBeginning, 4, "", "", "", true},
        {addToEnd, 4, "Title", "Two", "Title Two", true},
        {addToEnd, 45, "a/", "b", "a/b", true},
        {addToEnd, 1, "Jones", "//Smith", "Jones//Smith", true},
        {addToEnd, 1, "J", "Smith", "J//Smith", true},
        {replaceField, 4, "Old", "New", "New", true},
        {replaceField, 4, "Old", "", "", true},
        {clearField, 4, "Old", "ignored", "", true},
        // A field the workform does not use takes part only when clearing.
        {addToBeginning, 10, "x", "y", "x", false},
        {replaceField, 10, "x", "y", "x", false},
        {clearField, 10, "x", "", "", true},
    };
    for (const Case& c : cases) {
        // Each row sets its field anew, so one record can serve the whole table.
        record.SetField(c.field, CStyledString(c.old));
        const bool tookPart = ApplyGlobalEdit(record, FieldSet(c.field), c.mode, c.text, workforms);
        EXPECT_EQ(tookPart, c.tookPart) << c.old << " + " << c.text;
        EXPECT_EQ(record.GetField(c.field).GetText(), c.expected) << c.old << " + " << c.text;
    }
}

TEST_F(GlobalEditRecordRulesTest, AddedTextIsPlainAndTheFieldKeepsItsFormat)
{
    CStyledString italic("Nature");
    italic.Runs()[0].styleBits = FormatRun::kItalic;
    record.SetField(4, italic);
    ApplyGlobalEdit(record, FieldSet(4), GlobalEditMode::addToBeginning, "New", workforms);
    const CStyledString& value = record.GetField(4);
    EXPECT_EQ(value.GetText(), "New Nature");
    ASSERT_EQ(value.GetRuns().GetSize(), 2);
    // The plain run holds "New" and the joining blank; the blank does not take on the italics of
    // the text after it.
    EXPECT_EQ(value.GetRuns()[0].length, 4);
    EXPECT_EQ(value.GetRuns()[1].styleBits, FormatRun::kItalic);
    // Added at the end, the text takes the field's last format.
    ApplyGlobalEdit(record, FieldSet(4), GlobalEditMode::addToEnd, "Weekly", workforms);
    EXPECT_EQ(record.GetField(4).GetText(), "New Nature Weekly");
    // The italic run grows from 6 characters to 13, by the joining blank and the 6 letters of
    // "Weekly".
    EXPECT_EQ(record.GetField(4).GetRuns()[1].length, 13);
}

TEST_F(GlobalEditRecordRulesTest, MoveFieldTable)
{
    using enum MoveFieldMode;
    struct Case {
        int from, to;
        MoveFieldMode mode;
        const char* source;
        const char* target;
        bool changed;
        const char* expected; // the target afterwards
    };
    // The joint uses the separator of the target field, not of the source: a title moved to field
    // 1 is joined with "//", one moved to field 45 with "/". An empty source counts as a change
    // only when it replaces the target.
    const Case cases[] = {
        {4, 1, moveToBeginning, "Smith", "Jones", true, "Smith//Jones"},
        {4, 1, moveToEnd, "Smith", "Jones", true, "Jones//Smith"},
        {4, 1, moveToEnd, "Smith", "", true, "Smith"},
        {4, 1, moveToEnd, "//Smith", "Jones", true, "Jones//Smith"},
        {4, 45, moveToBeginning, "a/", "b", true, "a/b"},
        {4, 1, replaceTarget, "Smith", "Jones", true, "Smith"},
        {4, 1, replaceTarget, "", "Jones", true, ""},   // an empty source empties the target
        {4, 1, moveToEnd, "", "Jones", false, "Jones"}, // nothing to move
        {4, 10, moveToEnd, "Smith", "x", false, "x"},   // the workform does not use field 10
        {4, 4, moveToEnd, "Smith", "Smith", false, "Smith"},
    };
    for (const Case& c : cases) {
        record.SetField(c.from, CStyledString(c.source));
        // In the row that moves field 4 to itself this overwrites the source just set, so both
        // columns of that row hold the same text.
        record.SetField(c.to, CStyledString(c.target));
        EXPECT_EQ(ApplyMoveField(record, c.from, c.to, c.mode, workforms), c.changed)
            << c.source << " -> " << c.target;
        EXPECT_EQ(record.GetField(c.to).GetText(), c.expected) << c.source << " -> " << c.target;
        // A move empties its source, and that holds only for a move that was carried out. The row
        // with an empty source that replaces the target passes here too, as its source was empty
        // from the start.
        if (c.changed) {
            EXPECT_TRUE(record.GetField(c.from).IsEmpty());
        }
    }
}

TEST(GlobalEditRulesTest, ConfirmationTextsShowBreaksAsEscapes)
{
    // A tab, a carriage return and a line feed each get an escape of their own, so the two kinds
    // of line break stay distinct in the text shown.
    EXPECT_EQ(ShowLineBreakEscapes("a\tb\rc\nd"), "a^tb^pc^ld");
}

} // namespace
} // namespace qx
