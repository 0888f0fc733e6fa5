// The citation-matching object of the word-processor link: the options grammar and its
// written form, the citation text, the byte images clients read, and matching records of a
// fixture database.
#include <gtest/gtest.h>

#include "app/search/citation_lookup.h"
#include "app/wp_link/citation_objects.h"
#include "app/wp_link/citation_options_parser.h"
#include "app/wp_link/citation_services.h"
#include "app/wp_link/citation_text.h"
#include "app/wp_link/match_citation.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "exchange/import/automation_errors.h"
#include "foundation/text/stored_text.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

// The options as "pt=<text> ft=<text> d h", or the parser's message.
std::string Options(std::string_view text)
{
    CitationOptions options;
    try {
        // Parse fills the object it is given. On an error the message is returned in place of
        // whatever had been read.
        CitationOptionsParser::Parse(text, options);
    } catch (const CitationOptionsError& error) {
        return "error: " + error.GetErrorMessage();
    }
    std::string out =
        "pt=" + StyledToUtf8(options.precedingText) + " ft=" + StyledToUtf8(options.followingText);
    if (options.hideAuthor)
        out += " d";
    if (options.hideAll)
        out += " h";
    return out;
}

// Words that are no option are skipped, so "/pts x" and "/dh" leave nothing, and a repeated option
// replaces the earlier text. "=" takes the rest of its line as the following text, where the
// lookup grammar sees a comment. An unclosed quote is an error here, although the lookup lexer
// accepts it up to the end of the text.
TEST(CitationOptions, ReadsTheOptionsOfACitation)
{
    const struct {
        const char* text;
        const char* options;
    } cases[] = {
        {"", "pt= ft="},
        {"/PT 'see also' /ft p.5", "pt=see also ft=p.5"},
        {"/d now", "pt= ft= d"},
        {"/pts x /dh", "pt= ft="},
        {"/H /D", "pt= ft= d h"},
        {"/pt \"a\" /pt \"b\"", "pt=b ft="},
        {"/pt \"two\nlines\"", "pt=two\nlines ft="},
        {"/ft \u201Ccurly\u201D /pt \u201Cleft\u201C", "pt=left ft=curly"},
        // Texts in any script, in any of the quotes.
        {"/pt 'zob. tak\u017Ce ' /ft \"\u0441. 7\"", "pt=zob. tak\u017Ce  ft=\u0441. 7"},
        {"/pt \u201Ctham kh\u1EA3o \u201D /ft \u53C2\u89C1", "pt=tham kh\u1EA3o  ft=\u53C2\u89C1"},
        {"/pt it's", "pt=it's ft="},
        {"= p. 5, table\n/d", "pt= ft= p. 5, table d"},
        {"/pt=x", "error: The citation text cannot be read: \"following\" stands where "
                  "\"string\" was expected."},
        {"/pt", "error: The citation text cannot be read: \"SSLexTokenNotFound\" stands where "
                "\"string\" was expected."},
        {"/ft \"open", "error: The citation text cannot be read: \"%error\" stands where "
                       "\"string\" was expected."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Options(c.text), c.options) << c.text;
}

// The writer picks a quote the text does not use: double quotes first, then single, then curly.
// The text then needs no escapes and reads back as it was.
TEST(CitationOptions, WrittenTextsReadBackUnchanged)
{
    const struct {
        const char* preceding;
        const char* written;
    } cases[] = {
        {"see", " /pt \"see\""},
        {"the \"best\"", " /pt 'the \"best\"'"},
        {"it's \"so\"", " /pt \u201Cit's \"so\"\u201D"},
        {"zob. tak\u017Ce \"\u0441\u043C.\" it's",
         " /pt \u201Czob. tak\u017Ce \"\u0441\u043C.\" it's\u201D"},
        {"Nguy\u1EC5n's \u53C2\u89C1", " /pt \"Nguy\u1EC5n's \u53C2\u89C1\""},
    };
    for (const auto& c : cases) {
        CitationOptions options;
        options.precedingText = Utf8ToStyled(c.preceding);
        options.followingText = Utf8ToStyled(c.preceding);
        options.hideAuthor = 1;
        options.hideAll = 1;
        const std::string written = StyledToUtf8(WriteCitationOptions(options));
        const std::string pt = c.written;
        // Cutting four characters removes " /pt" and keeps the blank and the quoted text, so " /pt
        // "see"" gives " /ft "see"" for the second option.
        EXPECT_EQ(written, pt + " /ft" + pt.substr(4) + " /d /h");
        // A fresh object, so the values compared below can only come from the written text.
        CitationOptions read;
        CitationOptionsParser::Parse(written, read);
        EXPECT_EQ(StyledToUtf8(read.precedingText), c.preceding);
        EXPECT_EQ(StyledToUtf8(read.followingText), c.preceding);
        EXPECT_EQ(read.hideAuthor + read.hideAll, 2);
    }
    // Every kind of quote in the text: its double quotes become single ones.
    CitationOptions options;
    // No kind of quote is free here, so this text does not survive unchanged: its double quotes
    // are turned into single ones before it is wrapped in double quotes.
    options.followingText = Utf8ToStyled("\"a\" 'b' \u201Cc\u201D");
    EXPECT_EQ(StyledToUtf8(WriteCitationOptions(options)), " /ft \"'a' 'b' \u201Cc\u201D\"");
}

// Fields 1, 4 and 20 take authors, title and date. Several authors go into one field, separated by
// line breaks. The strings are stored without conversion from UTF-8, so callers pass plain ASCII.
void Fill(DBRecord& record, const char* id, const char* authors, const char* title,
          const char* date)
{
    record.m_bAutoDelete = false;
    record.SetRecordIdText(id);
    record.SetField(1, CStyledString(authors));
    record.SetField(4, CStyledString(title));
    record.SetField(20, CStyledString(date));
}

// Two authors are joined by "&"; from three on, the first two are followed by "et al.", and
// trailing slashes after a name also give "et al.". Without authors the title stands in. A date is
// cut to its year, so "March 3, 1999" gives 1999, while "In Press" and "n.d." stay as they are.
// Options are written out again in the writer's own quotes.
TEST(CitationText, NamesTheRecordByAuthorAndYearOrByNumber)
{
    const struct {
        const char* authors;
        const char* title;
        const char* date;
        bool numberForm;
        const char* options;
        const char* text;
    } cases[] = {
        {"Alpha, A.", "T", "1999", true, "/d", "{#12 /d}"},
        {"Alpha, A.", "T", "March 3, 1999", false, "", "{Alpha 1999 #12}"},
        {"Alpha, A.\nBeta, B.", "T", "1999", false, "", "{Alpha & Beta 1999 #12}"},
        {"Alpha, A.\nBeta, B.\nGamma, C.", "T", "1999", false, "",
         "{Alpha, Beta, et al. 1999 #12}"},
        {"Alpha, A.////", "T", "1999", false, "", "{Alpha, et al. 1999 #12}"},
        {"", "Cancer", "In Press", false, "", "{Cancer In Press #12}"},
        {"", "Cancer", "", false, "/h", "{Cancer #12 /h}"},
        {"Alpha", "", "n.d.", false, "/PT 'see also' /ft p.5",
         "{Alpha n.d. #12 /pt \"see also\" /ft \"p.5\"}"},
        {"Alpha", "", "2001", false, "/pt \"\u0441\u043C. \" /ft '\uFF0C\u7B2C3\u9875'",
         "{Alpha 2001 #12 /pt \"\u0441\u043C. \" /ft \"\uFF0C\u7B2C3\u9875\"}"},
    };
    for (const auto& c : cases) {
        CitationOptions options;
        CitationOptionsParser::Parse(c.options, options);
        DBRecord record;
        // The 12 after "#" in the expected texts is this record ID. The record is not in a
        // database here and has no number to show.
        Fill(record, "12", c.authors, c.title, c.date);
        EXPECT_EQ(StyledToUtf8(BuildCitationText(record, c.numberForm, options)), c.text) << c.text;
    }
}

TEST(CitationText, KeepsTheStylesOfTheName)
{
    CStyledString styled;
    styled.AppendRun("Cancer", 6, FormatRun(FormatRun::kItalic, 0, "", 6));
    DBRecord record;
    Fill(record, "12", "", "", "");
    // With no author the name comes from the title, so the italic run has to pass through the
    // builder.
    record.SetField(4, styled);
    const CStyledString text = BuildCitationText(record, false, {});
    EXPECT_EQ(text.GetText(), "{Cancer #12}");
    int italicBytes = 0;
    // Adds up the italic lengths because the text may be split into several runs. Exactly 6 means
    // the braces and "#12" did not pick up the style of "Cancer".
    for (int i = 0; i < text.GetRuns().GetSize(); ++i)
        if (text.GetRuns()[i].styleBits & FormatRun::kItalic)
            italicBytes += text.GetRuns()[i].length;
    EXPECT_EQ(italicBytes, 6);
}

// Takes ints so that values such as 0xFF can be written without casts. The tail is added without a
// terminating zero, as the images hold a length in front of a text.
std::vector<uint8_t> Bytes(std::initializer_list<int> values, const std::string& tail = {})
{
    std::vector<uint8_t> bytes(values.begin(), values.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(CitationObjects, ImagesHaveTheClientsByteLayout)
{
    // The number is written low byte first, 0x0102 as 2, 1, 0, 0, followed by the path's length of
    // 11 and its characters.
    CitationReference reference(0x0102, "/d/refs.qdt");
    EXPECT_EQ(ObjectToVariant(reference).bytes, Bytes({2, 1, 0, 0, 11}, "/d/refs.qdt"));

    CitationReferenceArray references;
    // The array starts with a two-byte count. The number -1 is four bytes of 0xFF, and an empty
    // path is a single zero length.
    references.references = {CitationReference(-1, ""), CitationReference(7, "p")};
    EXPECT_EQ(ObjectToVariant(references).bytes,
              Bytes({2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 7, 0, 0, 0, 1, 'p'}));

    MatchedRecordArray matched;
    matched.overLimit = 1;
    matched.records.emplace_back();
    matched.records[0].reference = CitationReference(3, "");
    matched.records[0].recordId = CStyledString("12");
    // Flag, count, reference, then the ID with its one plain run and three empty texts.
    EXPECT_EQ(ObjectToVariant(matched).bytes, Bytes({1, 0, 1, 0, 3, 0, 0, 0, 0, 2, '1', '2', 0, 2,
                                                     0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,   0,   0}));

    // Reads into a new object, so the fields checked below cannot be left over from the one that
    // was written.
    MatchedRecordArray read;
    VariantToObject(ObjectToVariant(matched), read);
    EXPECT_EQ(read.overLimit, 1);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].reference, CitationReference(3, ""));
    EXPECT_EQ(read.records[0].recordId.GetText(), "12");
}

TEST(CitationObjects, DamagedImagesAreRefused)
{
    CitationReference reference;
    // Cut short; a path longer than the bytes; a count far beyond the bytes.
    EXPECT_THROW(VariantToObject({kVariantByteArray, Bytes({1, 0})}, reference), CArchiveException);
    EXPECT_THROW(VariantToObject({kVariantByteArray, Bytes({1, 0, 0, 0, 9, 'a'})}, reference),
                 CArchiveException);
    CitationReferenceArray references;
    // As in MFC archives, a two-byte count of 0xFFFF announces a four-byte one, here 0x7FFFFFFF.
    // The error must be the archive's own, so a reader that tried to make room for that many
    // entries and ran out of memory would fail this test.
    EXPECT_THROW(VariantToObject({kVariantByteArray, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
                                 references),
                 CArchiveException);
    // The bytes form a complete reference, so the variant's type is the only thing wrong. It gives
    // a different exception from damaged bytes.
    EXPECT_THROW(VariantToObject({0, Bytes({1, 0, 0, 0, 0})}, reference), CAutomationException);
}

// A fixture database of the lookup cases, served by the default services.
struct CitationMatch : test::DocumentFixture {
    CitationMatch()
    {
        // The records get numbers 0, 1 and 2, while their IDs are "12", "13" and "A7". References
        // use the number and citation texts use the ID, and the tests below rely on the two being
        // different.
        Add("12", "Alpha, A.\nBeta, B.", "Peace", "1999");
        Add("13", "Alpha, A.", "War", "2001");
        Add("A7", "Gamma, C.", "Alpha particles", "1999");
        db().FlushHeader();
    }
    int32_t Add(const char* id, const char* authors, const char* title, const char* date)
    {
        DBRecord record;
        Fill(record, id, authors, title, date);
        const int32_t number = db().NextFreeRecordNumber();
        db().AddRecord(record, number);
        return number;
    }
    // The result passes through its byte image, as it would for a client. Errors from the matcher
    // are not caught, so tests can expect them here.
    MatchedRecordArray Find(const std::string& text, const std::string& path)
    {
        MatchedRecordArray result;
        VariantToObject(matcher.FindMatchingRecords(text, path), result);
        return result;
    }
    std::string Ids(const MatchedRecordArray& matched)
    {
        std::string ids;
        for (const MatchedRecord& record : matched.records)
            ids += (ids.empty() ? "" : " ") + record.recordId.GetText();
        return ids;
    }
    VariantBlob Reference(int32_t number)
    {
        CitationReference reference(number, path.string());
        return ObjectToVariant(reference);
    }

    // Declared before the matcher, which is built from it: members are initialised in this order
    // and destroyed in reverse.
    DefaultCitationServices services;
    CKivMatchCitation matcher{services};
};

TEST_F(CitationMatch, FindsTheRecordsACitationNames)
{
    const struct {
        const char* text;
        const char* ids;
    } cases[] = {
        {"Alpha 1999", "12 A7"}, {"Alpha, 2001", "13"}, {"#A7", "A7"},
        {"12 /ID", "12"},        {"Alpha", "12 13 A7"}, {"Delta", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ids(Find(c.text, path.string())), c.ids) << c.text;
        EXPECT_EQ(Ids(Find(c.text, "")), c.ids) << c.text; // every open database
    }
    const MatchedRecordArray found = Find("Beta", path.string());
    // An assertion that stops the test, because the next statement reads the first record.
    ASSERT_EQ(found.records.size(), 1u);
    const MatchedRecord& record = found.records[0];
    // The reference holds record number 0, not the ID "12" a reader sees in the text.
    EXPECT_EQ(record.reference, CitationReference(0, path.string()));
    EXPECT_EQ(record.author.GetText(), "Alpha, A.\nBeta, B.");
    EXPECT_EQ(record.title.GetText(), "Peace");
    EXPECT_EQ(record.date.GetText(), "1999");
    EXPECT_EQ(found.overLimit, 0);
}

// The limit is inclusive: 497 and then 3 more make 500 matches, which are still returned. The
// 501st empties the list and sets overLimit, so a client must check the flag before taking an
// empty list to mean nothing was found.
TEST_F(CitationMatch, GivesUpPastFiveHundredMatches)
{
    for (int i = 0; i < 497; ++i)
        Add("", "Many, M.", "Bulk", "1980");
    db().FlushHeader();
    const MatchedRecordArray atLimit = Find("Many", path.string());
    EXPECT_EQ(atLimit.records.size(), 497u);
    Add("", "Many, M.", "Bulk", "1980");
    Add("", "Many, M.", "Bulk", "1980");
    Add("", "Many, M.", "Bulk", "1980");
    EXPECT_EQ(Find("Many", path.string()).records.size(), 500u);
    EXPECT_EQ(Find("Many", path.string()).overLimit, 0);
    Add("", "Many, M.", "Bulk", "1980");
    const MatchedRecordArray over = Find("Many", path.string());
    EXPECT_EQ(over.records.size(), 0u);
    EXPECT_EQ(over.overLimit, 1);
}

TEST_F(CitationMatch, ReportsTextsAndReferencesItCannotUse)
{
    EXPECT_THROW(Find("Alpha #", path.string()), CitationLookupError);
    EXPECT_THROW(Find("Alpha", (dir.Path() / "missing.qdt").string()), CUserException);
    try {
        // The database opens and only the record is absent, so the message names the database
        // path.
        matcher.GetUnformattedCitation(0, Reference(99), "");
        ADD_FAILURE() << "no error";
    } catch (const AutomationMessageError& error) {
        EXPECT_EQ(error.GetErrorMessage(),
                  "The database " + path.string() + " does not contain the referenced citation.");
    }
    // Record 0 exists, so the options are the only possible cause. Unlike the failure above,
    // theirs keeps the parser's own exception type.
    EXPECT_THROW(matcher.GetUnformattedCitation(0, Reference(0), "/pt"), CitationOptionsError);
}

// The first argument selects the form: 0 gives author and year, 1 the record ID alone. Options are
// carried along in both, even /d where no author is shown.
TEST_F(CitationMatch, WritesTheCitationTextOfAReference)
{
    CStyledString text;
    VariantToStyledString(matcher.GetUnformattedCitation(0, Reference(0), "/ft p.5"), text);
    EXPECT_EQ(text.GetText(), "{Alpha & Beta 1999 #12 /ft \"p.5\"}");
    VariantToStyledString(matcher.GetUnformattedCitation(1, Reference(2), "/d"), text);
    EXPECT_EQ(text.GetText(), "{#A7 /d}");
}

TEST_F(CitationMatch, MarkedRecordsComeFromTheActiveDatabaseWindowOnly)
{
    // Stands in for the program's window handling. The pointer can change after the matcher is
    // built, since the matcher asks again on each call.
    struct ActiveWindow : DefaultCitationServices {
        DBDocument* ActiveDatabaseWindowDocument() override { return active; }
        DBDocument* active = nullptr;
    } window;
    CKivMatchCitation withWindow(window);
    // Marked in descending order to show that the references come back by record number, 0 before
    // 2, and not in the order of marking.
    db().MarkRecord(2);
    db().MarkRecord(0);
    CitationReferenceArray marked;
    VariantToObject(withWindow.GetMarkedRecords(), marked);
    // The database is open and has marks, yet without an active window none are reported.
    EXPECT_TRUE(marked.references.empty());
    window.active = doc.get();
    VariantToObject(withWindow.GetMarkedRecords(), marked);
    EXPECT_EQ(marked.references, (std::vector{CitationReference(0, path.string()),
                                              CitationReference(2, path.string())}));
}

TEST_F(CitationMatch, PreviewListsTheWorkformsFieldsWithLabels)
{
    FieldSet used;
    // Fill leaves field 10 empty, which makes it the one that tests the listing of empty fields.
    for (int field : {1, 4, 10, 20})
        used.Set(field);
    WorkformLabels labels{};
    // Registered under type 240 in the shared workform list. The record is given the same number
    // below, and that is how the preview finds these fields.
    TheWorkformList().Add(
        std::make_unique<WorkformDefinition>("Preview Article", 240, used, labels, ""));
    DBRecord record;
    Fill(record, "P1", "Alpha, A.\nBeta, B.", "Peace", "1999");
    record.SetWorkform(240);
    const int32_t number = db().NextFreeRecordNumber();
    db().AddRecord(record, number);
    // Builds a matcher with the two display switches set and returns the preview as a string. A
    // local struct cannot use the lambda's parameters, so they are copied into its members.
    const auto rtf = [&](bool empty, bool numbers) {
        struct Settings : DefaultCitationServices {
            bool ShowEmptyFields() override { return empty; }
            bool ShowFieldNumbers() override { return numbers; }
            bool empty = true, numbers = true;
        } settings;
        settings.empty = empty;
        settings.numbers = numbers;
        const VariantBlob blob = CKivMatchCitation(settings).GetRecordPreview(Reference(number));
        return std::string(blob.bytes.begin(), blob.bytes.end());
    };
    const std::string full = rtf(true, true);
    EXPECT_EQ(full.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(full.find("Record ID:\\tab"), std::string::npos) << full;
    EXPECT_NE(full.find("P1"), std::string::npos);
    EXPECT_NE(full.find("(01) "), std::string::npos);
    EXPECT_NE(full.find("(10) "), std::string::npos) << "an empty field is listed";
    // A field's second line starts again at the value column.
    EXPECT_NE(full.find("Alpha, A.\\line"), std::string::npos) << full;
    const std::string brief = rtf(false, false);
    EXPECT_EQ(brief.find("(10) "), std::string::npos);
    // Field 1 has text, so its number can be absent only because field numbers are switched off.
    EXPECT_EQ(brief.find("(01) "), std::string::npos);
    EXPECT_THROW(matcher.GetRecordPreview(Reference(77)), AutomationMessageError);
}

} // namespace
} // namespace qx
