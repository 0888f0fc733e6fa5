// Earlier-version ".qnc" style files converted into output styles: field lines, keyword
// lines, style toggles, workform choice and the line reader.
#include <gtest/gtest.h>

#include <fstream>

#include "database/fields/workform_list.h"
#include "exchange/convert/buffered_line_reader.h"
#include "exchange/convert/earlier_style_options.h"
#include "exchange/convert/earlier_style_reader.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "styles/output_style_doc.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Workform ids of the fixture list.
constexpr ReferenceType kJournal = 30; // uses field 10, not 9: field 9 moves to 10
constexpr ReferenceType kReport = 8;   // uses 7, not 11: field 10 moves to 7

// A field token is four characters long: "<", 0x01, the code byte and ">". Tests that compare
// styles character by character rely on that length. Codes above 127, such as 0xFB, become one
// char through the cast.
std::string Tok(int code)
{
    return std::string("<\x01") + static_cast<char>(code) + ">";
}

// Field numbers count from 1 and labels from 0, so field 4 goes into labels[3]. Fields left at
// "---" are the ones a workform does not use, which is what makes the reader move a field.
std::unique_ptr<WorkformDefinition> Workform(const char* name, int16_t id,
                                             std::initializer_list<int> fields)
{
    WorkformLabels labels;
    for (std::string& label : labels)
        label = "---";
    for (int field : fields)
        labels[static_cast<std::size_t>(field - 1)] = "F" + std::to_string(field);
    return std::make_unique<WorkformDefinition>(name, id, labels, "");
}

// Holds one output style document that every conversion of a test writes into. Tests that convert
// more than once therefore empty it first, so nothing from the earlier text remains.
class EarlierStyleTest : public ::testing::Test {
protected:
    // Book has id 1, which the letter B also stands for, so "@B" in an "$IF" line reaches this
    // workform. The lists differ in fields 7, 9, 10 and 11 to bring out the moves between them.
    EarlierStyleTest()
    {
        workforms.Add(Workform("Journal", kJournal, {1, 4, 10, 12}));
        workforms.Add(Workform("Report", kReport, {1, 4, 7, 10}));
        workforms.Add(Workform("Book", 1, {1, 4, 9, 10, 11}));
    }

    // Converts `text`; false when the conversion was cancelled.
    bool Convert(const std::string& text, EarlierStyleWorkformChooser chooser = {})
    {
        // Runs the reader the way a caller must: Begin once, then ParseLine until IsDone. The line
        // count is taken before the reader goes away, and a null target afterwards means that the
        // conversion was cancelled.
        CMemFile file(text.data(), text.size());
        EarlierStyleReader reader(file, doc, workforms, std::move(chooser));
        reader.Begin();
        while (!reader.IsDone())
            reader.ParseLine();
        lines = reader.GetLineCount();
        return reader.GetTarget() != nullptr;
    }

    // The check is an EXPECT because the ASSERT macros return without a value and so cannot be
    // used here. A missing format is recorded as a failure and loading is still tried.
    BibliographyEntryFormat Entry(ReferenceType type) const
    {
        BibliographyEntryFormat format;
        EXPECT_TRUE(doc.HasEntryFormat(type)) << type;
        doc.LoadEntryFormat(type, format);
        return format;
    }
    std::string Template(ReferenceType type) const { return Entry(type).templateText.GetText(); }

    // The reader takes this list and the document from the fixture, so both outlive each reader
    // made in Convert.
    WorkformList workforms{1};
    COutputStyleDoc doc;
    ScriptedPrompt prompt;
    int lines = 0;
};

// In the expected texts a bar stands before the text that leads up to a field, while text behind
// the field follows without one. Text that has no field gets the token 0xFF in its place.
TEST_F(EarlierStyleTest, FieldLinesBecomeTemplatePieces)
{
    struct Case {
        const char* workform;
        std::string line;
        std::string expected;
    };
    // Code 260 is 0x104, so its low byte gives field 4. "^" puts a line break before the text and
    // ">" adds a second bar in front of the field. The quote bytes 0xAE and 0xAF come out as 0xAB
    // and 0xBB, and text outside them is drawn inside: in the "^o" row, "o" and "t" end up between
    // the quotes. The "@@" row expects an empty template, yet Entry requires the format to exist,
    // so the "$IF" line alone has to create it.
    const std::vector<Case> cases = {
        {"A", "(@4@)", "|(" + Tok(4) + ")"},
        {"A", "no field here", "|no field here" + Tok(0xFF)},
        {"A", "@@", ""}, // a line "@@" ends the file
        {"A", "x@abc@.", "|x" + Tok(0xFF) + "."},
        {"A", "x@-2@", "|x" + Tok(0xFF)}, // the record ID in a DOS file
        {"A", "@251@", Tok(0xFB)},
        {"A", "@260@", Tok(4)}, // the low byte
        {"A", "(@99@)", "|()"}, // no token for an unknown code
        {"Journal", "\xAE, @9@\xAF", "\xAB|, " + Tok(10) + "\xBB"},
        {"Book", "\xAE, @9@\xAF", "\xAB|, " + Tok(9) + "\xBB"},
        {"Report", "@10@", Tok(7)},
        {"A", "^>Pages: @25@.", "|\nPages: |" + Tok(25) + "."},
        {"A", ">In @3@", "|In |" + Tok(3)},
        {"A", "^In @3@", "|\nIn " + Tok(3)},
        {"A", "^o\xAEi@4@s\xAFt", "\xAB\no|i" + Tok(4) + "st\xBB"},
        {"A", ">o\xAE@4@\xAF", "\xAB|o|" + Tok(4) + "\xBB"},
        {"A", "^>o\xAE@4@", "\xAB|\no|" + Tok(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Most rows use workform A again, so each starts from an emptied document.
        doc.DeleteContents();
        ASSERT_TRUE(Convert("$IF @" + std::string(c.workform) + "\r\n" + c.line + "\r\n"));
        // The same lookup resolves the letter "A" and the name "Journal", so the table can use
        // either.
        const ReferenceType type =
            static_cast<ReferenceType>(workforms.GetIdByNameOrLetter(c.workform));
        EXPECT_EQ(Template(type), c.expected);
    }
}

TEST_F(EarlierStyleTest, EveryWorkformOfTheLastIfLineGetsTheLine)
{
    // Field moves are worked out per workform: "@9@" becomes field 10 for Journal but stays 9 for
    // A and B. Templates grow line by line, and the count of 5 includes both "$IF" lines.
    ASSERT_TRUE(Convert("$IF @A @Journal @B\n(@4@)\n@9@\n$IF @C\n@5@\n"));
    EXPECT_EQ(Template(0), "|(" + Tok(4) + ")" + Tok(9));
    EXPECT_EQ(Template(kJournal), "|(" + Tok(4) + ")" + Tok(10));
    EXPECT_EQ(Template(1), "|(" + Tok(4) + ")" + Tok(9));
    EXPECT_EQ(Template(2), Tok(5));
    EXPECT_EQ(lines, 5);

    // A later "$IF" naming a workform again starts it afresh.
    doc.DeleteContents();
    // The letter is matched without regard to case, so "@a" restarts the entry of "@A" and field 4
    // is gone.
    ASSERT_TRUE(Convert("$IF @A\n@4@\n$IF @a\n@5@\n"));
    EXPECT_EQ(Template(0), Tok(5));
}

TEST_F(EarlierStyleTest, BeginMakesInTextCitationsNumbered)
{
    // With no lines at all, the citation format can only come from the set-up before the first
    // line. Its token is 0xFB, the code that "@251@" gives in a field line.
    ASSERT_TRUE(Convert(""));
    CitationFormat citation;
    ASSERT_TRUE(doc.HasFirstCitationFormat(kDefaultReferenceType));
    doc.LoadFirstCitationFormat(kDefaultReferenceType, citation);
    EXPECT_EQ(citation.templateText.GetText(), Tok(0xFB));
    EXPECT_TRUE(doc.IsModified());
}

// The style bits of each character of a template.
std::vector<std::uint16_t> BitsPerChar(const CStyledString& text)
{
    // Spreading the runs out makes the comparison independent of where runs are split: two bold
    // runs of 3 and 4 characters compare equal to one of 7.
    std::vector<std::uint16_t> bits;
    for (const FormatRun& run : text.GetRuns())
        bits.insert(bits.end(), static_cast<std::size_t>(run.length), run.styleBits);
    return bits;
}

TEST_F(EarlierStyleTest, StyleTogglesCarryOverUntilAnIfLine)
{
    // DOS 204 is the bold toggle, 186 italic. Bold runs on into the next line.
    ASSERT_TRUE(Convert("$IF @A\n\xCC(@4@)\n\xBAx@5@\n$IF @C\ny@6@\n"));
    // The template has 13 characters. The first bar comes before the bold toggle takes effect and
    // stays plain. The bracketed token adds 6 bold characters and the second bar a seventh, as
    // italic starts only behind it. Then "x" and its token make 5 that are both.
    const CStyledString a = Entry(0).templateText;
    ASSERT_EQ(a.GetText(), "|(" + Tok(4) + ")|x" + Tok(5));
    constexpr std::uint16_t B = FormatRun::kBold;
    constexpr std::uint16_t BI = FormatRun::kBold | FormatRun::kItalic;
    EXPECT_EQ(BitsPerChar(a),
              (std::vector<std::uint16_t>{0, B, B, B, B, B, B, B, BI, BI, BI, BI, BI}));
    // "$IF" clears the toggles.
    const CStyledString c = Entry(2).templateText;
    // The expected vector is all zeros, one per character, so bold or italic left over from
    // workform A would show at once.
    EXPECT_EQ(BitsPerChar(c), std::vector<std::uint16_t>(c.GetText().size(), 0));

    // The states pass from one workform of the list to the next: B starts bold and the
    // toggle turns bold off for it.
    doc.DeleteContents();
    ASSERT_TRUE(Convert("$IF @A @B\n\xCC(@4@)\n"));
    EXPECT_EQ(BitsPerChar(Entry(0).templateText),
              (std::vector<std::uint16_t>{0, B, B, B, B, B, B}));
    EXPECT_EQ(BitsPerChar(Entry(1).templateText),
              (std::vector<std::uint16_t>{B, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EarlierStyleTest, LoneCarriageReturnsSelectTheMacintoshTable)
{
    // "_" is the underline toggle and byte 0x8E an e acute in Macintosh files only.
    ASSERT_TRUE(Convert("$IF @A\r_x\x8E@4@\r"));
    // The toggle itself is not kept as text, so "x" directly follows the bar and stands at index
    // 1, where the underline is checked.
    const CStyledString mac = Entry(0).templateText;
    EXPECT_EQ(mac.GetText(), "|x\xE9" + Tok(4));
    EXPECT_EQ(BitsPerChar(mac)[1], FormatRun::kUnderline);

    doc.DeleteContents();
    // The same bytes with CR LF are read as DOS text: the underscore stays a plain character and
    // 0x8E becomes 0xC4.
    ASSERT_TRUE(Convert("$IF @A\r\n_x\x8E@4@\r\n"));
    EXPECT_EQ(Template(0), "|_x\xC4" + Tok(4));

    // A lone CR after DOS lines switches from there on.
    doc.DeleteContents();
    // The lone CR already counts for the line it ends: field 5's line gets 0xE9, while field 4's
    // line before it has 0xC4. The last line has no line end and keeps the Macintosh table.
    ASSERT_TRUE(Convert("$IF @A\r\n\x8E@4@\r\n\x8E@5@\r\x8E@6@"));
    EXPECT_EQ(Template(0), "|\xC4" + Tok(4) + "|\xE9" + Tok(5) + "|\xE9" + Tok(6));
}

TEST_F(EarlierStyleTest, FileEndsAtAnEmptyLineOrAtAtAt)
{
    // Field 5 stands behind the empty line and must not reach the template.
    ASSERT_TRUE(Convert("$IF @A\n@4@\n\n@5@\n"));
    EXPECT_EQ(Template(0), Tok(4));
    doc.DeleteContents();
    // A comment may be indented and may contain a field, which is not picked up. Unlike an empty
    // line it does not end the file, so field 4 is still read.
    ASSERT_TRUE(Convert("$IF @A\n  % a comment @9@\n@4@\n@@\n@5@\n"));
    EXPECT_EQ(Template(0), Tok(4));
}

TEST_F(EarlierStyleTest, LongLinesKeepTheirFirst255Characters)
{
    // The 45 characters beyond the limit are dropped and do not turn into a line of their own, so
    // the "@4@" line is read next. The 0xFF token is added after the cut and does not count
    // towards the 255.
    const std::string text(300, 'x');
    ASSERT_TRUE(Convert("$IF @A\n" + text + "\n@4@\n"));
    EXPECT_EQ(Template(0), "|" + std::string(255, 'x') + Tok(0xFF) + Tok(4));
}

TEST_F(EarlierStyleTest, AuthorValuesSetTheSheetOfTheAuthorField)
{
    // Keywords are found behind other text, and the "x" before "$AUTHOR" does not get into the
    // template. Of its ten values the first stands apart and the rest are o1 to o9, so o1 is 3, o2
    // is 1, o3 is 0 and o9 is 1. The values stay in force for later lines, and each author field
    // takes what applies when its line is read.
    ASSERT_TRUE(Convert("$IF @A\n"
                        "x $AUTHOR @0@3@1@0@0@0@0@0@0@1@ ignored\n"
                        "$SEPS @; @ & @\xCC et al.\xCC\n"
                        "$DASH @1@---\n"
                        "@7@\n"
                        "$AUTHOR @0@1@2@3@\n" // incomplete: ignored
                        "$DASH @0\n"          // flag only
                        "@16@\n"));
    // Only the two field lines show in the template; the keyword lines leave no text behind.
    const BibliographyEntryFormat format = Entry(0);
    EXPECT_EQ(format.templateText.GetText(), Tok(7) + Tok(16));
    const AuthorFormatSheet& second = format.AuthorFormat(7);
    // An o1 of 3 turns the abbreviation on and becomes both the threshold and the number of
    // authors listed. The text comes from "$SEPS", where the two toggles around " et al." make it
    // bold and vanish.
    EXPECT_EQ(second.authorList.abbreviation.abbreviate, 1);
    EXPECT_EQ(second.authorList.abbreviation.threshold, 3);
    EXPECT_EQ(second.authorList.abbreviation.listFirstCount, 3);
    EXPECT_EQ(second.authorList.abbreviation.text.GetText(), " et al.");
    EXPECT_EQ(second.authorList.abbreviation.text.GetRuns()[0].styleBits, FormatRun::kBold);
    EXPECT_EQ(second.authorList.repeatedAuthorMode, 1);
    EXPECT_EQ(second.authorList.repeatedAuthorText.GetText(), "---");
    EXPECT_EQ(second.separators.separator.GetText(), "; ");
    EXPECT_EQ(second.separators.lastSeparator.GetText(), " & ");
    EXPECT_EQ(second.separators.twoAuthorSeparator.GetText(), " and "); // never changed
    EXPECT_EQ(second.names.firstUpperCase, 1);
    EXPECT_EQ(second.names.otherUpperCase, 0);
    EXPECT_EQ(second.names.firstNameOrder, 2); // o3 0, o9 1
    EXPECT_EQ(second.names.otherNameOrder, 1);
    // The fourth sheet took the same values but the dash turned off.
    const AuthorFormatSheet& fourth = format.AuthorFormat(16);
    // Had the incomplete "$AUTHOR" line been used, the threshold would now be 1. "$DASH @0" needs
    // no closing "@" to turn the dash off.
    EXPECT_EQ(fourth.authorList.abbreviation.threshold, 3);
    EXPECT_EQ(fourth.authorList.repeatedAuthorMode, 0);
    // The first sheet was never named and keeps its defaults.
    EXPECT_EQ(format.AuthorFormat(1).authorList.abbreviation.abbreviate, 0);
    EXPECT_EQ(format.AuthorFormat(1).separators.separator.GetText(), ", ");
}

TEST(EarlierAuthorSettings, NameOrderAndInitialsFollowTheOptionTables)
{
    constexpr int U = -1; // unchanged: the sheet starts at 9 to show it
    struct Case {
        int o3, o9, firstOrder, otherOrder;
    };
    // An o3 of 99 sets both orders to 0 whatever o9 is. With o3 at 1 the first order is always
    // set, but the other one only when o9 is 99. With o3 at 0 an unlisted o9, such as 5, leaves
    // both alone.
    const Case orders[] = {
        {0, 0, 2, 2},  {0, 1, 2, 1}, {0, 99, 1, 1}, {0, 5, U, U},   {1, 0, 1, U}, {1, 1, 1, U},
        {1, 99, 0, 2}, {1, 7, 0, U}, {99, 0, 0, 0}, {99, 42, 0, 0}, {2, 0, U, U},
    };
    for (const Case& c : orders) {
        SCOPED_TRACE(testing::Message() << "o3 " << c.o3 << " o9 " << c.o9);
        EarlierAuthorSettings settings;
        // The array holds o1 to o9 in order, so o3 sits at index 2 and o9 at index 8.
        settings.options = {99, 5, c.o3, 7, 0, 0, 0, 0, c.o9};
        AuthorFormatSheet sheet;
        sheet.names.firstNameOrder = sheet.names.otherNameOrder = 9;
        ApplyEarlierAuthorSettings(settings, sheet);
        EXPECT_EQ(sheet.names.firstNameOrder, c.firstOrder == U ? 9 : c.firstOrder);
        EXPECT_EQ(sheet.names.otherNameOrder, c.otherOrder == U ? 9 : c.otherOrder);
    }

    struct InitialsCase {
        int o4, o7, o8, first, other;
    };
    // With o4 at 1 or 99, the first value starts at 2, gains 2 when o7 is 1 or 99 and gains 1 when
    // o8 is 1 or 99. The other value follows the same sum, but only 99 counts for it, and it is 0
    // unless o4 is 99. So 99, 1, 99 gives 2+2+1 = 5 for the first and 2+0+1 = 3 for the other. An
    // unlisted o7, such as 2 or 3, leaves the first value unchanged.
    const InitialsCase initials[] = {
        {0, 5, 5, 0, 0},   {1, 0, 0, 2, 0},    {1, 0, 1, 3, 0},   {1, 0, 99, 3, 0},
        {1, 1, 0, 4, 0},   {1, 99, 0, 4, 0},   {1, 1, 99, 5, 0},  {1, 99, 1, 5, 0},
        {1, 2, 0, U, 0},   {99, 0, 0, 2, 2},   {99, 0, 1, 3, 2},  {99, 0, 99, 3, 3},
        {99, 1, 0, 4, 2},  {99, 1, 1, 5, 2},   {99, 1, 99, 5, 3}, {99, 99, 0, 4, 4},
        {99, 99, 1, 5, 4}, {99, 99, 99, 5, 5}, {99, 3, 0, U, U},  {4, 0, 0, U, U},
    };
    for (const InitialsCase& c : initials) {
        SCOPED_TRACE(testing::Message() << "o4 " << c.o4 << " o7 " << c.o7 << " o8 " << c.o8);
        EarlierAuthorSettings settings;
        settings.options = {99, 5, 5, c.o4, 0, 0, c.o7, c.o8, 5};
        AuthorFormatSheet sheet;
        sheet.names.firstInitials = sheet.names.otherInitials = 9;
        ApplyEarlierAuthorSettings(settings, sheet);
        EXPECT_EQ(sheet.names.firstInitials, c.first == U ? 9 : c.first);
        EXPECT_EQ(sheet.names.otherInitials, c.other == U ? 9 : c.other);
    }

    // o2 99 capitalises both last names; o1 99 turns the abbreviation off.
    EarlierAuthorSettings settings;
    settings.options = {99, 99, 5, 5, 0, 0, 5, 5, 5};
    AuthorFormatSheet sheet;
    // A new sheet has this off already, so it is turned on first to show that o1 clears it.
    sheet.authorList.abbreviation.abbreviate = 1;
    ApplyEarlierAuthorSettings(settings, sheet);
    EXPECT_EQ(sheet.authorList.abbreviation.abbreviate, 0);
    EXPECT_EQ(sheet.names.firstUpperCase, 1);
    EXPECT_EQ(sheet.names.otherUpperCase, 1);
}

TEST(EarlierDateSettings, LayoutsSetComponentsAndSeparators)
{
    // Components: 0 month, 1 day, 2 year, 3 none. Separators as the texts they join.
    struct Case {
        int layout;
        int first, second, third;
        const char* before;
        const char* sep1;
        const char* sep2;
        const char* after;
    };
    // Texts 1 and 2 enclose the day, 3 and 4 the month, 5 and 6 the year. Where two components
    // meet, the text behind the first and the one before the second join into a separator. Layout
    // 4 is year, month, day: "T5" goes in front, "T6T3" and "T4T1" between, and "T2" at the end.
    const Case cases[] = {
        {1, 2, 3, 3, "T5", "=", "=", "T6"},        {2, 2, 0, 3, "T5", "T6T3", "=", "T4"},
        {3, 2, 1, 3, "T5", "T6T1", "=", "T2"},     {4, 2, 0, 1, "T5", "T6T3", "T4T1", "T2"},
        {5, 2, 1, 0, "T5", "T6T1", "T2T3", "T4"},  {6, 0, 3, 3, "T3", "=", "=", "T4"},
        {7, 0, 2, 3, "T3", "T4T5", "=", "T6"},     {8, 0, 1, 3, "T3", "T4T1", "=", "T2"},
        {9, 0, 2, 1, "T3", "T4T5", "T6T1", "T2"},  {10, 0, 1, 2, "T3", "T4T1", "T2T5", "T6"},
        {11, 1, 3, 3, "T1", "=", "=", "T2"},       {12, 1, 0, 3, "T1", "T2T3", "=", "T4"},
        {13, 1, 2, 3, "T1", "T2T5", "=", "T6"},    {14, 1, 2, 0, "T1", "T2T5", "T6T3", "T4"},
        {15, 1, 0, 2, "T1", "T2T3", "T4T5", "T6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        EarlierDateSettings settings;
        settings.layout = c.layout;
        for (int i = 0; i < 6; ++i)
            settings.texts[static_cast<std::size_t>(i)] = "T" + std::to_string(i + 1);
        DateFormatPage page;
        // The "=" is a marker: a layout of one component must leave both separators as they were,
        // and one of two components the second.
        page.firstSeparator = page.secondSeparator = "=";
        const auto texts = ApplyEarlierDateSettings(settings, page);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(page.firstComponent, c.first);
        EXPECT_EQ(page.secondComponent, c.second);
        EXPECT_EQ(page.thirdComponent, c.third);
        EXPECT_EQ(texts->before.GetText(), c.before);
        EXPECT_EQ(page.firstSeparator.GetText(), c.sep1);
        EXPECT_EQ(page.secondSeparator.GetText(), c.sep2);
        EXPECT_EQ(texts->after.GetText(), c.after);
    }

    // Other layouts leave the components; the formats still apply.
    EarlierDateSettings settings;
    // 16 is the first number past the table. No texts come back for it, so the caller has nothing
    // to write around the field.
    settings.layout = 16;
    settings.dayFormat = 3;
    settings.monthFormat = 6;
    settings.yearFormat = 3;
    settings.disable = 1;
    DateFormatPage page;
    EXPECT_FALSE(ApplyEarlierDateSettings(settings, page).has_value());
    EXPECT_EQ(page.firstComponent, DateFormatPage().firstComponent);
    EXPECT_EQ(page.enable, 0);
    EXPECT_EQ(page.dayFormat, 1);
    EXPECT_EQ(page.monthFormat, 1);
    EXPECT_EQ(page.yearFormat, 2);

    struct Formats {
        int d2, d3, d4, day, month, year, pad;
    };
    // Day formats 1 and 2 both give 0 and differ only in the padding, as do month formats 4 and 2.
    // Either one of the two padded formats is enough to set it.
    const Formats formats[] = {
        {1, 1, 1, 0, 3, 0, 0}, {2, 1, 2, 0, 3, 1, 1}, {1, 2, 1, 0, 3, 0, 1},
        {3, 3, 3, 1, 4, 2, 0}, {1, 4, 9, 0, 0, 1, 0}, {9, 5, 1, 0, 2, 0, 0},
    };
    for (const Formats& f : formats) {
        SCOPED_TRACE(testing::Message() << f.d2 << " " << f.d3 << " " << f.d4);
        EarlierDateSettings values;
        values.dayFormat = f.d2;
        values.monthFormat = f.d3;
        values.yearFormat = f.d4;
        DateFormatPage formatted;
        // The layout keeps its initial value here and the result is ignored, since the formats
        // apply without a valid layout.
        ApplyEarlierDateSettings(values, formatted);
        EXPECT_EQ(formatted.dayFormat, f.day);
        EXPECT_EQ(formatted.monthFormat, f.month);
        EXPECT_EQ(formatted.yearFormat, f.year);
        EXPECT_EQ(formatted.pad, f.pad);
        EXPECT_EQ(formatted.enable, 1);
    }
}

TEST_F(EarlierStyleTest, DateLinesSetThePageAndWriteTheirTexts)
{
    // A "$DATE" line holds the layout, the day, month and year formats, six texts and the disable
    // flag. In the first one text 4 is ". " and text 6 is " ", the others are empty. Layout 4
    // therefore gives " " between year and month and ". " between month and day.
    ASSERT_TRUE(Convert("$IF @Journal\n"
                        "$DATE @4@1@4@1@@@@. @@ @0@\n"
                        "(@12@)\n"
                        "$DATE @2@1@1@1@@@m@@y@@1@ ignored\n"
                        "$DATE @7@1@1@1@@@\n" // incomplete: ignored
                        "@20@\n"
                        "$DATE @99@1@1@1@@@@@@@0@\n"
                        "@21@.\n"));
    const BibliographyEntryFormat format = Entry(kJournal);
    // The "y" before field 20 is text 5 of the second line, which layout 2 puts in front. Layout
    // 99 yields no texts, so field 21 has no bar before it.
    EXPECT_EQ(format.templateText.GetText(), "|(" + Tok(12) + ")|y" + Tok(20) + Tok(21) + ".");
    const DateFormatPage& first = format.DateFormat(12);
    EXPECT_EQ(first.enable, 1);
    EXPECT_EQ(first.firstComponent, 2);
    EXPECT_EQ(first.secondComponent, 0);
    EXPECT_EQ(first.thirdComponent, 1);
    EXPECT_EQ(first.firstSeparator.GetText(), " ");
    EXPECT_EQ(first.secondSeparator.GetText(), ". ");
    EXPECT_EQ(first.monthFormat, 0);
    // Field 20 still uses the second line's values, because the incomplete "$DATE" in between
    // changed nothing.
    const DateFormatPage& second = format.DateFormat(20);
    EXPECT_EQ(second.enable, 0);
    EXPECT_EQ(second.firstSeparator.GetText(), "m");
    EXPECT_EQ(format.DateFormat(21).firstComponent, DateFormatPage().firstComponent);
}

TEST_F(EarlierStyleTest, UnknownWorkformsAreChosenOrCancelTheConversion)
{
    std::vector<std::string> asked;
    // The name is recorded before the size is tested, so the first call sees 1 and answers with a
    // name that is unknown too.
    auto chooser = [&](const std::string& missing) -> std::optional<std::string> {
        asked.push_back(missing);
        return asked.size() == 1 ? "Nowhere" : "Journal";
    };
    ASSERT_TRUE(Convert("$IF @B @Jornal\n@4@\n", chooser));
    // An answer is looked up like the original name: "Nowhere" fails and brings a second message
    // and a second question before "Journal" is accepted.
    EXPECT_EQ(asked, (std::vector<std::string>{"Jornal", "Nowhere"}));
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[0].text,
              "The workform \"Jornal\" couldn't be found, please select the correct workform.");
    EXPECT_EQ(Template(1), Tok(4));
    EXPECT_EQ(Template(kJournal), Tok(4));

    doc.DeleteContents();
    // An empty optional is the user's cancel. The third line is the "$IF" that asks, so "@5@" is
    // never read.
    EXPECT_FALSE(Convert("$IF @A\n@4@\n$IF @Unknown\n@5@\n",
                         [](const std::string&) { return std::nullopt; }));
    EXPECT_EQ(lines, 3); // nothing read after the cancelled choice
}

TEST(BufferedLineReader, LinesAcrossWindowRefills)
{
    // Lines cross every window edge; one CR LF pair is split by the first edge and still
    // counts as a DOS line end.
    constexpr std::size_t kWindow = BufferedLineReader::kWindowSize;
    std::string text;
    std::vector<std::string> expected;
    bool split = false;
    while (text.size() < 3 * kWindow) {
        // Picks the first line that would reach the window's last byte and shortens it so that the
        // CR takes that byte and the LF opens the next window. Were the window 4096 bytes, 4000
        // bytes of lines would be followed by one of 95. The subtraction cannot wrap, since the
        // pass before left at most kWindow - 1 bytes.
        const bool splitHere = !split && text.size() + 100 > kWindow - 1;
        const std::size_t length = splitHere ? kWindow - 1 - text.size() : 99;
        // Neighbouring lines use different letters, so a line skipped or read twice shows up at
        // its index.
        expected.emplace_back(length, static_cast<char>('a' + expected.size() % 26));
        text += expected.back() + (splitHere ? "\r\n" : "\n");
        split = split || splitHere;
    }
    ASSERT_EQ(text.substr(kWindow - 1, 2), "\r\n");
    CMemFile file(text.data(), text.size());
    BufferedLineReader reader(file);
    bool macintosh = false;
    std::string line;
    std::size_t index = 0;
    // A limit of 256 is well above the 99 characters of a line, so nothing is cut here.
    while (reader.ReadLine(line, 256, macintosh) > 0) {
        ASSERT_LT(index, expected.size());
        EXPECT_EQ(line, expected[index]) << index;
        ++index;
    }
    EXPECT_EQ(index, expected.size());
    // Taking the split pair for a lone CR would have set this flag.
    EXPECT_FALSE(macintosh);
    EXPECT_TRUE(reader.AtEnd());

    // A CR at the very end of the file is a lone CR.
    CMemFile lone("ab\r", 3);
    // The returned length leaves out the CR. No LF can follow at the end of the file, so the
    // reader has to settle on Macintosh without a next byte.
    BufferedLineReader last(lone);
    EXPECT_EQ(last.ReadLine(line, 256, macintosh), 2u);
    EXPECT_TRUE(macintosh);
}

TEST_F(EarlierStyleTest, FilesOnDisk)
{
    test::TempDir dir;
    const auto path = dir.File("old.qnc");
    // The temporary stream is closed at the end of this statement, before the file is read. Binary
    // mode keeps the CR LF pairs exactly as written.
    std::ofstream(path, std::ios::binary) << "$IF @A\r\n(@4@)\r\n";
    EXPECT_TRUE(ReadEarlierStyleFile(path, doc, workforms, {}));
    EXPECT_EQ(Template(0), "|(" + Tok(4) + ")");
    EXPECT_THROW(ReadEarlierStyleFile(dir.File("missing.qnc"), doc, workforms, {}), CFileException);
}

} // namespace
} // namespace qx
