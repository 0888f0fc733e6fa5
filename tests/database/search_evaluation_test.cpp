// Search expressions evaluated over a database: the edge cases by record ID, and many random
// expressions against a test of every record with the same rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/fields/workform_list.h"
#include "database/index/term_index.h"
#include "database/index/word_prefix_index.h"
#include "database/search/run_search.h"
#include "database/search/search_nodes.h"
#include "database/search/search_parser.h"
#include "database/search/search_source.h"
#include "database/search/word_table_build.h"
#include "foundation/text/stored_text.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

using test::kCreateFlags;
using test::kWriteFlags;

constexpr int16_t kJournalArticle = 200, kJournal = 201, kJournalism = 202, kBook = 203;

void AddWorkforms()
{
    FieldSet used;
    for (int field : {1, 4, 10, 20, 44, 45})
        used.Set(field);
    WorkformList& list = TheWorkformList();
    list.Update(std::make_unique<WorkformDefinition>("Journal Article", kJournalArticle, used,
                                                     WorkformLabels{}, ""));
    list.Update(
        std::make_unique<WorkformDefinition>("Journal", kJournal, used, WorkformLabels{}, ""));
    list.Update(std::make_unique<WorkformDefinition>("Journalism", kJournalism, used,
                                                     WorkformLabels{}, ""));
    list.Update(std::make_unique<WorkformDefinition>("book", kBook, used, WorkformLabels{}, ""));
}

struct Fixed {
    const char* id;
    int16_t workform;
    const char* author;
    const char* title;
    const char* date; // field 20
    const char* call; // field 44
    const char* keywords;
};

// The records of the edge cases, in record-number order.
const Fixed kFixed[] = {
    {"1", kJournalArticle, "Smith, A.", "War and Peace", "1999", "", "history\r\nwar"},
    {"2", kJournal, "Jones, B.\r\nSmith, C.", "The war.", "1995-2005", "QA76.73", ""},
    {"3", kJournalism, "Smithson, D.", "Warsaw", "1850", "QA100", ""},
    {"4", kBook, "Son, E.", "R&D in practice", "spring 1999", "", "research"},
    {"5", kJournalArticle, "Smithson, F.", "Peace", "2001", "", ""},
    {"10", kBook, "", "Ten", "", "", ""},
    {"12", kJournal, "O'Brien, G.", "twelve", "1990", "", "history"},
    {"A7", 999, "Jones; Smith", "warfare", "", "BX100", ""},
};

class SearchEvaluation : public test::DatabaseFixture {
protected:
    void SetUp() override
    {
        AddWorkforms();
        db.SetPath(path);
        CFileException error;
        ASSERT_TRUE(db.OpenFile(kCreateFlags, &error)) << error.GetErrorMessage();
    }
    void TearDown() override { db.Close(); }

    // With `formatted`, the author's and title's first letters are bold.
    void Add(const Fixed& f, bool formatted = false)
    {
        DBRecord record;
        record.SetRecordIdText(f.id);
        record.SetWorkform(f.workform);
        record.SetField(1, Formatted(f.author, formatted));
        record.SetField(4, Formatted(f.title, formatted));
        record.SetField(20, CStyledString(f.date));
        record.SetField(44, CStyledString(f.call));
        record.SetField(45, CStyledString(f.keywords));
        db.AddRecord(record, db.NextFreeRecordNumber());
    }
    static CStyledString Formatted(const std::string& text, bool formatted)
    {
        CStyledString styled(text);
        if (formatted && styled.GetLength() > 1) {
            styled.Runs().SetSize(0);
            styled.Runs().Add(FormatRun(FormatRun::kBold, 0, "", 1));
            styled.Runs().Add(FormatRun(0, 0, "", styled.GetLength() - 1));
        }
        return styled;
    }
    void AddFixed()
    {
        for (const Fixed& f : kFixed)
            Add(f);
        RecordSet* pending = db.CreateGroup("Pending");
        pending->Add(1);
        pending->Add(2);
        db.SaveGroup(*pending);
        db.FlushHeader();
    }

    SearchNodePtr Parse(const std::string& text)
    {
        SearchExpressionError error(0);
        SearchNodePtr root = ParseSearchExpressionText(
            text, [&](const std::string& name) { return db.GroupExists(name); }, &error);
        EXPECT_TRUE(root) << text << ": " << error.Message();
        return root;
    }
    // The record IDs the search finds, in record-number order, joined by blanks.
    std::string Search(const std::string& text)
    {
        const SearchNodePtr root = Parse(text);
        if (!root)
            return "?";
        SearchSource source(db);
        RecordSet found;
        EXPECT_TRUE(RunSearchExpression(*root, source, found));
        std::string ids;
        DBRecord record;
        for (int32_t n = found.NextMember(-1); n >= 0; n = found.NextMember(n)) {
            db.ReadRecord(record, n);
            ids += (ids.empty() ? "" : " ") + record.GetRecordIdText();
        }
        return ids;
    }
    // Every record tested with the tree alone.
    RecordSet BruteForce(const SearchNode& root)
    {
        SearchSource source(db);
        RecordSet all = db.GetAllRecords(), found;
        DBRecord record;
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
            record.DeleteContents();
            db.ReadRecord(record, n);
            if (root.Matches(record, source))
                found.Add(n);
        }
        return found;
    }

    // Runs the word table builds under way to their end, a batch of records a slice.
    void BuildWordTables()
    {
        SearchSource source(db);
        while (BuildWordTablesSlice(source, {})) {
        }
    }
    // Each search finds what a test of every record finds, with the word tables (whether they
    // answer yet or not) and without.
    void ExpectSearchesAgree(const std::vector<std::string>& expressions, const std::string& when)
    {
        for (const std::string& text : expressions) {
            const SearchNodePtr root = Parse(text);
            ASSERT_TRUE(root);
            const RecordSet expected = BruteForce(*root);
            for (const bool tables : {true, false}) {
                SearchSource source(db);
                source.SetUsesWordTables(tables);
                RecordSet found;
                RunSearchExpression(*root, source, found);
                ASSERT_TRUE(found.IsEqual(expected) ||
                            (found.Count() == 0 && expected.Count() == 0))
                    << when << ": " << text << (tables ? " (tables)" : " (tested)") << " found "
                    << found.Count() << " of " << expected.Count();
            }
        }
    }
    TermIndex& Authors() { return DBDatabaseTestAccess::Indexes(db).GetAuthorIndex(); }
    TermIndex& Keywords() { return DBDatabaseTestAccess::Indexes(db).GetKeywordIndex(); }

    DBDatabase db;
};

TEST_F(SearchEvaluation, EdgeCases)
{
    AddFixed();
    const std::pair<const char*, const char*> cases[] = {
        {"auth = smith", "1 2 A7"},
        {"auth = smith*", "1 2 3 5 A7"},
        {"auth = *son", "3 4 5"},
        {"auth = *", "1 2 3 4 5 12 A7"},
        {"title = war", "1 2"},
        {"title contains war", "1 2 3 A7"},
        {"title = 'war and peace'", "1"},
        {"title = r&", "4"},
        {"date = 1999", "1 2 4"},
        {"title < S", "4 5"},
        {"call < QA80", "2 A7"},
        {"call > QA80", "3"},
        {"form = 'journal'", "1 2 5 12"},
        {"form = 'jour*'", "1 2 3 5 12"},
        {"form < 'JOURNAL'", "4 10 A7"},
        {"form begins with 'journal'", "1 2 3 5 12"},
        {"not abst contains x", "1 2 3 4 5 10 12 A7"},
        {"rec# = 5", "5"},
        {"rs = Pending", "2 3"},
        {"auth = empty", "10 A7"},
        {"key begins with hist", "1 12"},
        {"auth exactly 'smith, c.'", "2"},
        {"auth ends with 'son, e.'", "4"},
        {"smith and peace", "1"},
        {"auth = \"O'Brien\"", "12"},
        // An and of candidates and an exact set stays candidates under a not.
        {"not (auth = smith and rec# = 5)", "1 2 3 4 5 10 12 A7"},
        // Record IDs compare as the index orders them: digit IDs as numbers.
        {"rec# = 5-12 and title = t*", "10 12"},
        {"rec# = 05", "5"},
        {"rec# > 9 and rec# < 99 and auth = *", "12"},
        // A range that begins before the date and ends after it is after it.
        {"date > 2000", "2 5"},
        {"date >= 2005", "2"},
        {"date < 1900", "3"},
    };
    for (const auto& [text, ids] : cases)
        EXPECT_EQ(Search(text), ids) << text;
}

TEST_F(SearchEvaluation, RecordTestsLeaveTheRecordAlone)
{
    AddFixed();
    DBRecord record;
    record.SetField(4, CStyledString("war and peace"));
    SearchSource source(db);
    EXPECT_TRUE(Parse("title = war")->Matches(record, source));
    EXPECT_EQ(record.GetField(4).GetText(), "war and peace");
}

// A term or contains test turns a field away before folding it only where the folded text
// cannot hold the term: with every byte value (those that fold to the term's first letter
// among them) at a word's start, inside it and alone, plain and formatted, the node answers
// as the test of the folded text.
TEST_F(SearchEvaluation, TermTestsAnswerAsTheFoldedText)
{
    struct Case {
        const char* expression;
        const char* term; // folded
        bool leadingStar, trailingStar, contains;
    };
    const Case cases[] = {
        {"auth = sch*", "SCH", false, true, false},
        {"auth = sch", "SCH", false, false, false},
        {"auth = *son", "SON", true, false, false},
        {"auth = *", "", true, true, false},
        {"auth contains ch", "CH", false, false, true},
        {"auth contains 'n, b'", "N, B", false, false, true},
    };
    SearchSource source(db);
    DBRecord record;
    for (const Case& c : cases) {
        const SearchNodePtr root = Parse(c.expression);
        ASSERT_TRUE(root);
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, static_cast<char>(b));
            for (const std::string& text : {x + "chiller, A.", "Ab" + x + "ch", "J" + x + "on", x,
                                            "O" + x + "Neil", x + "CH\r\nSon, B."}) {
                const std::string folded = FoldText(text);
                const bool expected =
                    c.contains ? folded.find(c.term) != std::string::npos
                               : !folded.empty() &&
                                     WordMatches(folded, c.term, c.leadingStar, c.trailingStar);
                for (const bool formatted : {false, true}) {
                    record.SetField(1, Formatted(text, formatted));
                    ASSERT_EQ(root->Matches(record, source), expected)
                        << c.expression << ", byte " << b << " in \"" << text << '"';
                }
            }
        }
    }
}

// The index answers take records as sure only where the keys show it; the rest are tested.
TEST_F(SearchEvaluation, IndexesAnswerWholeWordsAndYears)
{
    const Fixed records[] = {
        {"1", kBook, "Caesar, A.", "Cancer risk", "1990", "", "risk"},
        {"2", kBook, "C\xE6sar, B.", "Risk of cancer", "2005-1995", "", ""},
        {"3", kBook, "\216danov, C.", "", "44 B.C.", "", ""},
        {"4", kBook, "Danov, D.", "", "", "", ""},
        {"5", kBook, "Smith, Jos\xE9", "", "1999a", "", ""},
        {"6", kBook, "Sch\344fer, E.", "", "", "", ""},
        {"7", kBook, "Jones, F.\r\nSmith, G.", "", "", "", ""},
        {"8", kBook, "Smith\252, H.", "", "", "", ""},
    };
    for (const Fixed& f : records)
        Add(f);
    // The index answers that serve where the word tables do not.
    SearchSource source(db);
    source.SetUsesWordTables(false);
    // Record numbers are 0 to 6 in the order added.
    const auto members = [](const RecordSet& set) {
        std::string text;
        for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
            text += std::to_string(n + 1);
        return text;
    };
    const struct {
        const char* expression;
        const char* sure;
        const char* undecided;
    } cases[] = {
        // The key of "Cæsar" spells CAESAR, as that of "Caesar" does: AE is not read from a key.
        {"auth = caesar", "", "1"},
        // "Ždanov" keeps the word DANOV in its key, but the word match reads ŽDANOV.
        {"auth = danov", "4", ""},
        // The key of "Smithª" spells SMITH; the word match reads SMITHª (ª is a letter).
        {"auth = smith", "57", "8"},
        {"auth = sch*", "6", ""},
        {"title = cancer", "1", "2"},
        // The word index holds title words too.
        {"key = risk", "1", "2"},
        // A range written end first keeps a year-0 end: its test compares its start.
        {"date > 1990", "5", "2"},
        {"date <= 1990", "13", ""},
        {"date < 50", "3", ""},
        {"not auth = caesar", "2345678", "1"},
        // An and with few candidates tests them rather than reading whole terms.
        {"auth = smith and date > 1990", "", "5"},
    };
    for (const auto& c : cases) {
        const SearchNodePtr root = Parse(c.expression);
        ASSERT_TRUE(root);
        const SearchAnswer answer = root->Answer(source);
        EXPECT_EQ(members(answer.sure), c.sure) << c.expression;
        EXPECT_EQ(members(answer.maybe), c.undecided) << c.expression;
    }
}

// Random records (some with formatted texts) and random expressions: the two stages answer
// what testing every record answers.
TEST_F(SearchEvaluation, AgreesWithTestingEveryRecord)
{
    AddFixed();
    // Authors enough for branches above the author index's leaves, so that whole terms are
    // read on workers too.
    for (int i = 0; i < 160; ++i) {
        static const char* const kStems[] = {"Schiller", "Smithers", "Zander", "Scholl"};
        std::string author = kStems[i % 4];
        for (int rest = i / 4 + 1; rest > 0; rest /= 5)
            author += static_cast<char>('a' + rest % 5);
        author += ", Q.";
        const std::string id = "F" + std::to_string(i);
        Add({id.c_str(), kBook, author.c_str(), "", "", "", ""});
    }
    std::mt19937 random(28);
    auto pick = [&](std::initializer_list<const char*> items) {
        return *(items.begin() +
                 std::uniform_int_distribution<size_t>(0, items.size() - 1)(random));
    };
    for (int i = 0; i < 300; ++i) {
        const std::string id =
            i % 7 == 0 ? std::string("X") + std::to_string(i) : std::to_string(20 + i);
        Add({id.c_str(), static_cast<int16_t>(i % 5 == 4 ? 7 : 200 + i % 4),
             pick({"Smith, A.", "Smithson, B.", "Jones, C.\r\nSmith, D.", "", "Son, E.", "O'Neil",
                   // Texts a term key spells otherwise than the word match reads them.
                   "Sch\344fer, A.", "C\xE6sar, B.", "Caesar, C.", "Smith-Jones, D.",
                   "\216danov, E.", "Smith, Jos\xE9", "Sm\xEFth, F.", "SMITH", "=Smith Corp",
                   "Smith\xA0Jones, G.", "Schr\234der, H.", "Schroeder, I.", "Jones Smith, K.",
                   "Smith\252, L."}),
             pick({"War and Peace", "The war.", "Warsaw", "Peace", "", "R&D", "Alpha beta",
                   "Smith and the war", "The Smiths", "Caesar's war"}),
             pick({"1999", "1995-2005", "1850", "spring 1999", "", "2001", "c1990", "44 B.C.",
                   "2005-1995", "1990-", "in press", "1999a", "5000 B.C.", "May 1995"}),
             pick({"QA76.73", "QA100", "", "BX100", "595.7"}),
             pick({"history\r\nwar", "", "research", "history", "smith\r\nrisk factors"})},
            i % 9 == 4);
    }
    db.FlushHeader();
    const std::vector<std::string> atoms = {"auth = smith",
                                            "auth = smi*",
                                            "auth = *son",
                                            "auth = *",
                                            "title = war",
                                            "title contains ar",
                                            "titl begins with the",
                                            "titl ends with peace",
                                            "titl exactly war and peace",
                                            "key = history",
                                            "date = 1999",
                                            "date < 1990",
                                            "date > 2000",
                                            "date >= 1999",
                                            "date <= 1850",
                                            "call < QA80",
                                            "call >= QA76",
                                            "form = 'journal'",
                                            "form < k",
                                            "form >= 'journal'",
                                            "form begins with 'jour'",
                                            "form = *",
                                            "rec# = 5",
                                            "rec# = 5-40",
                                            "rec# > 200",
                                            "rec# <= X100",
                                            "rs = Pending",
                                            "auth = empty",
                                            "#4 = not empty",
                                            "peace",
                                            "jones, son",
                                            "title < M",
                                            "title >= war",
                                            "abst contains x",
                                            "date = 1995-2000",
                                            "title = 'war and peace'",
                                            "titl exactly 'the war.'",
                                            "date > '44 B.C.'",
                                            "auth = caesar",
                                            "auth = danov",
                                            "auth = sch*",
                                            "auth = jones",
                                            "auth = smith*",
                                            "title = smith",
                                            "smith",
                                            "key = risk",
                                            "date >= 1995",
                                            "date > 1990",
                                            "date < 1995",
                                            "date <= 1990",
                                            "date < 100",
                                            "date > 3000"};
    std::function<std::string(int)> expression = [&](int depth) -> std::string {
        const int kind = depth > 2 ? 0 : std::uniform_int_distribution<int>(0, 4)(random);
        switch (kind) {
        case 1:
            return expression(depth + 1) + " and " + expression(depth + 1);
        case 2:
            return expression(depth + 1) + " or " + expression(depth + 1);
        case 3:
            return "not " + expression(depth + 1);
        case 4:
            return "(" + expression(depth + 1) + ")";
        default:
            return atoms[std::uniform_int_distribution<size_t>(0, atoms.size() - 1)(random)];
        }
    };
    SearchSource source(db);
    for (TermIndex* index : source.TermIndexes()) {
        if (index->GetFields().front() == 1) {
            ASSERT_GE(index->Tree().Header().height, 2);
        }
    }
    for (int round = 0; round < 400; ++round) {
        const std::string text = round < static_cast<int>(atoms.size())
                                     ? atoms[static_cast<size_t>(round)]
                                     : expression(0);
        const SearchNodePtr root = Parse(text);
        ASSERT_TRUE(root);
        RecordSet expected = BruteForce(*root);
        // Term nodes that stop reading whole terms after a few keys answer the same, and so do
        // record tests on worker threads (threshold 0) and on this thread alone.
        for (const uint32_t keyLimit : {UINT32_MAX, static_cast<uint32_t>(round % 3)}) {
            for (const int32_t workerTests : {0, INT32_MAX}) {
                source.SetTermKeyLimit(keyLimit);
                source.SetWorkerTestThreshold(workerTests);
                source.SetWorkerTermLeaves(workerTests == 0 ? 0 : SIZE_MAX);
                RecordSet found;
                RunSearchExpression(*root, source, found);
                for (int32_t n = expected.NextMember(-1); n >= 0; n = expected.NextMember(n))
                    ASSERT_TRUE(found.Contains(n)) << text << ": record " << n << " missing (limit "
                                                   << keyLimit << ", " << workerTests << ")";
                for (int32_t n = found.NextMember(-1); n >= 0; n = found.NextMember(n))
                    ASSERT_TRUE(expected.Contains(n))
                        << text << ": record " << n << " extra (limit " << keyLimit << ", "
                        << workerTests << ")";
            }
        }
    }
}

// Word searches of the term indexes' fields answered from the word tables agree with the
// candidates tested one by one and with a test of every record: one letter, a name's second
// word, non-ASCII names, spellings that share a key (a dropped stop word among them), an author
// cut at the longest term; after adds, updates and deletes, and after changes abandoned.
TEST_F(SearchEvaluation, WordTablesAnswerAsTheRecordTests)
{
    DBDatabase::KeyRules rules = DBDatabaseTestAccess::KeyRules(db);
    rules.authorStops = StopWordList("van\nde");
    db.SetKeyRules(rules);
    std::string longAuthor;
    while (longAuthor.size() < 250)
        longAuthor += "Abcd ";
    longAuthor += "Schwarzkopf, L.";
    const auto add = [&](const std::string& id, const std::string& author, const std::string& title,
                         const std::string& keywords) {
        DBRecord record;
        record.SetRecordIdText(id);
        record.SetWorkform(kBook);
        record.SetField(1, Utf8ToStyled(author));
        record.SetField(4, Utf8ToStyled(title));
        record.SetField(45, Utf8ToStyled(keywords));
        db.AddRecord(record, db.NextFreeRecordNumber());
    };
    const char* const kAuthors[] = {
        "Schmidt, Karl",
        "SCHMIDT, Karl",
        "van Schaik, Anna",
        "Schaik, Anna",
        "Müller, Schorsch",
        "Šťastný, Jiří",
        "Schovánek, Čeněk",
        "Παπαδόπουλος, Γιώργος",
        "王小明\r\nSchulz, A.",
        "Smith, J.; Jones, K.",
        "O'Brien, P.",
        "Sch, A.",
        "Smith, H.",
        // An item whose key is empty: the key passes over ª and º.
        "ªº\r\nJones, K.",
    };
    const char* const kTitles[] = {"School days", "Scheme of things", "", "Σχολείο"};
    const char* const kKeywords[] = {"schooling\r\nrisk", "Schall", "", "škola"};
    for (size_t i = 0; i < std::size(kAuthors); ++i)
        add("R" + std::to_string(i), kAuthors[i], kTitles[i % 4], kKeywords[i % 4]);
    add("L", longAuthor, "", "");
    // Non-ASCII prefixes as the records store them.
    const auto stored = [](const char* utf8, size_t bytes) {
        return "'" + Utf8ToStyled(utf8).GetText().substr(0, bytes) + "*'";
    };
    std::vector<std::string> expressions;
    for (const char* field : {"auth", "title", "key"})
        for (const std::string& word : {std::string("s"),
                                        std::string("sch"),
                                        std::string("SCHM"),
                                        std::string("schmidt"),
                                        std::string("schmidt*"),
                                        std::string("k*"),
                                        std::string("karl"),
                                        std::string("a*"),
                                        std::string("van*"),
                                        std::string("va*"),
                                        std::string("jir*"),
                                        std::string("zz*"),
                                        std::string("\"o'b*\""),
                                        std::string("abcd"),
                                        std::string("schwarz*"),
                                        stored("Šťastný", 3),
                                        stored("Παπαδόπουλος", 2),
                                        stored("王小明", 2),
                                        stored("Schovánek, Čeněk", 13),
                                        stored("škola", 2),
                                        stored("Σχολείο", 3),
                                        stored("Smithª", 6),
                                        stored("ªº", 1),
                                        std::string("smith")})
            expressions.push_back(std::string(field) + " = " + word);
    const auto agree = [&](const char* when) {
        // As the tables stand (a search starts their build), then built.
        ExpectSearchesAgree(expressions, when);
        BuildWordTables();
        EXPECT_TRUE(Authors().WordTableReady()) << when;
        EXPECT_TRUE(Keywords().WordTableReady()) << when;
        ExpectSearchesAgree(expressions, std::string(when) + ", built");
    };
    agree("as added");
    db.FlushHeader();
    // A spelling of a known key that folds otherwise, a dropped stop word, a new key.
    add("N1", "Schmidt ,Karl", "Schema", "");
    add("N2", "de Schaik, Anna", "", "schall");
    add("N3", "Schäfer, Zoë", "", "");
    // The key passes over ª, which the word match reads as a letter.
    add("N4", "Smithª, H.", "", "");
    DBRecord record;
    db.ReadRecord(record, 0);
    record.SetField(1, Utf8ToStyled("Scholz, Karl"));
    db.UpdateRecord(record);
    db.DeleteRecord(4);
    db.DeleteRecord(2);
    agree("after changes");
    db.FlushHeader();
    add("N5", "Schubert, F.", "", "");
    db.DeleteRecord(3);
    agree("before abandoning");
    db.Abort();
    Open(db, kWriteFlags);
    agree("after abandoning");
}

// Records for the word table builds: authors and keywords from small lists, so that prefixes
// reach many terms; `salt` varies them between adds.
class WordTableBuild : public SearchEvaluation {
protected:
    static constexpr int kRecords = 700; // a few batches of the build
    void AddRecordAt(int i, int salt = 0)
    {
        static const char* const kNames[] = {"Schmidt", "Schaik", "Müller", "Šťastný", "Scholz",
                                             "Smith",   "Σχολή",  "Jones",  "Schwarz", "Mason"};
        static const char* const kKeywords[] = {"cancer", "cardiology", "schooling", "risk",
                                                "škola"};
        const int k = i + salt * 7;
        DBRecord record;
        record.SetRecordIdText("W" + std::to_string(i) + "-" + std::to_string(salt));
        record.SetWorkform(kBook);
        record.SetField(1, Utf8ToStyled(std::string(kNames[k % 10]) + ", " +
                                        static_cast<char>('A' + k % 26) + ".\r\n" +
                                        kNames[(k / 10) % 10] + ", K."));
        record.SetField(
            45, Utf8ToStyled(std::string(kKeywords[k % 5]) + "\r\n" + kKeywords[(k / 5) % 5]));
        db.AddRecord(record, db.NextFreeRecordNumber());
    }
    void Rewrite(int32_t number, int salt)
    {
        DBRecord record;
        db.ReadRecord(record, number);
        record.SetField(1, Utf8ToStyled(salt % 2 ? "Schubert, F." : "Novák, Sch."));
        record.SetField(45, Utf8ToStyled(salt % 2 ? "scheme" : "cargo\r\nschema"));
        db.UpdateRecord(record);
    }
    void SetUp() override
    {
        SearchEvaluation::SetUp();
        for (int i = 0; i < kRecords; ++i)
            AddRecordAt(i);
        db.FlushHeader();
    }
    // Starts the builds as a user's searches do: the author index first, the keywords a
    // batch later, so their cursors differ.
    void StartBuilds()
    {
        ExpectSearchesAgree({"auth = sch*"}, "starting the authors");
        SearchSource source(db);
        ASSERT_TRUE(BuildWordTablesSlice(source, {}));
        ExpectSearchesAgree({"key = ca*"}, "starting the keywords");
        ASSERT_TRUE(Authors().WordTableBuilding());
        ASSERT_TRUE(Keywords().WordTableBuilding());
        ASSERT_GT(Authors().WordTableCursor(), Keywords().WordTableCursor());
    }
    const std::vector<std::string> kExpressions = {
        "auth = sch*", "auth = s*",  "auth = m*",   "auth = 'Mü*'", "auth = k*",
        "key = ca*",   "key = sch*", "key = 'šk*'", "auth = smith", "auth = sch* or key = r*"};
};

// Records changed, added and deleted below, at and above the build's cursor while it runs:
// searches agree with a test of every record before, while and after the build, and once
// built the tables keep up with further changes.
TEST_F(WordTableBuild, KeepsUpWithChangesWhileBuilt)
{
    StartBuilds();
    SearchSource source(db);
    ASSERT_TRUE(BuildWordTablesSlice(source, {}));
    const int32_t cursor = Keywords().WordTableCursor();
    ASSERT_GT(cursor, 100);
    ASSERT_LT(Authors().WordTableCursor(), kRecords);
    // Below the cursor, at it and above it; a deleted number is taken again by the next add.
    for (const int32_t number : {3, cursor - 1, cursor, cursor + 40, kRecords - 1})
        Rewrite(number, number);
    for (const int32_t number : {10, 11, cursor + 5, kRecords - 2})
        db.DeleteRecord(number);
    // The adds take the deleted numbers again (two below the cursor, two above), then one past
    // the last record.
    for (int salt = 1; salt <= 5; ++salt)
        AddRecordAt(kRecords + salt, salt);
    EXPECT_TRUE(db.GetAllRecords().Contains(kRecords));
    ExpectSearchesAgree(kExpressions, "while built");
    EXPECT_FALSE(Authors().WordTableReady());
    BuildWordTables();
    ASSERT_TRUE(Authors().WordTableReady());
    ASSERT_TRUE(Keywords().WordTableReady());
    ExpectSearchesAgree(kExpressions, "built");
    Rewrite(20, 1);
    db.DeleteRecord(30);
    AddRecordAt(kRecords + 6, 6);
    ExpectSearchesAgree(kExpressions, "after the build");
    EXPECT_FALSE(WordTablesBuilding(source));
}

// Changes abandoned mid-build, or the database closed, drop the tables; the next search
// starts them again over the records as they are.
TEST_F(WordTableBuild, AbandonedOrReopenedMidBuildStartsAgain)
{
    for (const bool abandon : {true, false}) {
        db.Close();
        Open(db, kWriteFlags);
        StartBuilds();
        AddRecordAt(0, 6);
        db.DeleteRecord(5);
        if (abandon) {
            db.Abort();
        } else {
            db.FlushHeader();
            db.Close();
        }
        Open(db, kWriteFlags);
        SearchSource source(db);
        EXPECT_FALSE(WordTablesBuilding(source));
        EXPECT_FALSE(Authors().WordTableReady());
        ExpectSearchesAgree(kExpressions, abandon ? "abandoned" : "reopened");
        BuildWordTables();
        EXPECT_TRUE(Authors().WordTableReady());
        ExpectSearchesAgree(kExpressions, abandon ? "abandoned, built" : "reopened, built");
    }
}

// Started ahead of any search (the Search tab came to the front): both tables build in idle
// slices, searches agree with a test of every record throughout, and starting again once built
// keeps the tables as they are.
TEST_F(WordTableBuild, StartedAheadOfSearches)
{
    SearchSource source(db);
    StartWordTables(source);
    EXPECT_TRUE(Authors().WordTableBuilding());
    EXPECT_TRUE(Keywords().WordTableBuilding());
    ASSERT_TRUE(BuildWordTablesSlice(source, {}));
    ExpectSearchesAgree(kExpressions, "while built");
    BuildWordTables();
    ASSERT_TRUE(Authors().WordTableReady());
    ASSERT_TRUE(Keywords().WordTableReady());
    StartWordTables(source);
    EXPECT_FALSE(WordTablesBuilding(source));
    EXPECT_TRUE(Authors().WordTableReady());
    ExpectSearchesAgree(kExpressions, "built");
}

// An and of many candidates reads only as many whole terms as the tests they could spare
// are worth; the records it leaves undecided are tested.
TEST_F(SearchEvaluation, AndOfManyCandidatesReadsFewTerms)
{
    constexpr int kCount = 2100; // more candidates than an and tests without reading terms
    for (int i = 0; i < kCount; ++i) {
        const std::string id = std::to_string(i + 1);
        const std::string author = std::string("Smith, ") + static_cast<char>('A' + i % 26) + ". " +
                                   static_cast<char>('A' + i / 26 % 26) + ". " +
                                   static_cast<char>('A' + i / 676);
        const std::string title = "Cancer study " + std::to_string(i);
        Add({id.c_str(), kBook, author.c_str(), title.c_str(), "", "", ""});
    }
    SearchSource source(db);
    source.SetUsesWordTables(false); // the stored terms, read as the tables do not
    // Tests on this thread alone: on workers, many more are worth testing than reading terms.
    source.SetWorkerTestThreshold(INT32_MAX);
    const SearchNodePtr root = Parse("auth = smith and title = cancer");
    ASSERT_TRUE(root);
    const SearchAnswer answer = root->Answer(source);
    EXPECT_LE(answer.sure.Count(), kCount / 4);
    EXPECT_EQ(answer.sure.Count() + answer.maybe.Count(), kCount);
    RecordSet found;
    RunSearchExpression(*root, source, found);
    EXPECT_EQ(found.Count(), kCount);
}

// Whole terms whose sets have members thousands of records apart: their stored images hold
// runs of empty chunks of every length around the members, and the union keeps each member.
TEST_F(SearchEvaluation, WholeTermsWithMembersFarApart)
{
    // 1,024 records a chunk; the runs of empty chunks between members are 0 to 5 long.
    const std::vector<std::pair<const char*, std::vector<int>>> kTerms = {
        {"Schulz, B.", {10, 1100, 2200, 3300, 4400, 5500}},
        {"Schmidt, A.", {5, 5200}},
        {"Schneider, C.", {4100}},
        {"Schwarz, E.", {1030, 3100}},
        {"Scholz, D.", {6000, 6001}},
    };
    constexpr int kCount = 6100;
    std::vector<const char*> authors(kCount, "Other, Z.");
    for (const auto& [author, members] : kTerms)
        for (const int i : members)
            authors[static_cast<size_t>(i)] = author;
    // And one term whose set image takes several items: a fifth of the records.
    for (int i = 2; i < kCount; i += 5)
        authors[static_cast<size_t>(i)] = "Schmitt, F.";
    for (int i = 0; i < kCount; ++i) {
        const std::string id = std::to_string(i + 1);
        Add({id.c_str(), kBook, authors[static_cast<size_t>(i)], i % 700 == 0 ? "School" : "Text",
             "", "", ""});
    }
    const auto members = [](const RecordSet& set) {
        std::vector<int32_t> numbers;
        for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
            numbers.push_back(n);
        return numbers;
    };
    SearchSource source(db);
    source.SetUsesWordTables(false); // the stored terms, read as the tables do not
    for (const char* text : {"auth = sch*", "auth = schmidt", "auth = schmitt", "auth = schneider",
                             "auth = schulz", "auth = scholz"}) {
        const SearchNodePtr root = Parse(text);
        ASSERT_TRUE(root);
        const std::vector<int32_t> expected = members(BruteForce(*root));
        EXPECT_EQ(members(root->Answer(source).sure), expected) << text;
        RecordSet found;
        RunSearchExpression(*root, source, found);
        EXPECT_EQ(members(found), expected) << text;
    }
}

// Whole terms, word prefixes and date keys read on worker threads from copies of the author,
// word and date indexes' leaves answer as the walks along their chains do: truncated and whole
// words, words no key spells, years and dates of every era and edge, and sets still pending in
// the indexes' caches when the search starts.
TEST_F(SearchEvaluation, WholeTermsOnWorkersAnswerAsTheChainWalk)
{
    const auto authorOf = [](int i) {
        static const char* const kStems[] = {"Sch", "Schm", "Smith", "Sm", "Sc", "Schmidt"};
        std::string name = kStems[i % 6];
        for (int rest = i / 6; rest > 0; rest /= 7)
            name += static_cast<char>('a' + rest % 7);
        return name + (i % 5 == 0 ? " Jones, B." : ", A.") + (i % 3 == 0 ? "\r\nSmith" : "");
    };
    // Dates of every era and form: days, seasons, ranges either way round, B.C. years.
    const auto dateOf = [](int i) {
        static const char* const kForms[] = {"%d",      "May %d",    "3 June %d", "%d-%d",
                                             "%d B.C.", "spring %d", "%d-1990",   "c%d"};
        const int year = 1700 + (i * 37) % 400;
        char date[40];
        std::snprintf(date, sizeof date, kForms[i % 8], year, year + i % 7);
        return std::string(date);
    };
    int next = 0;
    const auto addRecords = [&](int count) {
        for (int end = next + count; next < end; ++next) {
            const std::string id = std::to_string(next + 1), author = authorOf(next % 700),
                              date = dateOf(next);
            Add({id.c_str(), kBook, author.c_str(), next % 9 == 0 ? "School" : "Text", date.c_str(),
                 "", ""});
        }
    };
    addRecords(1500);
    db.FlushHeader();
    SearchSource source(db);
    source.SetUsesWordTables(false); // the stored terms, read as the tables do not
    for (TermIndex* index : source.TermIndexes()) {
        if (index->GetFields().front() == 1) {
            ASSERT_GE(index->Tree().Header().height, 2);
        }
    }
    ASSERT_GE(source.WordPrefixes().Tree().Header().height, 2);
    ASSERT_GE(source.Dates().StartTree().Header().height, 2);
    ASSERT_GE(source.Dates().EndTree().Header().height, 2);
    const auto members = [](const RecordSet& set) {
        std::vector<int32_t> numbers;
        for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
            numbers.push_back(n);
        return numbers;
    };
    const auto expectBothPaths = [&](const char* when) {
        for (const char* text : {"auth = sch*",
                                 "auth = schm*",
                                 "auth = schmidt*",
                                 "auth = smith",
                                 "auth = s*",
                                 "auth = sm",
                                 "auth = q*",
                                 "auth = jones",
                                 "auth = sch* and title = school",
                                 "not auth = smith*",
                                 "date < 1900",
                                 "date <= 1990",
                                 "date > 1990",
                                 "date >= 1800",
                                 "date >= 0",
                                 "date > 2100",
                                 "date < 1700",
                                 "date <= 1",
                                 "date >= 1990 and date <= 1995",
                                 "date = 1990",
                                 "date = 1850-1900",
                                 "date > 'May 1995'",
                                 "date <= '3 June 1800'",
                                 "date = 'spring 1950'",
                                 "date < '100 B.C.'"}) {
            const SearchNodePtr root = Parse(text);
            ASSERT_TRUE(root);
            // Workers first: the first read finds the sets pending.
            source.SetWorkerTermLeaves(0);
            const SearchAnswer workers = root->Answer(source);
            source.SetWorkerTermLeaves(SIZE_MAX);
            const SearchAnswer chain = root->Answer(source);
            source.SetWorkerTermLeaves(0);
            EXPECT_EQ(members(workers.sure), members(chain.sure)) << when << " " << text;
            EXPECT_EQ(members(workers.maybe), members(chain.maybe)) << when << " " << text;
            RecordSet found;
            RunSearchExpression(*root, source, found);
            EXPECT_EQ(members(found), members(BruteForce(*root))) << when << " " << text;
        }
    };
    expectBothPaths("written");
    // Records added since the header was stored leave their terms' sets pending.
    addRecords(400);
    expectBothPaths("pending");
}

} // namespace
} // namespace qx
