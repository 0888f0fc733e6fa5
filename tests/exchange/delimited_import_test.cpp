// Delimited import: every stop message on a small file, the shapes of lines it accepts, the
// workform letters and definitions, duplicates, UTF-8 files and the round trip of an export.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "database/fields/workform_list.h"
#include "exchange/delimited/delimited_import.h"
#include "exchange/delimited/delimited_reader.h"
#include "foundation/file_kind_folders.h"
#include "foundation/messages/messages.h"
#include "resources/strings_delimited.h"
#include "tests/exchange/delimited_test_support.h"

namespace qx {
namespace {

using test::FieldTexts;

// Feeds delimited text to the importer, then compares the stored records, the messages shown and
// the counts with what a case expects. The fixture's Import attaches a fresh RecordImporter to the
// fixture's document and passes it the bytes; the last test goes through ImportDelimitedFile and
// real files instead. The hooks stand in for the user and for the workform list, and note the
// letters asked about and the names of workforms made. Database, prompt and these notes last for a
// whole test, so tests that loop over cases empty them, count from what was there before or open
// another database.
DelimitedFormat Tab()
{
    return DelimitedPreset(DelimitedFormatType::Tab);
}

// Comma-separated and quoted like a spreadsheet's file: the workform's own fields only.
DelimitedFormat Quoted()
{
    // With the switch off a line holds just its own workform's columns after the workform and ID
    // columns: for A these are three, filling fields 1, 2 and 4.
    DelimitedFormat format = DelimitedPreset(DelimitedFormatType::Comma);
    format.all45Fields = false;
    return format;
}

// Takes the format by value and returns the changed copy, so With45(Tab()) can stand inside a case
// table.
DelimitedFormat With45(DelimitedFormat format)
{
    format.all45Fields = true;
    return format;
}

// One record as it should be stored, with its non-empty fields as pairs of field number and text.
// The pairs must be in rising field number, because ExpectRecords collects them in that order and
// compares the two lists whole.
struct Expected {
    int16_t workform;
    // The record ID read from the file, not the database's record number; 0 leaves it uncompared.
    int32_t id;
    FieldTexts fields;
};

// Keeps the answers a user would give in `chosen` and records the questions in `asked` and
// `created`, so a test can change an answer between two imports and see how often it was needed.
struct DelimitedImportTest : test::DelimitedFixture {
    DelimitedImportTest()
    {
        // Reads `chosen` at the moment of the call, so resetting it later makes the same hook act
        // as a cancelled dialog.
        hooks.chooseWorkform = [this](char letter) -> std::optional<int16_t> {
            asked += letter;
            return chosen;
        };
        // Adds the new workform to the fixture's own list, where the lines after the definition
        // can find it by name.
        hooks.createWorkform = [this](const std::string& name, const WorkformLabels& labels) {
            FieldSet used;
            // Fields count from 1 and labels from 0, so field 4 takes labels[3]. A label equal to
            // kUnusedFieldLabel leaves its field out of the set.
            for (int n = 1; n <= kWorkformFieldCount; ++n)
                used.Set(n, labels[static_cast<std::size_t>(n - 1)] != kUnusedFieldLabel);
            created.push_back(name);
            return services.workforms.Add(std::make_unique<WorkformDefinition>(
                name, services.workforms.NewWorkformId(), used, labels, ""));
        };
    }

    // Each call is a separate import run into the same database, so a second call meets the
    // records the first one stored.
    DelimitedImportResult Import(const std::string& bytes, const DelimitedFormat& format)
    {
        RecordImporter run(services);
        run.Attach(doc.get());
        return ImportDelimitedRecords(run, bytes, format, hooks);
    }

    std::vector<int32_t> Numbers() { return Numbers(db()); }
    static std::vector<int32_t> Numbers(DBDatabase& database)
    {
        // NextMember gives the member after its argument: -1 starts before record 0, and a
        // negative result ends the walk.
        std::vector<int32_t> numbers;
        const RecordSet& all = database.GetAllRecords();
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
            numbers.push_back(n);
        return numbers;
    }
    // Numbers() returns a finished list, so deleting records does not disturb a walk over the set
    // that is shrinking.
    void DeleteAll()
    {
        for (int32_t n : Numbers())
            db().DeleteRecord(n);
    }

    // The stored records, in record-number order, against what they should hold.
    void ExpectRecords(const std::vector<Expected>& expected) { ExpectRecords(db(), expected); }
    // Static, with the database passed in, so that the export test can check a second document.
    // The size is asserted first because the loop indexes `expected` by the position of the stored
    // record; a failed assertion leaves this function, not the calling test.
    static void ExpectRecords(DBDatabase& database, const std::vector<Expected>& expected)
    {
        const std::vector<int32_t> numbers = Numbers(database);
        ASSERT_EQ(numbers.size(), expected.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            SCOPED_TRACE(i);
            auto record = std::make_unique<DBRecord>();
            database.ReadRecord(*record, numbers[i]);
            EXPECT_EQ(record->GetWorkform(), expected[i].workform);
            // An expected ID of 0 skips the comparison, as in the case with empty workform and ID
            // columns.
            if (expected[i].id) {
                EXPECT_EQ(record->GetRecordIdNumber(), expected[i].id);
            }
            // Gathers the fields that hold text and compares them in one go, so a text that landed
            // in an unexpected field fails as surely as a missing one.
            FieldTexts fields;
            for (int n = 1; n <= kRecordFieldCount; ++n)
                if (!record->GetField(n).IsEmpty())
                    fields.emplace_back(n, record->GetField(n).GetText());
            EXPECT_EQ(fields, expected[i].fields);
        }
    }

    DelimitedImportHooks hooks;
    // Workform 30 uses fields 1, 4, 10 and 38, as the expected records show, so a line given this
    // answer carries up to four field columns.
    std::optional<int16_t> chosen = 30;
    // Grows through the whole test and is not cleared between imports.
    std::string asked;
    std::vector<std::string> created;
};

// Runs a faulty file per case and checks that the import stops with a single message, keeps the
// records before the fault and tells the view. The records are not deleted between cases, so the
// count is taken before each import and compared as a difference.
TEST_F(DelimitedImportTest, EachStopMessageKeepsAndMarksTheRecordsBeforeIt)
{
    const std::string good = "A\t5\tSmith\t1999\tTitle\r\n";
    // One column more than the 11 the message names for workform B. With the workform and ID
    // columns in front, the twelfth field column is column 14 of the line.
    const std::string twelve = "x\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx";
    const struct {
        const char* name;
        std::string file;
        DelimitedFormat format;
        unsigned message;
        int saved;
        const char* where; // where the message says the fault is, and what it found
    } cases[] = {
        {"definition with 2 labels", "<Workform Definition>\"New\",\"a\",\"b\"\r\n" + good, Tab(),
         IDS_IMPORT_BAD_WORKFORM_DEFINITION, 0, "Line 1: a workform definition holds"},
        {"column beyond the built-in list", good + "B\t6\t" + twelve + "\r\n", With45(Tab()),
         IDS_IMPORT_CANNOT_PROCESS, 1, "Line 2, column 14: a field column beyond the 11"},
        {"delimited column still open at the end",
         "\"A\",\"5\",\"a\",\"b\",\"c\"\r\n\"A\",\"6\",\"Tit", Quoted(), IDS_IMPORT_FILE_ENDED, 1,
         "Line 2: the file ended inside a column"},
        {"last record short at the end", good + "A\t6\tx", Tab(), IDS_IMPORT_FILE_ENDED, 1,
         "Line 2: the file ended after 1 of the 3 field columns"},
        {"four fields for three", good + "A\t6\ta\tb\tc\td\r\n", Tab(), IDS_IMPORT_TOO_MANY_FIELDS,
         1, "Line 2, column 6: a field column beyond the 3"},
        {"one field of three", good + "A\t6\ta\r\n", Tab(), IDS_IMPORT_TOO_FEW_FIELDS, 1,
         "Line 2: 1 of the 3 field columns"},
        {"quoted, one of three",
         good.substr(0, 0) + "\"A\",\"5\",\"a\",\"b\",\"c\"\r\n\r\n\"A\",\"6\",\"a\"\r\n", Quoted(),
         IDS_IMPORT_TOO_FEW_FIELDS, 1, "Line 3: 1 of the 3 field columns"},
        {"record ID abc", good + "A\tabc\ta\tb\tc\r\n", Tab(), IDS_IMPORT_INVALID_RECORD_ID, 1,
         "Line 2, column 2: \"abc\" where a record ID is expected"},
        {"record ID 0", good + "A\t0\ta\tb\tc\r\n", Tab(), IDS_IMPORT_INVALID_RECORD_ID, 1,
         "column 2: \"0\""},
        {"record ID -5", good + "A\t-5\ta\tb\tc\r\n", Tab(), IDS_IMPORT_INVALID_RECORD_ID, 1,
         "column 2: \"-5\""},
        {"record ID past 32 bits", good + "A\t99999999999\ta\tb\tc\r\n", Tab(),
         IDS_IMPORT_INVALID_RECORD_ID, 1, "column 2: \"99999999999\""},
        // A header row of column names, as other programs export: the line and what was
        // expected, with the layout this import reads.
        {"header row", "Author\tYear\tTitle\r\n" + good, Tab(), IDS_IMPORT_INVALID_WORKFORM, 0,
         "Line 1, column 1: \"Author\" where the workform column is expected"},
        {"unknown workform", good + "Nonsense\t6\ta\tb\tc\r\n", Tab(), IDS_IMPORT_INVALID_WORKFORM,
         1, "Line 2, column 1: \"Nonsense\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave their records behind, so `saved` is checked against this starting
        // count.
        const int32_t before = RecordCount();
        prompt.Clear();
        const DelimitedImportResult result = Import(c.file, c.format);
        EXPECT_FALSE(result.ranToEnd);
        EXPECT_EQ(result.counts.imported, c.saved);
        EXPECT_EQ(RecordCount(), before + c.saved);
        // Exactly one message may appear. Its text must begin with the message's own wording,
        // which is why rfind is given position 0, and must hold the place and the value found
        // further on.
        const std::vector<std::string> shown = ShownTexts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(LoadMessageText(c.message), 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find(c.where), std::string::npos) << shown[0];
        // A fault in a record line also spells out the layout the import reads; the faulty
        // definition line is the one case where this is not asked for.
        if (c.message != IDS_IMPORT_BAD_WORKFORM_DEFINITION) {
            EXPECT_NE(shown[0].find("a workform column, a record ID column, then"),
                      std::string::npos)
                << shown[0];
        }
        // An import that stores records leaves just those marked, however many the earlier cases
        // stored. One that stores nothing leaves older marks alone, so with `saved` at 0 there is
        // no fixed count to compare.
        if (c.saved) {
            EXPECT_EQ(db().GetMarkedRecords().Count(), c.saved);
        }
        // The hints run on from case to case, and the last one is compared.
        EXPECT_EQ(view.hints.back(), kHintRecordsChanged);
    }
}

// Each case is a whole file that must be read to its end without a message. Together they fix how
// lenient the reader is: a quote followed by more text does not close its column, and a short line
// is accepted where the missing column is field 38 or where all 45 fields are switched on.
TEST_F(DelimitedImportTest, LinesTheReaderAccepts)
{
    // In the case on letters and names, " 42x" gives record ID 42, so leading spaces and trailing
    // letters are passed over, and "book" in lower case finds the same workform 0 as the letter A.
    // For B with all 45 fields the columns follow the built-in list: x goes to field 7 and y to
    // field 9.
    const struct {
        const char* name;
        std::string file;
        DelimitedFormat format;
        std::vector<Expected> records;
    } cases[] = {
        {"quote inside a quoted text",
         "\"A\",\"5\",\"Sm\"ith\",\"\",\"T\"\r\n",
         Quoted(),
         {{0, 5, {{1, "Sm\"ith"}, {4, "T"}}}}},
        {"text between quoted columns is skipped",
         "\"A\",x\"12\",\"a\",\"b\",\"c\"",
         Quoted(),
         {{0, 12, {{1, "a"}, {2, "b"}, {4, "c"}}}}},
        {"quoted: empty lines skipped",
         "\r\n\r\n\"A\",\"5\",\"a\",\"b\",\"c\"\r\n\r\n",
         Quoted(),
         {{0, 5, {{1, "a"}, {2, "b"}, {4, "c"}}}}},
        {"unquoted: empty lines skipped, the end of the file ends the last record",
         "\r\nA\t5\ta\tb\tc\r\n\r\nA\t6\td\t\tf",
         Tab(),
         {{0, 5, {{1, "a"}, {2, "b"}, {4, "c"}}}, {0, 6, {{1, "d"}, {4, "f"}}}}},
        {"lines ended by LF alone",
         "A\t5\ta\tb\tc\nA\t6\td\te\tf\n",
         Tab(),
         {{0, 5, {{1, "a"}, {2, "b"}, {4, "c"}}}, {0, 6, {{1, "d"}, {2, "e"}, {4, "f"}}}}},
        {"a workform using field 38 may lack a column",
         "Journal, Article\t7\tDoe\tT\tJ\r\n",
         Tab(),
         {{30, 7, {{1, "Doe"}, {4, "T"}, {10, "J"}}}}},
        {"quoted: one column less with field 38",
         "\"@Journal Article\",\"7\",\"Doe\",\"T\",\"J\"",
         Quoted(),
         {{30, 7, {{1, "Doe"}, {4, "T"}, {10, "J"}}}}},
        {"letters, names and case",
         "a\t 42x\ta\tb\tc\r\nbook\t43\td\te\tf\r\n",
         Tab(),
         {{0, 42, {{1, "a"}, {2, "b"}, {4, "c"}}}, {0, 43, {{1, "d"}, {2, "e"}, {4, "f"}}}}},
        {"empty workform and ID columns",
         "\t\ta\tb\tc\r\n",
         Tab(),
         {{0, 0, {{1, "a"}, {2, "b"}, {4, "c"}}}}},
        {"all 45 unquoted: a short line fills what it has",
         "B\t8\tx\ty\r\n",
         With45(Tab()),
         {{1, 8, {{7, "x"}, {9, "y"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ExpectRecords compares the whole database, so records of the case before must be gone
        // first.
        DeleteAll();
        prompt.Clear();
        const DelimitedImportResult result = Import(c.file, c.format);
        EXPECT_TRUE(result.ranToEnd);
        // ImportDelimitedRecords shows nothing on success; the closing report appears when the
        // import goes through ImportDelimitedFile.
        EXPECT_TRUE(ShownTexts().empty()) << testing::PrintToString(ShownTexts());
        ExpectRecords(c.records);
    }
}

TEST_F(DelimitedImportTest, UserLettersAskOnceAndCancelEndsTheImport)
{
    // Lower and upper case of one letter are mixed on purpose: "u", "U" and "u" must share a
    // single question and its answer.
    const std::string file = "u\t1\tDoe\tT\tJ\tn\r\nU\t2\tRoe\tT\tJ\tn\r\nu\t3\tPoe\tT\tJ\tn\r\n";
    EXPECT_EQ(Import(file, Tab()).counts.imported, 3);
    EXPECT_EQ(asked, "U");
    ExpectRecords({{30, 1, {{1, "Doe"}, {4, "T"}, {10, "J"}, {38, "n"}}},
                   {30, 2, {{1, "Roe"}, {4, "T"}, {10, "J"}, {38, "n"}}},
                   {30, 3, {{1, "Poe"}, {4, "T"}, {10, "J"}, {38, "n"}}}});
    // An empty answer from the hook stands for Cancel in the next import.
    chosen.reset();
    prompt.Clear();
    const DelimitedImportResult cancelled = Import("A\t9\ta\tb\tc\r\nz\t10\tx\r\n", Tab());
    // The list still holds the U of the first import; Z is the one letter added by the second,
    // reported in upper case though the file has "z".
    EXPECT_EQ(asked, "UZ");
    EXPECT_FALSE(cancelled.ranToEnd);
    // Cancelling ends the import without a message, and the line for A stored before the question
    // stays.
    EXPECT_EQ(cancelled.counts.imported, 1);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(DelimitedImportTest, DefinitionsCreateOnlyTheWorkformsNotKnown)
{
    // Builds 45 quoted labels, each with its comma in front, so the string can follow the quoted
    // workform name directly. Fields 1 and 4 get names and the other 43 get the mark for an unused
    // field.
    std::string labels;
    for (int n = 1; n <= 45; ++n)
        labels += n == 1 ? ",\"Author\"" : n == 4 ? ",\"Title\"" : ",\"---\"";
    // Book is known already, so its definition makes nothing. The long name is cut to its first 31
    // characters, "Field Notes Of The Society Of X", and the record line refers to the workform by
    // that cut name.
    const std::string file = "<Workform Definition>\"Book\"" + labels + "\r\n" +
                             "<Workform Definition>\"Field Notes Of The Society Of Xylophonists\"" +
                             labels + "\r\n" + "Field Notes Of The Society Of X\t5\tDoe\tT\r\n";
    EXPECT_EQ(Import(file, Tab()).counts.imported, 1);
    ASSERT_EQ(created, std::vector<std::string>{"Field Notes Of The Society Of X"});
    const WorkformDefinition* made = services.workforms.FindByName(created[0]);
    FieldSet fields;
    made->GetFieldSet(fields);
    // The set must come from the labels: the two named fields and none of the 43 marked as unused.
    EXPECT_EQ(fields, FieldSet(1) | FieldSet(4));
    EXPECT_STREQ(made->GetFieldLabel(4), "Title");
    ExpectRecords({{made->GetId(), 5, {{1, "Doe"}, {4, "T"}}}});
}

// The program's own export names its workforms as the list does ("Book, Chapter"); read back,
// or written in their other form ("Book Chapter", "letter"), those names are the workforms the
// program has. Only a layout it does not have becomes a workform, and the report names it.
TEST_F(DelimitedImportTest, OwnExportsMapToTheWorkformsThereAreAndOnlyNewLayoutsAreMade)
{
    AddWorkform("Book, Chapter", 6, {{1, "Chapter Authors"}, {4, "Chapter Title"}, {9, "Book"}});
    AddWorkform("Letter (Correspondence)", 8, {{1, "Sender"}, {4, "Subject"}});
    // Starts with a definition line for every workform in the list, as an export would, so none of
    // these may lead to a new workform.
    std::string file;
    for (int i = 0; i < services.workforms.GetCount(); ++i)
        file += WorkformDefinitionLine(*services.workforms.GetAt(i));
    // Writes a definition that names fields 1 and 4 alone, whatever the workform of that name
    // really uses.
    const auto definition = [](const std::string& name) {
        std::string line = "<Workform Definition>\"" + name + "\"";
        for (int n = 1; n <= 45; ++n)
            line += n == 1 ? ",\"Author\"" : n == 4 ? ",\"Title\"" : ",\"---\"";
        return line + "\r\n";
    };
    file += definition("Book Chapter") + definition("letter") + definition("Field Diary");
    // The "Book Chapter" line has three field columns and its third lands in field 9. That works
    // because the known workform's fields 1, 4 and 9 count, not the two fields named by the
    // definition above.
    file += "Book Chapter\t7\tAuthor\tChapter\tIn\r\nLetter\t8\tSender\tSubject\r\n"
            "Book, Chapter\t9\tA\tB\tC\r\nField Diary\t10\tDoe\tNotes\r\n";
    const DelimitedImportResult result = Import(file, Tab());
    EXPECT_EQ(result.counts.imported, 4);
    // Of the definitions in the file, "Field Diary" alone has no match in the list in either form
    // of the name.
    ASSERT_EQ(created, std::vector<std::string>{"Field Diary"});
    const int16_t diary = services.workforms.FindByName("Field Diary")->GetId();
    ExpectRecords({{6, 7, {{1, "Author"}, {4, "Chapter"}, {9, "In"}}},
                   {8, 8, {{1, "Sender"}, {4, "Subject"}}},
                   {6, 9, {{1, "A"}, {4, "B"}, {9, "C"}}},
                   {diary, 10, {{1, "Doe"}, {4, "Notes"}}}});
    EXPECT_NE(ImportReportDetails(result.counts)
                  .find("Workforms made for layouts the program did not have: \"Field Diary\""),
              std::string::npos)
        << ImportReportDetails(result.counts);
}

TEST_F(DelimitedImportTest, ASecondImportWithDiscardDuplicatesDiscardsEverything)
{
    // Turns discarding on through the fixture's services, as the format has no part in it. The
    // second import is a run of its own, so its duplicates are found among the records already
    // stored.
    services.discardAllowed = true;
    const std::string file = "A\t5\tSmith\t1999\tOne\r\nA\t6\tJones\t2001\tTwo\r\n";
    EXPECT_EQ(Import(file, Tab()).counts.imported, 2);
    const DelimitedImportResult again = Import(file, Tab());
    EXPECT_EQ(again.counts.imported, 0);
    EXPECT_EQ(again.counts.discarded, 2);
    EXPECT_EQ(RecordCount(), 2);
    EXPECT_EQ(db().GetMarkedRecords().Count(), 2); // nothing imported: the marks stay
}

// The same author must be stored alike from UTF-8 and from Windows-1252: the bytes C3 BC become
// the single byte FC, while a lone FC, which cannot stand in UTF-8, is kept.
TEST_F(DelimitedImportTest, TextIsReadAsUtf8OnlyWhenTheFileIsUtf8)
{
    // The literal is split after \x9C because the b and e of "ber" are hexadecimal digits and
    // would be read as part of the escape.
    const std::string line = "\"A\",\"1\",\"M\xC3\xBCller, J\xC3\xBCrgen\",\"2001\",\"\xC3\x9C"
                             "ber\"\r\n";
    const struct {
        const char* name;
        std::string file;
        std::string author;
    } cases[] = {
        {"spreadsheet: byte order mark and CR LF", "\xEF\xBB\xBF" + line, "M\xFCller, J\xFCrgen"},
        {"valid UTF-8 without the mark", line, "M\xFCller, J\xFCrgen"},
        {"Windows-1252 bytes stay", "\"A\",\"1\",\"M\xFCller\",\"\",\"\"", "M\xFCller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAll();
        ASSERT_EQ(Import(c.file, Quoted()).counts.imported, 1);
        EXPECT_EQ(Stored(Numbers().at(0))->GetField(1).GetText(), c.author);
    }
}

TEST_F(DelimitedImportTest, AColumnLongerThanAFieldKeepsItsFirst32000CharactersAndSaysSo)
{
    // 8,000 characters over the limit. The short title in the record before it shows that just the
    // cut value is counted.
    const std::string title(40000, 't');
    const DelimitedImportResult result =
        Import("A\t1\ta\t\tshort\r\nA\t2\ta\t\t" + title + "\r\n", Tab());
    ASSERT_EQ(result.counts.imported, 2);
    EXPECT_EQ(Stored(Numbers().at(1))->GetField(4).GetLength(), 32000);
    // The total and the list of cuts are kept separately, so both are checked.
    EXPECT_EQ(result.counts.cutCount, 1);
    ASSERT_EQ(result.counts.cuts.size(), 1u);
    EXPECT_EQ(result.counts.cuts[0].record, 2);
    EXPECT_NE(
        ImportReportDetails(result.counts).find("Values cut to 32,000 characters: 1 (record 2"),
        std::string::npos);
}

// Exports the fixture's records and reads them into a new database per format. What cannot be
// carried differs: the comma format turns a double quote inside a text into a single one but keeps
// line breaks and tabs, while the tab format keeps the quotes and turns line breaks and tabs into
// spaces.
TEST_F(DelimitedImportTest, AnExportReadsBackIntoAnEmptyDatabase)
{
    Add(0, "12", {{1, "Smith, \"J\""}, {4, "Cancer"}});
    Add(30, "13", {{1, "Doe"}, {4, "Line one\rLine two\tTabbed"}, {10, "J Med"}, {38, "n"}});
    Add(31, "14", {{1, "Roe"}, {12, "last"}});
    const struct {
        const char* name;
        DelimitedFormat format;
        std::vector<Expected> records;
    } cases[] = {
        {"comma",
         DelimitedPreset(DelimitedFormatType::Comma),
         {{0, 12, {{1, "Smith, 'J'"}, {4, "Cancer"}}},
          {30, 13, {{1, "Doe"}, {4, "Line one\rLine two\tTabbed"}, {10, "J Med"}, {38, "n"}}},
          {31, 14, {{1, "Roe"}, {12, "last"}}}}},
        {"tab",
         DelimitedPreset(DelimitedFormatType::Tab),
         {{0, 12, {{1, "Smith, \"J\""}, {4, "Cancer"}}},
          {30, 13, {{1, "Doe"}, {4, "Line one Line two Tabbed"}, {10, "J Med"}, {38, "n"}}},
          {31, 14, {{1, "Roe"}, {12, "last"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Export(c.format);
        DBDocument target;
        // The document is a local variable, so closing it must not delete it.
        target.m_bAutoDelete = false;
        ASSERT_TRUE(target.OpenFile(dir.File(std::string(c.name) + ".qdt"), kOpenCreateIfMissing));
        {
            // The importer lives in an inner block and is gone before the target is read and
            // closed.
            RecordImporter run(services);
            run.Attach(&target);
            created.clear();
            ASSERT_EQ(ImportDelimitedRecords(run, file, c.format, hooks).counts.imported, 3);
        }
        // The file's definitions describe workforms the list already has, so reading them back
        // makes none.
        EXPECT_TRUE(created.empty());
        ExpectRecords(target.GetDatabase(), c.records);
        target.OnCloseDocument();
    }
}

// Lines are read and built a batch ahead of the one stored: across batches they are stored and
// counted in file order; Stop, a stop message and the question for a workform letter each come
// exactly when the lines before them are stored, and the records before them stay.
TEST_F(DelimitedImportTest, LongFilesKeepTheirOrderAcrossBuildBatches)
{
    const int count = 2600;
    // Builds 2600 lines for workform A in which line number and record ID are the same, and puts
    // `line` in place of line `special`; 0 replaces none, since the count starts at 1.
    const auto file = [&](int special, const std::string& line) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += i == special ? line
                                 : "A\t" + std::to_string(i) + "\tDvořák\t1999\tNázev " +
                                       std::to_string(i) + "\r\n";
        return text;
    };
    const struct {
        const char* name;
        std::string file;
        int stopAtUpdate;
        int stored;              // the lines stored, from the first
        int32_t askedWhenStored; // records stored when the user was asked; -1: never asked
        const char* shown;       // the start of the one message shown; null: none
    } cases[] = {
        {"to the end", file(0, ""), 0, count, -1, nullptr},
        {"Stop in the second batch", file(0, ""), 1500, 1500, -1, nullptr},
        {"bad record ID in the third batch", file(2300, "A\tx\ta\tb\tc\r\n"), 0, 2299, -1,
         "Line 2300, column 2"},
        {"letter asked in the second batch", file(1500, "U\t1500\tDvořák\tNázev 1500\tJ\tn\r\n"), 0,
         count, 1499, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteAll();
        prompt.Clear();
        int32_t askedWhenStored = -1;
        // Replaces the fixture's hook to catch how many records are stored at the moment of the
        // question. Lines read ahead must not count, nor may the question come before the earlier
        // lines are stored.
        hooks.chooseWorkform = [&](char) -> std::optional<int16_t> {
            askedWhenStored = RecordCount();
            return 30;
        };
        // Must exist before Import, which is not handed it, and is read afterwards for the
        // positions reported.
        test::ScriptedProgressFactory progress;
        progress.stopAtUpdate = c.stopAtUpdate;
        const DelimitedImportResult result = Import(c.file, Tab());
        EXPECT_EQ(result.ranToEnd, c.stored == count);
        EXPECT_EQ(result.counts.imported, c.stored);
        EXPECT_EQ(askedWhenStored, c.askedWhenStored);
        const std::vector<std::string> shown = ShownTexts();
        if (c.shown) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_NE(shown[0].find(c.shown), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
        // Positions are measured in bytes of the file, so a complete import ends exactly at its
        // size.
        if (c.stored == count) {
            EXPECT_EQ(progress.positions.back(), static_cast<int32_t>(c.file.size()));
        }
        const auto records = StoredRecords();
        ASSERT_EQ(static_cast<int>(records.size()), c.stored);
        EXPECT_EQ(db().GetMarkedRecords().Count(), c.stored);
        for (int i = 1; i <= c.stored; ++i) {
            const DBRecord& record = *records[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(record.GetRecordIdNumber(), i);
            ASSERT_EQ(record.GetField(4).GetText(), Utf8ToStored("Název " + std::to_string(i)));
            // The one line with the letter comes right after the count noted at the question: 1499
            // gives record 1500 workform 30. Where nothing was asked, -1 gives 0, which no record
            // ID here equals, so workform 0 is expected throughout.
            ASSERT_EQ(record.GetWorkform(), i == c.askedWhenStored + 1 ? 30 : 0);
        }
    }
}

// Imports real files and checks the closing report, first for a file without records and then for
// one that brings its own workform.
TEST_F(DelimitedImportTest, AFileIsReportedByItsNameAndNewWorkformsBecomeFiles)
{
    const std::filesystem::path forms = dir.File("forms");
    std::filesystem::create_directories(forms);
    // Leaves the temporary folder as the single workform folder, so the new workform's file is
    // written there.
    GetFileKindFolders(FileKind::Workform).ClearFolders();
    GetFileKindFolders(FileKind::Workform).AddFolder(forms);

    const std::filesystem::path file = dir.File("records.txt");
    std::ofstream(file, std::ios::binary) << "";
    ImportDelimitedFile(*doc, file, Tab(), {}, file);
    EXPECT_EQ(ShownTexts(),
              std::vector<std::string>{"No records were found. Please check that  the chosen file "
                                       "matches the selected import format."});

    std::string labels;
    for (int n = 1; n <= 45; ++n)
        labels += n == 1 ? ",\"Author\"" : n == 4 ? ",\"Title\"" : ",\"---\"";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the import opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << "<Workform Definition>\"Delimited Test Form\"" << labels << "\r\n"
        << "Delimited Test Form\t5\tDoe\tT\r\n";
    prompt.Clear();
    // The last argument differs from the file read, which shows that the report takes its name
    // from it: "shown.txt", not "records.txt".
    const DelimitedImportResult result =
        ImportDelimitedFile(*doc, file, Tab(), {}, dir.File("shown.txt"));
    GetFileKindFolders(FileKind::Workform).ClearFolders();
    EXPECT_EQ(result.counts.imported, 1);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{
                                "Information in shown.txt has been successfully imported into "
                                "refs.qdt.\n\nNumber of records imported: 1\nNumber of duplicates "
                                "discarded: 0\nWorkforms made for layouts the program did not "
                                "have: \"Delimited Test Form\""});
    // The file name is the first eight letters of the workform's name in capitals: "Delimited Test
    // Form" gives DELIMITE.
    EXPECT_TRUE(std::filesystem::exists(forms / "DELIMITE.QWF"));
    // The new workform must also be in the program-wide list under an id other than the default's,
    // with its fields taken from the labels: 4 was named, 2 was marked unused.
    const int16_t id = TheWorkformList().GetIdByNameOrLetter("Delimited Test Form");
    ASSERT_NE(id, kDefaultWorkformId);
    EXPECT_TRUE(TheWorkformList().IsFieldUsed(id, 4));
    EXPECT_FALSE(TheWorkformList().IsFieldUsed(id, 2));
}

} // namespace
} // namespace qx
