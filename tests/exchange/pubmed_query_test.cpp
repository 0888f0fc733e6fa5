// The PubMed query builder: escaping, term kinds, clause joining and the rows archive.
#include <gtest/gtest.h>

#include "exchange/pubmed/pubmed_query.h"

namespace qx {
namespace {

// Pins down how search rows become the text of a query and how they survive being stored. Terms
// are formatted by the kind of their field and escaped for the address, and BuildQuery joins them
// with the row operators into a term search or an id search. The last tests take the rows through
// ToBytes and LoadFromBytes, where refused bytes must leave the existing rows alone, while
// complete data with odd values is loaded with those values replaced.
TEST(PubMedQuery, EscapesWhatWouldChangeTheAddress)
{
    struct Case {
        std::string in;
        const char* out;
    };
    // A space becomes a plus sign, so a real plus has to be written %2b to stay one. Slash, colon,
    // comma and equals pass unchanged, a tab is encoded and the character 0x7f is dropped. Its
    // literal is split before the c because the hex escape would otherwise take that letter as a
    // further digit.
    const Case cases[] = {
        {"heart attack", "heart+attack"},
        {"a&b+c", "a%26b%2bc"},
        {"[x](y)'z", "%5bx%5d%28y%29%27z"},
        {"50%#frag", "50%25%23frag"},
        {"caf\xe9", "caf%e9"},
        {std::string("a\tb\x7f"
                     "c"),
         "a%09bc"},
        {"1995/03:1996,=WHO", "1995/03:1996,=WHO"},
        {"\"q\"<>", "%22q%22%3c%3e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeQueryText(c.in), c.out) << c.in;
}

const PubMedField& Field(int index)
{
    return PubMedFieldTable().at(static_cast<std::size_t>(index));
}

TEST(PubMedQuery, TermsAreFormattedByTheirFieldKind)
{
    ASSERT_EQ(PubMedFieldTable().size(), 24u);
    struct Case {
        int field;
        const char* term;
        const char* out;
    };
    // Title terms lose words such as the, of and over, and an apostrophe splits a word, so "it's
    // over" leaves only s. Given names after the comma shrink to initials, John Albert to JA,
    // while a leading = keeps the name whole. Dates are padded, 1995/3/7 to 1995/03/07, and text
    // that is no date passes as it is. The id fields 22 and 23 get no tag.
    const Case cases[] = {
        {4, "J Biol Chem", "J+Biol+Chem[TA]"},
        {12, "the heart failure", "(heart[TI]+AND+failure[TI])"},
        {12, "Of the AND", "()"},
        {12, "it's over", "(s[TI])"},
        {1, "aspirin, (low) dose", "(aspirin[ALL]+AND+low[ALL]+AND+dose[ALL])"},
        {2, "Smith, John Albert", "Smith+JA[AU]"},
        {2, "Smith", "Smith[AU]"},
        {2, "=World Health Organization", "=World+Health+Organization[AU]"},
        {19, "Freud, S.", "Freud+S[PS]"},
        {8, "1995/3/7", "1995/03/07[DP]"},
        {8, "March 1995", "1995/03[DP]"},
        {14, "1995-1996", "1995:1996[EDAT]"},
        {21, "recent", "recent[MDAT]"},
        {23, "123 456", "123,456"},
        {22, "87654321", "87654321"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPubMedTerm(c.term, Field(c.field)), c.out) << c.term;
}

PubMedSearchRows Rows(std::initializer_list<SearchItemRow> list)
{
    PubMedSearchRows rows;
    rows.Attach();
    rows.SetRowCount(static_cast<int>(list.size()));
    int i = 0;
    for (const SearchItemRow& row : list)
        rows.Row(i++) = row;
    return rows;
}

TEST(PubMedQuery, RowsJoinIntoATermOrIdSearch)
{
    struct Case {
        const char* name;
        PubMedSearchRows rows;
        bool ok;
        bool idSearch;
        const char* text;
        unsigned error;
    };
    // Operators are 0 for AND, 1 for OR and 2 for NOT; the first row has -1. In the second case
    // Lancet is the first row with a term, so its NOT is dropped, and the OR goes with its empty
    // row. A refused mix still reports idSearch as true.
    const Case cases[] = {
        {"author OR title", Rows({{-1, 2, "Smith, J"}, {1, 12, "heart failure"}}), true, false,
         "Smith+J[AU]+OR+(heart[TI]+AND+failure[TI])", 0},
        {"empty rows are skipped with their operators; the first used operator is ignored",
         Rows({{-1, 2, ""}, {2, 4, "Lancet"}, {1, 0, ""}, {2, 17, "eng"}}), true, false,
         "Lancet[TA]+NOT+eng[LA]", 0},
        {"ids of two rows joined by AND", Rows({{-1, 23, "111"}, {0, 22, "222 333"}}), true, true,
         "111,222,333", 0},
        {"an id row with an author row", Rows({{-1, 2, "Smith"}, {0, 23, "111"}}), false, true, "",
         kMsgPubMedIdsOnly},
        {"id rows joined by OR", Rows({{-1, 23, "111"}, {1, 22, "222"}}), false, true, "",
         kMsgPubMedIdsAndOnly},
        {"an empty id row does not make an id search", Rows({{-1, 23, ""}, {0, 12, "stroke"}}),
         true, false, "(stroke[TI])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PubMedQuery q = c.rows.BuildQuery();
        EXPECT_EQ(q.ok, c.ok);
        EXPECT_EQ(q.idSearch, c.idSearch);
        EXPECT_EQ(c.rows.IsIdSearch(), c.idSearch);
        if (c.ok) {
            EXPECT_EQ(q.text, c.text);
        }
        EXPECT_EQ(q.errorId, c.error);
    }
}

TEST(PubMedQuery, DefaultRowsAndTheirArchiveBytes)
{
    PubMedSearchRows rows;
    rows.Attach();
    rows.ResetToDefault();
    ASSERT_EQ(rows.GetRowCount(), 4);
    EXPECT_EQ(rows.Row(0).field, kPubMedFieldAuthor);
    EXPECT_EQ(rows.Row(1).field, kPubMedFieldTitle);
    EXPECT_EQ(rows.Row(2).field, kPubMedFieldKeywords);
    EXPECT_EQ(rows.Row(3).field, kPubMedFieldAnyField);
    EXPECT_EQ(rows.Row(3).op, 0);
    rows.SetRowCount(2);
    rows.Row(0).term = "Smith";
    rows.Row(1).op = 2;
    rows.Row(1).term = "ab";
    // Row count, operator and field are four bytes with the lowest first, but a term's length has
    // its highest byte first: 0, 0, 0, 5 for Smith. Row 0 stores no operator, which is why it
    // loads as -1 below.
    const std::vector<uint8_t> expected{
        2, 0, 0, 0,                                               // rows
        2, 0, 0, 0, 0,  0, 0, 0, 5, 'S', 'm', 'i', 't', 'h',      // row 0: field, reserved, term
        2, 0, 0, 0, 12, 0, 0, 0, 0, 0,   0,   0,   2,   'a', 'b', // row 1: operator first
    };
    EXPECT_EQ(rows.ToBytes(), expected);

    PubMedSearchRows loaded;
    loaded.Attach();
    ASSERT_TRUE(loaded.LoadFromBytes(expected));
    ASSERT_EQ(loaded.GetRowCount(), 2);
    EXPECT_EQ(loaded.Row(0).op, -1);
    EXPECT_EQ(loaded.Row(0).term, "Smith");
    EXPECT_EQ(loaded.Row(1).op, 2);
    EXPECT_EQ(loaded.Row(1).field, kPubMedFieldTitle);
}

TEST(PubMedQuery, DamagedArchivesLoadSafely)
{
    PubMedSearchRows rows;
    rows.Attach();
    rows.ResetToDefault();
    // Column 2 of row 3, the last of the four default rows, so that a load with fewer rows has to
    // move it.
    rows.SetCurrentCell({2, 3});
    // Truncated: nothing changes.
    EXPECT_FALSE(rows.LoadFromBytes({3, 0, 0, 0, 2, 0}));
    EXPECT_EQ(rows.GetRowCount(), 4);
    // A huge row count with little data is refused.
    EXPECT_FALSE(rows.LoadFromBytes({0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows.GetRowCount(), 4);
    // One row, an unknown field: the first field of the sorted list ("Abstract"); fewer
    // rows than the current row leave the current cell on the last row.
    ASSERT_TRUE(rows.LoadFromBytes({1, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows.GetRowCount(), 1);
    EXPECT_STREQ(PubMedFieldTable().at(static_cast<std::size_t>(rows.Row(0).field)).label,
                 "Abstract");
    EXPECT_EQ(rows.GetCurrentCell(), (SearchCell{2, 0}));
    // More rows than a view holds are cut to 17; an unknown operator loads as AND.
    std::vector<uint8_t> many{20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // Rows 1 to 19 take 13 bytes each: operator 9, field 1, the reserved byte and a zero length.
    // Row 0 above takes 9, having no operator.
    for (int i = 1; i < 20; ++i)
        many.insert(many.end(), {9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(rows.LoadFromBytes(many));
    EXPECT_EQ(rows.GetRowCount(), kMaxSearchItemRows);
    EXPECT_EQ(rows.Row(1).op, 0);
}

} // namespace
} // namespace qx
