/*
 * Formats whole bibliography entries from short templates and fake records, and compares the text
 * down to the closing CR. A test first sets options and formatter state on the fixture, then calls
 * Format, which prints one entry and answers its text. State such as the entry number carries over
 * between calls on one fixture, so cases that must not affect each other get a new one. In the
 * shorthand, braces name a field and guillemets enclose a group that is dropped when its fields
 * are empty.
 */
#include "styles/format/compiled_template.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/text/stored_text.h"
#include "styles/format/format_elements.h"
#include "styles/format/template_caches.h"
#include "styles/format/text_case.h"
#include "tests/styles/entry_fixture.h"

namespace qx {
namespace {

using test::EntryFixture;

struct EntryCase {
    const char* name;
    const char* shorthand;
    std::map<int, CStyledString> fields;
    const char* expected;
};

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, PrintsTheEntry)
{
    EntryFixture fixture;
    // Index 0 of titleCase acts on field 4 here: "a study of art" comes out as "A Study of Art",
    // and a lone "t" as "T".
    fixture.options.titleCase[0] = kCaseHeadline;
    fixture.options.keywordSeparator = CStyledString("; ");
    const test::FakeFormattableRecord record(GetParam().fields, CStyledString("R12"));
    EXPECT_EQ(fixture.Format(GetParam().shorthand, record), GetParam().expected);
}

// The texts of an empty field go with it, so without {T} a single ". " stands between author and
// journal. Groups nest: with field 10 empty the inner group and its comma vanish, but field 11
// keeps the outer one, giving " [Series]". Keywords are split at // and at line breaks; a value of
// separators alone counts as empty, which leaves "K.". A backslash makes a following backslash or
// guillemet literal, but prints as itself before x.
INSTANTIATE_TEST_SUITE_P(
    Templates, EntryTest,
    ::testing::Values(
        EntryCase{"fields and texts",
                  "{A}. {T}. {10}.",
                  {{1, "Smith, J."}, {4, "a study of art"}, {10, "Nature"}},
                  "Smith, J. A Study of Art. Nature.\r"},
        EntryCase{"empty field prints no texts",
                  "{A}. {T}. {10}.",
                  {{1, "Smith, J."}, {10, "Nature"}},
                  "Smith, J. Nature.\r"},
        EntryCase{
            "group vanishes with its field", "{4}\xAB ({10})\xBB.", {{4, "Title"}}, "Title.\r"},
        EntryCase{"group prints its field",
                  "{4}\xAB ({10})\xBB.",
                  {{4, "Title"}, {10, "Nature"}},
                  "Title (Nature).\r"},
        EntryCase{"group of separators vanishes with its field",
                  "{4}\xAB(|{10}|)\xBB.",
                  {{4, "Title"}},
                  "Title.\r"},
        EntryCase{"group of separators prints its field",
                  "{4}\xAB(|{10}|)\xBB.",
                  {{4, "Title"}, {10, "Nature"}},
                  "Title(Nature).\r"},
        EntryCase{"outer group prints when an inner field does",
                  "{4}\xAB [\xAB{10}, \xBB{11}]\xBB.",
                  {{4, "T"}, {11, "Series"}},
                  "T [Series].\r"},
        EntryCase{"record ID", "ID {I}.", {}, "ID R12.\r"},
        EntryCase{"escapes", "a\\\\b \\\xAB \\x {4}", {{4, "t"}}, "a\\b \xAB \\x T\r"},
        EntryCase{"keywords joined",
                  "K: {45}.",
                  {{45, "alpha//beta\r\ngamma"}},
                  "K: alpha; beta; gamma.\r"},
        EntryCase{"keywords of separators only", "K: {45}.", {{45, " // "}}, "K.\r"},
        EntryCase{"citation number in a bibliography", "[{N}] {4}", {{4, "t"}}, "[1] T\r"},
        EntryCase{"alternate marks kept when off", "{4}", {{4, "\xABX\xBB"}}, "\xABX\xBB\r"}));

TEST(EntryTest, FieldsNotToPrintAreSkippedWhole)
{
    EntryFixture fixture;
    // Index 0 switches the record ID off, while 10 is a field number. Both values are present, yet
    // they go together with their own texts, leaving just the text after field 4.
    fixture.state.run.fieldsToPrint.Set(0, false);
    fixture.state.run.fieldsToPrint.Set(10, false);
    const test::FakeFormattableRecord record({{4, "T"}, {10, "J"}}, CStyledString("R1"));
    EXPECT_EQ(fixture.Format("{4}. {10}. #{I}.", record), "T. \r");
}

TEST(EntryTest, RecordIdTokenPrintsItsTextsWithoutAnId)
{
    EntryFixture fixture;
    // The record has no ID, yet the brackets print, whereas an empty field takes its texts with
    // it.
    EXPECT_EQ(fixture.Format("|[{I}] |{4}", test::FakeFormattableRecord({{4, "T"}})), "[] T\r");
}

TEST(EntryTest, JournalTitlesTakeTheListsAbbreviationInTheElementsCase)
{
    EntryFixture fixture;
    fixture.options.journalCase = kCaseUpper;
    // Stands in for the journal list. It answers an abbreviation, an empty string for an entry
    // without one, or the title itself when the list does not know it. The case is applied to the
    // answer, so "J Ice" prints as "J ICE".
    fixture.state.run.journalAbbreviation = [](const CStyledString& title) {
        if (title.GetText() == "Journal of Ice")
            return CStyledString("J Ice");
        if (title.GetText() == "Unabbreviated")
            return CStyledString();
        return title;
    };
    EXPECT_EQ(fixture.Format("{10}.", test::FakeFormattableRecord({{10, "Journal of Ice"}})),
              "J ICE.\r");
    EXPECT_EQ(fixture.Format("{10}.", test::FakeFormattableRecord({{10, "Polar Notes"}})),
              "POLAR NOTES.\r");
    // A list entry with an empty abbreviation keeps the title.
    EXPECT_EQ(fixture.Format("{10}.", test::FakeFormattableRecord({{10, "Unabbreviated"}})),
              "UNABBREVIATED.\r");
}

// A style's replacements for plain fields: every occurrence in any letter case, rule after
// rule, the rest of the value kept; fields with rules of their own (names, titles) untouched; a
// value replaced by nothing prints no texts either.
TEST(EntryTest, ReplacementsOfPlainFields)
{
    BibliographyEntryFormat format;
    const auto rule = [&format](int field, const char* text, const char* replacement) {
        TextReplacement r;
        r.field = field;
        r.text = CStyledString(text);
        r.replacement = CStyledString(replacement);
        format.replacements.push_back(r);
    };
    // The longer text must come first, since rules run in the order added. With "Director" first,
    // "Co-Directors" would become "Co-dir.s" and the plural rule would find nothing.
    rule(2, "Directors", "dirs.");
    rule(2, "Director", "dir.");
    rule(18, "United States", "U.S.");
    // Both rules for field 23 act in turn: "US 1,234,567" becomes "1,234,567" and then "1 234
    // 567".
    rule(23, "US ", "");
    rule(23, ",", " ");
    rule(1, "Smith", "Smyth");
    rule(4, "Title", "Name");
    EntryFixture fixture;
    fixture.options = MakeElementOptions(format);
    const struct {
        std::map<int, CStyledString> fields;
        const char* expected;
    } cases[] = {
        {{{1, "Smith, J."}, {2, "director"}, {4, "Title"}}, "Smith, J., dir. Title.\r"},
        {{{1, "Lee, K."}, {2, "Co-Directors"}}, "Lee, K., Co-dirs.\r"},
        {{{1, "Smith, J."}, {4, "Title"}, {18, "united states"}, {23, "US 1,234,567"}},
         "Smith, J. Title. U.S. Patent 1 234 567.\r"},
        {{{1, "Lee, K."}, {4, "Title"}, {18, "France"}, {23, "US "}},
         "Lee, K. Title. France Patent.\r"},
    };
    // In the last case "US " is replaced by nothing, so the group around field 23 drops out with
    // its space and the entry ends in "France Patent."
    for (const auto& c : cases) {
        EXPECT_EQ(fixture.Format("{1}\xAB, {2}\xBB|. {4}|\xAB. {18} Patent\xBB\xAB {23}\xBB.",
                                 test::FakeFormattableRecord(c.fields)),
                  c.expected);
    }
}

// The template's "ed." prints once after an English edition statement, and not after one
// stated in another language.
TEST(EntryTest, AnEditionInItsOwnWordsTakesNoEd)
{
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"2nd", "T. 2nd ed.\r"},
        {"2nd ed.", "T. 2nd ed.\r"},
        {"Rev.", "T. Rev. ed.\r"},
        {"Vyd\xE1n\xED 5.", "T. Vyd\xE1n\xED 5.\r"},
        {"3. Aufl.", "T. 3. Aufl.\r"},
        {"Wyd. 2", "T. Wyd. 2\r"},
        {"Phim khrang th\xEE 3.", "T. Phim khrang th\xEE 3.\r"},
    };
    for (const auto& c : cases) {
        EntryFixture fixture;
        const test::FakeFormattableRecord record({{4, "T"}, {15, c.value}});
        EXPECT_EQ(fixture.Format("{4}. {15} ed.", record), c.expected) << c.value;
    }
    // Direct checks of the rule: just the edition word is taken off the trailing text, so " ed., "
    // leaves ", " and " edn." leaves nothing. A text without such a word, " vol.", comes back
    // unchanged.
    EXPECT_EQ(TrailingAfterEdition(Utf8ToStyled("1. saṃskaraṇa."), CStyledString(" ed., ")),
              CStyledString(", "));
    EXPECT_EQ(TrailingAfterEdition(Utf8ToStyled("第3版"), CStyledString(" edn.")), CStyledString());
    EXPECT_EQ(TrailingAfterEdition(Utf8ToStyled("Vydání 5."), CStyledString(" vol.")),
              CStyledString(" vol."));
}

TEST(EntryTest, AlternateTextsWhenOn)
{
    EntryFixture fixture;
    fixture.state.output.alternateTextsOn = true;
    fixture.state.output.alternateTexts = {{"Smith", "Smyth"}};
    const test::FakeFormattableRecord record({{1, "\xABSmith\xBB, J."}});
    EXPECT_EQ(fixture.Format("{1}.", record), "Smyth, J.\r");
}

TEST(EntryTest, UnclosedGroupDoesNotReachTheNextEntry)
{
    EntryFixture fixture;
    const test::FakeFormattableRecord record({{4, "T"}});
    // The group is not closed and field 10 is empty, so its text is held back and just the CR
    // prints. The next call must use the same fixture: a group left open in the state would
    // swallow its title.
    EXPECT_EQ(fixture.Format("\xAB(sic {10}", record), "\r");
    EXPECT_EQ(fixture.Format("{4}", record), "T\r");
}

// Stands in for the names element: prints the authors, or "[title]" when the title is moved
// into the author position.
class MovingNamesElement : public FieldElement {
public:
    MovingNamesElement() : FieldElement(1, CStyledString(), CStyledString(), FormatRun()) {}
    FormatElementKind GetKind() const override { return FormatElementKind::kNames; }
    // Not empty even without authors, so the element gets to print the title in their place.
    bool IsEmpty(const FormattableRecord&, const FormatterState&) const override { return false; }
    void Format(FormatterState& state, const FormattableRecord& record) const override
    {
        const auto* title = state.entry.movedTitleElement;
        const CStyledString text =
            title ? CStyledString("[" + record.GetFieldText(title->GetBoundField()).GetText() + "]")
                  : record.GetFieldText(1);
        state.output.composer->WriteFormatted(text, nullptr);
    }
};

TEST(EntryTest, TitleMovedIntoTheAuthorPositionPrintsOnceInItsOwnPlace)
{
    // Names, title, "+", title again. Without authors the names element prints "[Ice]", the title
    // element that was moved prints nothing, and the second one still prints: "[Ice]+Ice". With
    // authors nothing moves: "LundIce+Ice".
    CompiledTemplate compiled;
    compiled.Append(std::make_unique<MovingNamesElement>());
    compiled.Append(std::make_unique<TitleElement>(4, CStyledString(), CStyledString(), FormatRun(),
                                                   kCaseUnchanged));
    compiled.Append(std::make_unique<LiteralTextElement>(CStyledString("+")));
    compiled.Append(std::make_unique<TitleElement>(4, CStyledString(), CStyledString(), FormatRun(),
                                                   kCaseUnchanged));
    EntryFixture fixture;
    const test::FakeFormattableRecord anonymous({{4, "Ice"}});
    FormatEntry(fixture.state, compiled, anonymous);
    const test::FakeFormattableRecord authored({{1, "Lund"}, {4, "Ice"}});
    FormatEntry(fixture.state, compiled, authored);
    EXPECT_EQ(fixture.sink.Text(), "[Ice]+Ice\rLundIce+Ice\r");
}

TEST(EntryTest, EntryNumbers)
{
    struct Case {
        int32_t alignment;
        int32_t citationMode;
        const char* third;
    };
    // Right alignment puts a tab before and after the number, left one after it, and kNone no tab
    // at all. Citation mode 1 prints no number.
    const Case cases[] = {
        {EntryNumbering::kRight, 0, "\t[3]\tT\r"},
        {EntryNumbering::kLeft, 0, "[3]\tT\r"},
        {EntryNumbering::kNone, 0, "[3]T\r"},
        {EntryNumbering::kRight, 1, "T\r"},
    };
    for (const Case& c : cases) {
        EntryFixture fixture;
        fixture.state.run.entryNumbering.Set(true, c.alignment, CStyledString("["),
                                             CStyledString("]"));
        fixture.state.options.citationMode = c.citationMode;
        const test::FakeFormattableRecord record({{4, "T"}});
        fixture.Format("{4}", record);
        fixture.Format("{4}", record);
        EXPECT_EQ(fixture.Format("{4}", record), c.third) << c.alignment << " " << c.citationMode;
        // Counting starts at 1 and goes on after each entry, even in the mode that prints no
        // number: three entries leave 4.
        EXPECT_EQ(fixture.state.entry.currentNumber, 4);
    }
}

TEST(EntryTest, PageBreakAfterEveryEntry)
{
    EntryFixture fixture;
    fixture.state.run.pageBreakAfterEntry = true;
    EXPECT_EQ(fixture.Format("{4}", test::FakeFormattableRecord({{4, "T"}})), "T\r\f");
}

TEST(EntryTest, RunInHeading)
{
    for (const int32_t placement : {0, 1}) {
        EntryFixture fixture;
        RunInHeading& heading = fixture.state.runInHeading;
        heading.enabled = true;
        heading.textBefore = CStyledString("<");
        heading.term = CStyledString("Physics");
        heading.termFormat = FormatRun(FormatRun::kBold, 0, "", 0);
        heading.showRecordCount = true;
        heading.showRecordId = true;
        heading.recordIdOnNewLine = placement;
        heading.textAfter = CStyledString(">");
        heading.restartNumbering = true;
        // The heading restarts the numbering, so the 7 is dropped: the entry takes 1 and leaves 2
        // for the next. Without the restart it would leave 8.
        fixture.state.entry.currentNumber = 7;
        const test::FakeFormattableRecord record({{4, "T"}}, CStyledString("R5"));
        EXPECT_EQ(fixture.Format(" {4}", record),
                  placement == 1 ? "<Physics   (1)\rR5> T\r" : "<Physics   (1)   R5> T\r");
        EXPECT_EQ(fixture.state.entry.currentNumber, 2);
        ASSERT_GE(fixture.sink.runs.size(), 2u);
        // Run 0 is the text before the term, "<"; the bold term has a run of its own.
        EXPECT_EQ(fixture.sink.runs[1].text, "Physics");
        EXPECT_EQ(fixture.sink.runs[1].format.style, ComposedRunFormat::kBold);
    }
}

} // namespace
} // namespace qx
