// The citation lookup grammar: texts to tokens, to items or to the parser's message, and the
// records a lookup finds in a small database.
#include <gtest/gtest.h>

#include "app/search/citation_lookup.h"
#include "database/record.h"
#include "database/search/search_parser.h"
#include "foundation/text/stored_text.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

// The tokens of a text: words as themselves, "#" and "/ID" as their names, joined by "|".
std::string Tokens(std::string_view text)
{
    // The loop ends only at kLookupEof, so the lexer has to return it at the end of any text. A
    // word appears as its own text, so the result cannot tell a word "#" from the number sign.
    CitationLookupLexer lexer(text);
    std::string out;
    for (CitationLookupLexeme lexeme = lexer.Next(); lexeme.token != kLookupEof;
         lexeme = lexer.Next()) {
        if (!out.empty())
            out += '|';
        out += lexeme.token == kLookupString ? lexeme.text
                                             : CitationLookupLexer::TokenName(lexeme.token);
    }
    return out;
}

// Joining words and options count only as whole words: "and" goes, while "Anderson", "&co" and
// "/dh" stay. The et-al form does not look at what follows, so "et alia" leaves "ia". "#" and
// "/ID" are signs only where a word starts, hence "A#12" and "A12/ID" remain single words. /pt and
// /ft take the next word or quoted text with them, even "=a=b", although "=" elsewhere starts a
// comment that runs to the end of the line.
TEST(CitationLookupLexer, ReadsWordsAndSkipsWhatALookupIgnores)
{
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"", ""},
        {" \t\n,, ", ""},
        {"Smith, 1999", "Smith|1999"},
        {"Smith and Jones, et al., 1999", "Smith|Jones|1999"},
        {"Smith & Jones AND Brown", "Smith|Jones|Brown"},
        {"Anderson andy &co", "Anderson|andy|&co"},
        {"and, et al. ,", ""},
        {"Smith et. al. Jones", "Smith|Jones"},
        {"Smith Et..  Al", "Smith|Et..|Al"}, // two blanks: no et-al form
        {"et", "et"},
        {"et alia", "ia"},
        {"#123", "#|123"},
        {"A#12 A12/ID", "A#12|A12/ID"},
        {"#A12 /ID", "#|A12|/ID"},
        {"A12 /id, x", "A12|/ID|x"},
        {"/IDx /I", "/IDx|/I"},
        {"Smith /pt see /ft 4", "Smith"},
        {"Smith /PT \"see also\" /Ft 'p. 5' x", "Smith|x"},
        {"Smith /pt =a=b c", "Smith|c"},
        {"Smith /d /H /dh", "Smith|/dh"},
        {"\"van der Berg\" 'O, Neil' \u201CLe Monde\u201D", "van der Berg|O, Neil|Le Monde"},
        {"\u201Cquoted \u201D\u201D", "quoted |\u201D"},
        {"\"\" '' x", "x"},
        {"\"unclosed, to the end", "unclosed, to the end"},
        {"Smith = a comment\n1999", "Smith|1999"},
        {"Smith=comment 1999", "Smith"},
        {"{Smith, 1999 #12}", "{Smith|1999|#|12}"},
        {"Smith\r (1999)", "Smith\r|(1999)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(CitationLookupLexer, NamesTokensForMessages)
{
    EXPECT_STREQ(CitationLookupLexer::TokenName(kLookupString), "string");
    EXPECT_STREQ(CitationLookupLexer::TokenName(kLookupRecordId), "/ID");
    EXPECT_STREQ(CitationLookupLexer::TokenName(kLookupNumberSign), "#");
    EXPECT_STREQ(CitationLookupLexer::TokenName(kLookupEof), "eof");
    EXPECT_STREQ(CitationLookupLexer::TokenName(kLookupError), "%error");
    // A number that belongs to no token still gets a printable name and not a null pointer, so a
    // message can always be built from it.
    EXPECT_STREQ(CitationLookupLexer::TokenName(3), "SSLexTokenNotFound");
}

// The items of a parsed text: "id:X" and "term:X" in text order, or the parser's message.
std::string Items(std::string_view text)
{
    // The tree is shown in its own written form, such as rec# exactly "A12". Only the parser's own
    // error becomes text; any other exception escapes and fails the test.
    try {
        CitationLookupParser parser(text);
        parser.Parse();
        // Valid only after Parse. An empty text also yields a tree, written "nothing", so the
        // result can be used without a null check.
        return parser.TakeResult()->ToString();
    } catch (const CitationLookupError& error) {
        return "error: " + error.GetErrorMessage();
    }
}

TEST(CitationLookupParser, MakesRecordIdsAndTermsOrRejectsTheText)
{
    // The expected term trees come from MakeTermNode itself, so the cases check how terms and
    // record IDs are joined and leave the inside of a term to the next test.
    const std::string smith = CitationLookupParser::MakeTermNode("Smith")->ToString();
    const std::string year = CitationLookupParser::MakeTermNode("1999")->ToString();
    const struct {
        std::string text;
        std::string tree;
    } cases[] = {
        {"", "nothing"},
        {"and, et al.", "nothing"},
        {"#A12 /ID", "rec# exactly \"A12\""},
        {"#A12", "rec# exactly \"A12\""},
        {"A12 /ID", "rec# exactly \"A12\""},
        {"Smith 1999", "(" + smith + " and " + year + ")"},
        {"Smith #12", "(" + smith + " and rec# exactly \"12\")"},
        {"#", "error: The citation text cannot be read: \"eof\" stands where \"string\" was "
              "expected."},
        {"# /ID", "error: The citation text cannot be read: \"/ID\" stands where \"string\" was "
                  "expected."},
        {"/ID Smith", "error: The citation text cannot be read: \"/ID\" stands where \"string\" "
                      "was expected."},
        {"#12 /ID /ID", "error: The citation text cannot be read: \"/ID\" stands where \"string\" "
                        "was expected."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Items(c.text), c.tree) << c.text;
    // A tree too deep to search is refused, not built.
    std::string many;
    // Runs once more than kMaxSearchDepth, so the text has one word too many. Dropping the first
    // two characters, one "w ", leaves exactly the limit, which must still parse.
    for (int i = 0; i <= kMaxSearchDepth; ++i)
        many += "w ";
    EXPECT_EQ(Items(many), "error: The search expression is too long or too deeply nested to be "
                           "searched.");
    EXPECT_NE(Items(many.substr(2)).rfind("error", 0), 0u);
}

// A word with a digit in it or in brackets gets a second, date reading next to the plain one.
// "Spring" has neither and stays a plain term.
TEST(CitationLookupParser, TriesYearsAndBracketedWordsAsDates)
{
    const struct {
        const char* word;
        bool date;
    } cases[] = {{"Smith", false},  {"1999", true},  {"(1999)", true}, {"[n.d.]", true},
                 {"Spring", false}, {"1999a", true}, {"12", true}};
    for (const auto& c : cases) {
        const std::string tree = CitationLookupParser::MakeTermNode(c.word)->ToString();
        // The alternative readings are joined by " or ", so its presence in the written tree shows
        // that a date was tried.
        EXPECT_EQ(tree.find(" or ") != std::string::npos, c.date) << c.word << ": " << tree;
    }
}

struct CitationLookupSearch : test::DocumentFixture {
    CitationLookupSearch()
    {
        // The IDs "A12" and "a12" differ only in case, which shows that an ID must match exactly.
        // The year 1999 stands in a date, in a title and behind "Spring", and "Smithsonian" is
        // there to be found by the start of a word.
        Add("A12", "Smith, A.", "War and peace", "1999");
        Add("a12", "Jones, B.\nSmith, C.", "Peace", "2001");
        Add("7", "Anderson, D.", "Trade (1999 edition)", "");
        Add("8", "van der Berg, E.", "Fields", "Spring 1999");
        Add("9", "Berg, F.", "Smithsonian collections", "1850");
        db().FlushHeader();
    }
    // Uses the next free record number, so the number order in which Find lists its results is the
    // order of these calls.
    void Add(const std::string& id, const std::string& authors, const std::string& title,
             const std::string& date)
    {
        DBRecord record;
        record.SetRecordIdText(id);
        // Stored as typing or an import stores it: each run in a code page that holds it.
        record.SetField(1, Utf8ToStyled(authors));
        record.SetField(4, Utf8ToStyled(title));
        record.SetField(20, CStyledString(date));
        db().AddRecord(record, db().NextFreeRecordNumber());
    }
    // The IDs of the records found, in record-number order.
    std::string Find(const std::string& text)
    {
        RecordSet set;
        set.Add(1000); // replaced by the result
        FindRecordsForCitationText(text, *doc, set);
        std::string ids;
        // Starts from -1 so that record 0 is included. A negative result means that no further
        // member exists.
        for (int32_t number = set.NextMember(-1); number >= 0; number = set.NextMember(number)) {
            DBRecord record;
            db().ReadRecord(record, number);
            ids += (ids.empty() ? "" : " ") + record.GetRecordIdText();
        }
        return ids;
    }
};

// The terms must all match the same record: "#A12 Jones" finds nothing, because record A12 has no
// Jones. A term may match in different fields and at the start of a word, so "Smith" also finds
// record 9 by its title. "A12/ID" is one word that no record contains. A text without terms finds
// nothing, not the whole database.
TEST_F(CitationLookupSearch, FindsTheRecordsTheTextNames)
{
    const struct {
        const char* text;
        const char* ids;
    } cases[] = {
        {"Smith 1999", "A12"},
        {"Smith", "A12 a12 9"},
        {"Smith, et al., 2001", "a12"},
        {"Smith and Jones", "a12"},
        {"#A12", "A12"},
        {"#a12 /ID", "a12"},
        {"A12 /ID", "A12"},
        {"A12/ID", ""},
        {"#A12 Jones", ""},
        {"#123456789012345678901", ""},
        {"\"van der Berg\" 1999", "8"},
        {"Berg", "8 9"},
        {"1999", "A12 7 8"},
        {"(1999)", ""}, // tried as a date, which the date reader takes for no year
        {"Anderson /pt see /ft 4", "7"},
        {"", ""},
        {"and, et al.", ""},
        {"Nobody", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.text), c.ids) << c.text;
}

// Names in the code pages the database stores them in, typed in UTF-8 with or without their
// accents, and records that a character lost on the way could once be taken for.
struct CitationLookupScripts : CitationLookupSearch {
    // The base constructor has already added its five records, so these searches run over both
    // sets.
    CitationLookupScripts()
    {
        Add("D", "Dvo\u0159\u00E1k, Anton\u00EDn", "Symphony", "2021");
        Add("C", "\u010Capek, Karel", "R.U.R.", "2019");
        Add("Z", "\u017B\u00F3\u0142kiewski, Stanis\u0142aw", "Kronika", "2020");
        Add("N", "Nguy\u1EC5n, V\u0103n An", "Th\u01A1", "2018");
        Add("G", "\u03A8\u03B1\u03C1\u03C1\u03AC\u03C2, \u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2",
            "\u0391\u03C1\u03C7\u03B1\u03AF\u03B1", "2017");
        Add("W", "\u738B, \u5C0F\u660E", "\u7761\u7720", "2020");
        // Records Z, W, NSF and IO share the year 2020. If an unreadable name were dropped from a
        // search such as "? 2020", the year alone would return them instead of nothing. The
        // question mark in this title catches a lost character that has turned into "?".
        Add("NSF", "=National Sleep Foundation", "How much sleep do we need?", "2020");
        Add("IO", "Io, Anna", "Islands", "2020");
        db().FlushHeader();
    }
};

// Accents and case make no difference, and a name typed with separate combining accents finds the
// same record as the composed form. Matching runs one way only: the typed word may be shorter than
// the stored one, but "Dvorakova" does not find the shorter stored name.
TEST_F(CitationLookupScripts, FindsNamesInEveryScriptOnTheDatabasesKeys)
{
    const struct {
        const char* text;
        const char* ids;
    } cases[] = {
        {"Dvo\u0159\u00E1k 2021", "D"},
        {"Dvorak 2021", "D"},
        {"DVO\u0158\u00C1K", "D"},
        {"Anton\u00EDn", "D"}, // a given name, as stored
        {"\u010Capek 2019", "C"},
        {"Capek, 2019", "C"},
        {"\u017B\u00F3\u0142kiewski 2020", "Z"},
        {"Zolkiewski 2020", "Z"},
        {"Nguy\u1EC5n 2018", "N"},
        {"Nguyen 2018", "N"},
        {"nguye\u0302\u0303n", "N"}, // decomposed as typed on some keyboards
        {"\u03A8\u03B1\u03C1\u03C1\u03AC\u03C2 2017", "G"},
        {"\u03A8\u03B1\u03C1\u03C1\u03B1\u03C2 2017", "G"},
        {"\u03C8\u03B1\u03C1\u03C1\u03AC\u03C2", "G"},
        {"\u738B 2020", "W"},
        {"\u5C0F\u660E", "W"},
        {"\u738B 2019", ""},
        // Neither a sign nor a character no set holds stands for anything.
        {"? 2020", ""},
        {"\U0001F600 2020", ""},
        {"Io 2020", "IO"},
        {"Dvorakova", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.text), c.ids) << c.text;
}

// The text ends where the word after "#" should stand. The error reaches the caller of
// FindRecordsForCitationText and is not turned into an empty result, so callers have to handle it.
TEST_F(CitationLookupSearch, ARejectedTextRaisesTheParsersMessage)
{
    RecordSet set;
    EXPECT_THROW(FindRecordsForCitationText("Smith #", *doc, set), CitationLookupError);
}

} // namespace
} // namespace qx
