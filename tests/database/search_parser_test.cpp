// Search expressions to trees, or to the message the parser chose.
#include "database/search/search_parser.h"

#include <gtest/gtest.h>

#include <ostream>

#include "database/search/search_lexer.h"
#include "database/search/typed_search_text.h"
#include "resources/strings_search.h"

namespace qx {
namespace {

// One table entry: an expression with either the tree it must parse to or the error it must give.
// When tree is set, the test ignores id, first and second. When it is null, all three are
// compared, so a row that stops at the id also claims that both texts are empty.
struct Row {
    const char* text;
    const char* tree; // nullptr: an error is expected
    unsigned id = 0;
    // The piece of the input at which the parser stopped, as it appears in the message.
    const char* first = "";
    // The list of what could have followed, filled by the 5291 rows.
    const char* second = "";
};

// And and or bind equally and group from the left, so "a or b and c" gives ((a or b) and c). A
// comma list turns into a chain of or, and <> negates the whole chain: "<> 3, 4" is not (3 or 4).
// A record range splits at its first hyphen only, so 12-20-30 runs from "12" to "20-30". Terms are
// folded to capitals, while record set names keep their case. After # at most two digits are
// taken: #46 is read as field 4 followed by a stray "6", where an operator was due.
const Row kRows[] = {
    // Terms, fields and term lists.
    {"smith", "[*] = \"SMITH\""},
    {"auth = smith, jones", "([1,7,16,30] = \"SMITH\" or [1,7,16,30] = \"JONES\")"},
    {"auth <> smith", "not [1,7,16,30] = \"SMITH\""},
    {"a, b, c", "(([*] = \"A\" or [*] = \"B\") or [*] = \"C\")"},
    {"AUTH = x", "[1,7,16,30] = \"X\""},
    {"Auth = x", "[1,7,16,30] = \"X\""},
    {"author=x", "[1,7,16,30] = \"X\""},
    {"auth = smith*", "[1,7,16,30] = \"SMITH*\""},
    {"auth = *son", "[1,7,16,30] = \"*SON\""},
    {"auth = *", "[1,7,16,30] = \"*\""},
    {"title = 'and'", "[4,9,11,32] = \"AND\""},
    {"title = 'war, peace'", "[4,9,11,32] = \"WAR, PEACE\""},
    {"title = \"war and peace\"", "[4,9,11,32] = \"WAR AND PEACE\""},
    {"title = \x93war\x94", "[4,9,11,32] = \"WAR\""},
    {"title = 'war", "[4,9,11,32] = \"WAR\""},
    {"O'Brien", nullptr, 5291, "Brien", "), ,, and, or, or eof"},
    {"andy", "[*] = \"ANDY\""},
    {"isid = 3", "[24,34] = \"3\""},
    {"medm = x", "[5,14] = \"X\""},
    {"void = x", "[22,33] = \"X\""},
    {"date = 1999", "[12,20,21] = \"1999\""},
    {"dtmt = 1999", "[12] = \"1999\""},
    {"#45 = history", "[45] = \"HISTORY\""},
    {"key = history", "[45] = \"HISTORY\""},
    {"#00 = x", "[0] = \"X\""},
    {"#7 = x", "[7] = \"X\""},
    {"#40 = x", "[40] = \"X\""},
    // Operators.
    {"title < M", "[4,9,11,32] < \"M\""},
    {"date >= 1990", "[12,20,21] >= \"1990\""},
    {"call < QA76", "[44] < \"QA76\""},
    {"titl begins with war", "[4,9,11,32] bw \"WAR\""},
    {"titl ends with war", "[4,9,11,32] ew \"WAR\""},
    {"titl exactly war, peace", "([4,9,11,32] exactly \"WAR\" or [4,9,11,32] exactly \"PEACE\")"},
    {"title contains war", "[4,9,11,32] contains \"WAR\""},
    {"auth = empty", "[1,7,16,30] = empty"},
    {"auth = not empty", "[1,7,16,30] = not empty"},
    {"form = 'journal'", "form = \"JOURNAL\""},
    {"form = journal", nullptr, 5296, "journal"},
    {"workform = 'jour*'", "form = \"JOUR*\""},
    {"form <> book", "not form = \"BOOK\""},
    {"form < m", "form < \"M\""},
    {"form contains art", "form contains \"ART\""},
    {"rec# = 5", "rec# = \"5\""},
    {"id = 12-20", "(rec# >= \"12\" and rec# <= \"20\")"},
    {"record id = 12-20-30", "(rec# >= \"12\" and rec# <= \"20-30\")"},
    {"record number <> 3, 4", "not (rec# = \"3\" or rec# = \"4\")"},
    {"recno > 7", "rec# > \"7\""},
    {"rs = Pending", "rset = \"Pending\""},
    {"group = Pending, Later", "(rset = \"Pending\" or rset = \"Later\")"},
    // Precedence.
    {"Author = smith and not title = war or date = 1999",
     "(([1,7,16,30] = \"SMITH\" and not [4,9,11,32] = \"WAR\") or [12,20,21] = \"1999\")"},
    {"a or b and c", "(([*] = \"A\" or [*] = \"B\") and [*] = \"C\")"},
    {"not a and b", "(not [*] = \"A\" and [*] = \"B\")"},
    {"not (a and b)", "not ([*] = \"A\" and [*] = \"B\")"},
    {"not not a", "not not [*] = \"A\""},
    {"((a))", "[*] = \"A\""},
    // Errors.
    {"authors = x", nullptr, 5291, "=", "), ,, and, or, or eof"},
    {"title < war, peace", nullptr, 5289},
    {"(auth = x", nullptr, 5293},
    {"((a)", nullptr, 5293},
    {"auth = x)", nullptr, 5291, ")", "eof, or, or and"},
    {"auth =", nullptr, 5296},
    {"auth = x,", nullptr, 5296},
    {"= x", nullptr, 5290, "="},
    {"auth x", nullptr, 5292, "x"},
    {"(", nullptr, 5290},
    {"", nullptr, 5290},
    {"   ", nullptr, 5290},
    {"(a) b", nullptr, 5291, "b", "), and, or, or eof"},
    {"auth = empty x", nullptr, 5291, "x", "), and, or, or eof"},
    {"smith jones", nullptr, 5291, "jones", "), ,, and, or, or eof"},
    {"rec# = -5", nullptr, 5294, ""},
    {"rec# = 12-", nullptr, 5294, ""},
    {"rec# = 123456789012345678901", nullptr, 5294, "123456789012345678901"},
    {"rec# < 1, 2", nullptr, 5289},
    {"rec# bw 1", nullptr, 5292, "bw"},
    {"rs = Missing", nullptr, 5295, "Missing"},
    {"rs <> Pending", nullptr, 5292, "<>"},
    {"#46 = x", nullptr, 5292, "6"},
    {"# 45 = x", nullptr, 5397, "#"},
    {"#0 = x", nullptr, 5397, "#0"},
    {"auth =", nullptr, 5296, ""},
    {"title = ''", nullptr, 5296, ""},
    {"auth =  not  empty", nullptr, 5296, "not"},
    {"auth <> empty", nullptr, 5296, "empty"},
    {"title < war and", nullptr, 5290, ""},
    {"a and , b", nullptr, 5289},
    {"auth = x or )", nullptr, 5290, ")"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Failures then show the expression instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << '"' << row.text << '"';
}

// Holds no state. Each row runs as a test of its own, so a failed ASSERT ends that row and the
// others still run.
class SearchParserTable : public ::testing::TestWithParam<Row> {};

TEST_P(SearchParserTable, ParsesOrReports)
{
    const Row& row = GetParam();
    SearchExpressionError error(0);
    // The callback answers whether a record set exists. It compares with case, so "rs = Pending"
    // parses only if the parser hands over the name unfolded, and "rs = Missing" has to end in
    // error 5295.
    const SearchNodePtr root = ParseSearchExpressionText(
        row.text, [](const std::string& name) { return name == "Pending" || name == "Later"; },
        &error);
    if (row.tree) {
        // Must be an ASSERT, because the next line dereferences root.
        ASSERT_TRUE(root) << error.Message();
        EXPECT_EQ(root->ToString(), row.tree);
    } else {
        // The streamed text is evaluated only when the assertion fails, that is when root is not
        // null, so the call on root is never made through a null pointer.
        ASSERT_FALSE(root) << root->ToString();
        EXPECT_EQ(error.id, row.id);
        EXPECT_EQ(error.first, row.first);
        EXPECT_EQ(error.second, row.second);
    }
}

// Tests are numbered by their place in the table, so a row put in the middle shifts the numbers of
// those after it.
INSTANTIATE_TEST_SUITE_P(Rows, SearchParserTable, ::testing::ValuesIn(kRows));

// A keyword of two words counts only with a single blank inside and a word end behind it.
// Otherwise the lexer falls back to the separate words: "not emptyx" gives not and a string, and
// "result  set" with two blanks gives two strings.
TEST(SearchLexer, KeywordsNeedWholeWordsAndOneBlank)
{
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    const Case cases[] = {
        {"not emptyx", {kTokNot, kTokString}},
        {"not empty", {kTokNotEmpty}},
        {"record identity", {kTokString, kTokString}},
        {"result  set", {kTokString, kTokString}},
        {"begins with", {kTokBeginsWith}},
        {"rec#5", {kTokRecordId, kTokString}},
        {"record#", {kTokRecordId}},
        {"a , b", {kTokString, kTokComma, kTokString}},
        {"a<>b<=c>=d",
         {kTokString, kTokNotEqual, kTokString, kTokLessOrEqual, kTokString, kTokGreaterOrEqual,
          kTokString}},
        {"#456", {kTokNumberSign, kTokFieldNumber, kTokString}},
        {"x\r\ny", {kTokString, kTokString}}, // the carriage return belongs to the word
    };
    for (const Case& c : cases) {
        SearchExpressionLexer lexer(c.text);
        std::vector<int> tokens;
        // The end token stops the loop before it is stored, so the expected lists leave it out.
        for (SearchLexeme l = lexer.Next(); l.token != kTokEof; l = lexer.Next())
            tokens.push_back(l.token);
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
    EXPECT_STREQ(SearchExpressionLexer::TokenName(kTokBeginsWith), "bw");
    EXPECT_STREQ(SearchExpressionLexer::TokenName(41), "titl");
    // A number without a token name still yields a printable text, not null.
    EXPECT_STREQ(SearchExpressionLexer::TokenName(16), "SSLexTokenNotFound");
}

TEST(SearchParser, DeepNestingIsRefusedNotCrashed)
{
    SearchExpressionError error(0);
    // None of the parentheses is closed, so the depth has to be refused on the way in, before a
    // missing ")" could be reported.
    std::string text(5000, '(');
    text += "a";
    EXPECT_FALSE(ParseSearchExpressionText(text, {}, &error));
    EXPECT_EQ(error.id, IDS_SEARCH_TOO_DEEP);
    // No parentheses here: operators group from the left, so each " and a" puts the tree one level
    // deeper, and the limit has to cover that growth too.
    std::string chain = "a";
    for (int i = 0; i < 3000; ++i)
        chain += " and a";
    EXPECT_FALSE(ParseSearchExpressionText(chain, {}, &error));
    EXPECT_EQ(error.id, IDS_SEARCH_TOO_DEEP);
}

TEST(SearchParser, MessagesComeFromTheStringTable)
{
    SearchExpressionError error(0);
    ASSERT_FALSE(ParseSearchExpressionText("auth x", {}, &error));
    // The error's first text fills the quoted place in the message.
    EXPECT_EQ(error.Message(), "Invalid search expression at \"x\", expected a valid operator.");
}

TEST(TypedSearchText, CurlyQuotesBecomeTheStoredCodePage)
{
    // The curly quotes become bytes 0x93 and 0x94, which the parser table above accepts as quote
    // marks. A hex escape swallows every hex digit after it, so a letter from a to f directly
    // behind \x93 would change the byte.
    EXPECT_EQ(ConvertTypedSearchText("title = \u201CWar and Peace\u201D"),
              "title = \x93War and Peace\x94");
    // A character that the code page lacks becomes a question mark, and the rest of the text is
    // kept.
    EXPECT_EQ(ConvertTypedSearchText("M\u00FCller \u4E00"), "M\xFCller ?");
}

} // namespace
} // namespace qx
