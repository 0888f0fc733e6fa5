/*
 * Checks how a chosen term enters a record field, in three steps: the rule a field number gives
 * (list key, default kind, separator), the text composed for a selection, and the style runs of
 * that text. ComposeTermInsertion returns only the piece that replaces the selection, so the
 * expected strings leave out the field's own text.
 */
#include <gtest/gtest.h>

#include "editing/record_term_inserter.h"

namespace qx {
namespace {

TEST(RecordTermInserter, FieldsTakeTheirListKindAndSeparator)
{
    const struct {
        int field;
        const char* key;
        const char* kind;
        const char* separator;
    } cases[] = {
        {1, "AuthorList", "Authors", "//"},  {30, "AuthorList", "Authors", "//"},
        {4, "TitleList", "Titles", ""},      {32, "TitleList", "Titles", ""},
        {10, "JournalList", "Journals", ""}, {45, "KeywordList", "Keywords", "/ "},
        {12, "GenericList", "Authors", ""},  {42, "GenericList", "Authors", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const TermInsertRule rule = GetTermInsertRule(c.field);
        EXPECT_STREQ(rule.listKey, c.key);
        EXPECT_STREQ(rule.defaultKind, c.kind);
        EXPECT_EQ(rule.separator, c.separator);
    }
}

TEST(RecordTermInserter, SeparatorsGoOnlyWhereTheNeighboursLackThem)
{
    // In "Smith, A.//X//Roe" the range 11 to 12 covers the X; "//" stands on both sides, so none
    // is added. In "one two" at 3 the space alone does not count as "/ ", so both sides get one.
    // The reversed range 9, 3 in "Smith" acts as 3 to 5: "Smi" before it asks for a separator,
    // nothing follows it.
    const struct {
        const char* field;
        int start, end;
        const char* separator;
        const char* inserted;
    } cases[] = {
        {"", 0, 0, "//", "Doe, J."},                       // empty field: the term alone
        {"Smith, A.//", 11, 11, "//", "Doe, J."},          // "//" already before
        {"Smith, A.", 9, 9, "//", "//Doe, J."},            // at the end
        {"Smith, A.", 0, 0, "//", "Doe, J.//"},            // at the start
        {"Smith, A.//Roe, B.", 11, 11, "//", "Doe, J.//"}, // between two authors
        {"Smith, A.Roe, B.", 9, 9, "//", "//Doe, J.//"},   // no separator on either side
        {"Smith, A.//X//Roe", 11, 12, "//", "Doe, J."},    // the selection is replaced
        {"one two", 3, 3, "/ ", "/ Doe, J./ "},            // keyword between two words
        {"one/ two", 5, 5, "/ ", "Doe, J./ "},             //
        {"A", 1, 1, "//", "Doe, J."},                      // fewer characters than "//"
        {"Title", 5, 5, "", "Doe, J."},                    // no separator
        {"Smith", 9, 3, "//", "//Doe, J."},                // reversed, past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " @" + std::to_string(c.start));
        const CStyledString out =
            ComposeTermInsertion(CStyledString("Doe, J."), c.separator, c.field, c.start, c.end);
        EXPECT_EQ(out.GetText(), c.inserted);
    }
}

TEST(RecordTermInserter, TheTermKeepsItsRunsAndSeparatorsArePlain)
{
    CStyledString term;
    term.AppendStyledChar('E', 0x0002);
    term.AppendStyledChar('x', 0x0002);
    // The caret has "Ann" before it and " Bee" after it, so both separators are needed.
    const CStyledString out = ComposeTermInsertion(term, "//", "Ann Bee", 3, 3);
    ASSERT_EQ(out.GetText(), "//Ex//");
    int32_t at = 0;
    // Runs hold lengths, not positions, so each start is the sum of the lengths before it: 0, 2,
    // 4. The final sum, 6, must be the text's length.
    std::vector<std::pair<int32_t, uint16_t>> runs;
    for (int i = 0; i < out.GetRuns().GetSize(); ++i) {
        runs.emplace_back(at, out.GetRuns()[i].styleBits);
        at += out.GetRuns()[i].length;
    }
    EXPECT_EQ(at, out.GetLength());
    const std::vector<std::pair<int32_t, uint16_t>> expected = {{0, 0}, {2, 0x0002}, {4, 0}};
    EXPECT_EQ(runs, expected);
}

} // namespace
} // namespace qx
