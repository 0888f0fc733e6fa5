// The bibliography formatter: template caches, the output run, layouts, list restarts, and
// database records as the formatter reads them.
#include "styles/format/bibliography_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "database/fields/workform_list.h"
#include "database/record.h"
#include "styles/format/db_record_view.h"
#include "styles/output_style_doc.h"
#include "tests/styles/fake_formattable_record.h"
#include "tests/styles/recording_composed_sink.h"
#include "tests/styles/stored_template.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// A fake record that answers a workform number of the test's choosing. The formatter picks a
// template by that number, so one test can mix types that have a definition with types that have
// none.
class TypedRecord : public test::FakeFormattableRecord {
public:
    TypedRecord(uint16_t type, std::map<int, CStyledString> fields,
                CStyledString id = CStyledString())
        : FakeFormattableRecord(std::move(fields), std::move(id)), m_type(type)
    {
    }
    uint16_t GetWorkformId() const override { return m_type; }

private:
    uint16_t m_type;
};

class FormatterTest : public ::testing::Test {
protected:
    // The style is a member of the fixture and dies with it, so it must not delete itself when a
    // formatter lets go of it.
    FormatterTest() { style.m_bAutoDelete = false; }

    // Stores a bibliography definition for one type. StoredTemplate turns the readable shorthand
    // into the stored form; everything else in the format keeps its defaults. A type left
    // undefined falls back to kDefaultReferenceType.
    void Define(ReferenceType type, const std::string& shorthand)
    {
        BibliographyEntryFormat format;
        format.templateText = CStyledString(test::StoredTemplate(shorthand));
        style.StoreEntryFormat(type, format);
    }

    // A formatter with numbering off, on the recording sink.
    std::unique_ptr<BibliographyFormatter> MakeFormatter(int32_t first = 1)
    {
        auto formatter =
            std::make_unique<BibliographyFormatter>(&style, JournalTitleLookup(), first);
        BibliographyLayout layout;
        // Numbering is on in a default layout, which would put "\t1. \t" before each entry, so it
        // is switched off to let the expected texts show the template alone. Tests that want
        // numbers set run.entryNumbering afterwards, since applying a layout sets the run up.
        layout.referenceList.numbered = 0;
        ApplyLayoutToFormatter(*formatter, layout);
        formatter->SetOutputSink(&sink);
        return formatter;
    }

    COutputStyleDoc style;
    test::RecordingComposedSink sink;
};

// Four records of three types need only two parsed templates. Type 5 is used twice but counted
// once, and type 9 has no definition, so it prints with the default "{4}." and adds no entry of
// its own to the count.
TEST_F(FormatterTest, ParsesEachTypeOnceAndFallsBackToTheDefaultDefinition)
{
    Define(kDefaultReferenceType, "{4}.");
    Define(5, "<{4}>");
    auto formatter = MakeFormatter();
    formatter->BeginOutput();
    formatter->FormatRecord(TypedRecord(5, {{4, "a"}}));
    formatter->FormatRecord(TypedRecord(5, {{4, "b"}}));
    formatter->FormatRecord(TypedRecord(9, {{4, "c"}}));
    formatter->FormatRecord(TypedRecord(kDefaultReferenceType, {{4, "d"}}));
    formatter->EndOutput();
    EXPECT_EQ(sink.Text(), "<a>\r<b>\rc.\rd.\r");
    EXPECT_EQ(formatter->Templates().LoadedTypeCount(), 2u);
}

// A record whose workform has no field for the date role (it answers the role code itself).
class NoDateRoleRecord : public TypedRecord {
public:
    using TypedRecord::TypedRecord;
    // Answering the role's own code is how a record says that no field fills the role. Other roles
    // still go to the base class, so only the date is affected.
    int ResolveFieldRole(TemplateCode role) const override
    {
        return role == TemplateCode::Date ? static_cast<int>(role)
                                          : TypedRecord::ResolveFieldRole(role);
    }
};

// A type's alternate formats stand in for its format when a record meets all their conditions,
// the first that fits winning; each keeps field formats of its own.
TEST_F(FormatterTest, AlternateFormatsChosenByTheRecordsFields)
{
    BibliographyEntryFormat format;
    format.templateText = CStyledString(test::StoredTemplate("{4}. In {9}, {20}."));
    const auto alternate = [&format](std::vector<FieldCondition> conditions,
                                     const std::string& shorthand) {
        // The lambda holds the format by reference and appends to it, so the order of the calls
        // below is the order in which the alternates are tried. It also fixes the index used for
        // alternates[0].
        AlternateEntryFormat other{std::move(conditions), BibliographyEntryFormat()};
        other.format.templateText = CStyledString(test::StoredTemplate(shorthand));
        format.alternates.push_back(std::move(other));
    };
    // Both conditions must hold: field 9 empty and field 11 filled. Record "a" fails on the first,
    // record "c" on the second, and both print with the main template.
    alternate({{9, FieldCondition::kEmpty}, {11, FieldCondition::kFilled}},
              "{4}. Presented at {11}, {20}.");
    alternate({{38, FieldCondition::kAddress}}, "{4} [online]. {38}");
    // These settings belong to the first alternate alone. The same "2022 May" therefore prints as
    // "May" in record "b" and as "2022" through the main format in records "a" and "c".
    format.alternates[0].format.DateFormat(20).firstComponent = 0; // the month
    format.alternates[0].format.DateFormat(20).monthFormat = 0;
    style.StoreEntryFormat(10, format);
    auto formatter = MakeFormatter();
    formatter->BeginOutput();
    formatter->FormatRecord(TypedRecord(10, {{4, "a"}, {9, "Proc"}, {20, "2022 May"}}));
    formatter->FormatRecord(TypedRecord(10, {{4, "b"}, {11, "Meeting"}, {20, "2022 May"}}));
    formatter->FormatRecord(TypedRecord(10, {{4, "c"}, {20, "2022 May"}})); // no meeting either
    formatter->FormatRecord(TypedRecord(10, {{4, "d"}, {38, "https://x.org/d"}}));
    // A filled field 38 is not enough for kAddress: "doi:10.1000/e" does not meet the condition,
    // so this record falls back to the main template, while the https text in record "d" selects
    // the second alternate.
    formatter->FormatRecord(TypedRecord(10, {{4, "e"}, {38, "doi:10.1000/e"}}));
    formatter->FormatRecord(
        TypedRecord(10, {{4, "f"}, {11, "Meeting"}, {38, "https://x.org/f"}})); // the first
    formatter->EndOutput();
    // Record "f" meets the conditions of both alternates and prints with the first, which has no
    // place for field 38. In record "c" the empty field 9 takes the ", " after it along, leaving
    // "In 2022."
    EXPECT_EQ(sink.Text(), "a. In Proc, 2022.\rb. Presented at Meeting, May.\rc. In 2022.\r"
                           "d [online]. https://x.org/d\re. In \r"
                           "f. Presented at Meeting, \r");
    // Alternates are kept under their type, so using all three templates of type 10 still counts
    // as one loaded type.
    EXPECT_EQ(formatter->Templates().LoadedTypeCount(), 1u);
}

// A missing template is reported once for a type and an unknown role once for a type's template,
// each under the ID of the first record that met it. Printing is never stopped by a warning.
TEST_F(FormatterTest, WarningsListWhatPrintedInAFallbackForm)
{
    using Kind = FormatterWarning::Kind;
    Define(kDefaultReferenceType, "{4}.");
    Define(5, "{4} ({21}) {253}");
    auto formatter = MakeFormatter();
    // Opens every field to printing, so that no element is left out by the layout's choice of
    // fields and the warnings depend on the templates and records alone.
    formatter->run.fieldsToPrint = FieldSet(FieldSet::kAllBits);
    // The control case: type 5 has a template, field 21 holds a readable year and the date role
    // resolves, so the list must still be empty.
    formatter->FormatRecord(TypedRecord(5, {{4, "a"}, {21, "1999"}}, CStyledString("R1")));
    EXPECT_TRUE(formatter->Warnings().empty());

    formatter->FormatRecord(TypedRecord(9, {{4, "b"}}, CStyledString("R2")));
    formatter->FormatRecord(TypedRecord(9, {{4, "c"}}, CStyledString("R3"))); // same type: once
    formatter->FormatRecord(TypedRecord(5, {{4, "d"}, {21, "sometime"}}, CStyledString("R4")));
    formatter->FormatRecord(NoDateRoleRecord(5, {{4, "e"}}, CStyledString("R5")));
    formatter->FormatRecord(NoDateRoleRecord(5, {{4, "f"}}, CStyledString("R6"))); // once
    formatter->EndOutput();
    // The run goes on: every record printed, the unreadable date as typed.
    const std::string text = sink.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 6) << text;
    EXPECT_NE(text.find("sometime"), std::string::npos) << text;
    // Warnings stand in the order in which the records were formatted. The number after the record
    // ID depends on the kind: the type for a missing template, the field for an unreadable date,
    // the role code for an unknown role. Only the date warning carries text.
    const std::vector<FormatterWarning> expected = {
        {Kind::kMissingTemplate, "R2", 9, {}},
        {Kind::kUnreadableDate, "R4", 21, CStyledString("sometime")},
        {Kind::kUnknownRole, "R5", static_cast<int32_t>(TemplateCode::Date), {}},
    };
    EXPECT_EQ(formatter->Warnings(), expected);
}

// With neither a definition for type 3 nor a default one there is no template to print, yet the
// entry keeps its number, its suffix and its paragraph end, so the numbering of a list has no
// gaps.
TEST_F(FormatterTest, AStyleWithoutDefinitionsPrintsNumbersAlone)
{
    auto formatter = MakeFormatter();
    formatter->run.entryNumbering.Set(true, EntryNumbering::kNone, CStyledString(""),
                                      CStyledString("."));
    formatter->FormatRecord(TypedRecord(3, {{4, "a"}}));
    EXPECT_EQ(sink.Text(), "1.\r");
}

// The run opens with the first record or with BeginOutput, whichever comes first, and the later
// call does not open it again. Once it has ended, a second EndOutput has no effect and a further
// record reaches the sink no more, so "late" must not appear.
TEST_F(FormatterTest, OneOutputRunBeginsAndEndsTheSinkOnce)
{
    Define(kDefaultReferenceType, "{4}");
    auto formatter = MakeFormatter();
    formatter->FormatRecord(TypedRecord(1, {{4, "a"}})); // begins the run itself
    formatter->BeginOutput();
    formatter->EndOutput();
    formatter->EndOutput();
    formatter->FormatRecord(TypedRecord(1, {{4, "late"}}));
    EXPECT_EQ(sink.begun, 1);
    EXPECT_EQ(sink.ended, 1);
    EXPECT_EQ(sink.Text(), "a\r");
}

TEST_F(FormatterTest, LayoutChoosesFieldsNumbersAndPageBreaks)
{
    // The bars split the template into groups that print or vanish with the field inside them.
    // Hiding the record ID thus removes "[", "]" and the blank too, and hiding the notes removes "
    // Note." with its period. The final {N} prints the entry's number.
    Define(kDefaultReferenceType, "|[{I}] |{4}.| {42}.|{N}");
    const TypedRecord record(1, {{4, "T"}, {42, "Note"}}, CStyledString("R7"));
    struct Case {
        const char* name;
        std::function<void(BibliographyLayout&)> change;
        const char* expected;
    };
    // Each case changes a default layout. Right-aligned numbers have a tab on both sides,
    // left-aligned ones only after them, and the page break arrives as "\f" behind the paragraph
    // end. The short form drops the title and the note but keeps {N}, hence "\t1. \t1\r".
    const Case cases[] = {
        {"defaults: right-aligned numbers, notes, no record ID", [](BibliographyLayout&) {},
         "\t1. \tT. Note.1\r"},
        {"record IDs shown, notes hidden",
         [](BibliographyLayout& l) {
             l.fieldOptions.showRecordIds = 1;
             l.fieldOptions.showNotes = 0;
         },
         "\t1. \t[R7] T.1\r"},
        {"short form with no fields: the citation number is no field",
         [](BibliographyLayout& l) { l.fieldOptions.useShortForm = 1; }, "\t1. \t1\r"},
        {"left numbers with a prefix, page break after every entry",
         [](BibliographyLayout& l) {
             l.referenceList.alignment = EntryNumbering::kLeft;
             l.referenceList.numberPrefix = CStyledString("(");
             l.referenceList.numberSuffix = CStyledString(")");
             l.referenceList.spaceAfter = 4;
         },
         "(1)\tT. Note.1\r\f"},
    };
    // Sink, formatter and layout are made anew for each case, so the number starts at 1 every time
    // and no setting leaks from one case into the next.
    for (const Case& c : cases) {
        test::RecordingComposedSink out;
        BibliographyFormatter formatter(&style);
        BibliographyLayout layout;
        c.change(layout);
        ApplyLayoutToFormatter(formatter, layout);
        formatter.SetOutputSink(&out);
        formatter.BeginOutput();
        formatter.FormatRecord(record);
        formatter.EndOutput();
        EXPECT_EQ(out.Text(), c.expected) << c.name;
    }
}

TEST_F(FormatterTest, NumberTakesTheStyleOfTheLayoutsNumberFormat)
{
    Define(kDefaultReferenceType, "{4}");
    BibliographyFormatter formatter(&style);
    BibliographyLayout layout;
    layout.referenceList.numberFormat.styleBits = FormatRun::kBold;
    ApplyLayoutToFormatter(formatter, layout);
    formatter.SetOutputSink(&sink);
    formatter.FormatRecord(TypedRecord(1, {{4, "T"}}));
    // The title "T" holds no digit, so only the run of the entry number can match. The comparison
    // is for equality: a number that is bold and carries another style bit as well would fail.
    bool boldNumber = false;
    for (const auto& run : sink.runs) {
        if (run.text.find('1') != std::string::npos)
            boldNumber = run.format.style == ComposedRunFormat::kBold;
    }
    EXPECT_TRUE(boldNumber);
}

// The layout flag decides whether the file of alternates is read at all. When it is on,
// BeginOutput loads the table, FormatRecord uses it and EndOutput empties it again, so the table
// lives only as long as the output run.
TEST_F(FormatterTest, AlternateTextsComeFromTheDatabaseFolderWhenTheLayoutAsks)
{
    Define(kDefaultReferenceType, "{4}");
    test::TempDir dir;
    std::ofstream(dir.Path() / "ALTERNAT.TXT", std::ios::binary) << "Smith{Smyth}\n";
    // The marks around the name are single bytes, and the record text must carry them for the
    // replacement to happen. With the option on, marks and name together become "Smyth"; with it
    // off, both print unchanged.
    const TypedRecord record(1, {{4, "\xABSmith\xBB"}});
    for (const int32_t on : {0, 1}) {
        test::RecordingComposedSink out;
        BibliographyFormatter formatter(&style);
        BibliographyLayout layout;
        layout.referenceList.numbered = 0;
        layout.fieldOptions.alternateText = on;
        ApplyLayoutToFormatter(formatter, layout);
        formatter.SetOutputSink(&out);
        // No refs.qdt is created. The path only names the folder in which ALTERNAT.TXT is looked
        // for.
        formatter.BeginOutput(dir.Path() / "refs.qdt");
        EXPECT_EQ(formatter.output.alternateTexts.size(), on ? 1u : 0u); // nothing is read when off
        formatter.FormatRecord(record);
        formatter.EndOutput();
        EXPECT_EQ(out.Text(), on ? "Smyth\r" : "\xABSmith\xBB\r");
        EXPECT_TRUE(formatter.output.alternateTexts.empty());
    }
}

// Numbers begin at the formatter's first number, here 3, not at 1. RestartList(true) goes back to
// that number, while RestartList(false) starts a new list whose numbers run on, so the four
// records get 3, 4, 3, 4.
TEST_F(FormatterTest, RestartListStartsTheNumbersAgain)
{
    Define(kDefaultReferenceType, "{4}");
    auto formatter = MakeFormatter(3);
    formatter->run.entryNumbering.Set(true, EntryNumbering::kNone, CStyledString(""),
                                      CStyledString(" "));
    const TypedRecord record(1, {{4, "T"}});
    formatter->FormatRecord(record);
    formatter->FormatRecord(record);
    formatter->RestartList(true);
    formatter->FormatRecord(record);
    formatter->RestartList(false);
    formatter->FormatRecord(record);
    EXPECT_EQ(sink.Text(), "3 T\r4 T\r3 T\r4 T\r");
    EXPECT_EQ(formatter->entry.previousAuthors, nullptr);
}

TEST_F(FormatterTest, SubjectLayoutCarriesItsSettings)
{
    BibliographyFormatter formatter(&style);
    SubjectBibliographyLayout layout;
    layout.subject.termCounts = 1;
    layout.bibliography.fieldOptions.showKeywords = 1;
    ApplySubjectLayoutToFormatter(formatter, layout);
    EXPECT_EQ(formatter.run.layout.subject.termCounts, 1);
    // Field 45 is what showKeywords adds to the fields to print, which proves that the
    // bibliography part of the subject layout was applied and not only its subject part.
    EXPECT_TRUE(formatter.run.fieldsToPrint.Contains(45));
    // Read while the formatter is still in scope: applying the layout must leave exactly one
    // reference on the style.
    EXPECT_EQ(style.GetRefCount(), 1);
}

TEST_F(FormatterTest, CitationTemplatesFirstAndSubsequent)
{
    const auto store = [&](ReferenceType type, const char* first, const char* subsequent) {
        CitationFormat format;
        // A null pointer leaves the stored format of the type untouched, whereas an empty string
        // is stored as an empty template. The tests below depend on the difference.
        if (first) {
            format.templateText = CStyledString(test::StoredTemplate(first));
            style.StoreFirstCitationFormat(type, format);
        }
        if (subsequent) {
            format.templateText = CStyledString(test::StoredTemplate(subsequent));
            style.StoreSubsequentCitationFormat(type, format);
        }
    };
    store(kDefaultReferenceType, "({4})", "[{N}]");
    store(5, "<{4}>", ""); // an empty subsequent template: the first one serves both

    CitationTemplateCache cache;
    FormatterState state;
    state.output.sink = &sink;
    state.output.composer = std::make_unique<PunctuationComposer>(&sink);
    state.options.citationMode = true;
    const auto format = [&](uint16_t type, bool subsequent, bool hideAuthor,
                            const TypedRecord& record) {
        // The sink gathers the text of all calls, so the length before the call is kept and only
        // what this call added is returned.
        const size_t before = sink.Text().size();
        FormatEntry(state, *cache.GetTemplate(&style, record, type, subsequent, hideAuthor),
                    record);
        return sink.Text().substr(before);
    };
    // The record's own type is 5, but the cache goes by the type it is given. Passing 9 with the
    // same record therefore reaches the default templates.
    const TypedRecord record(5, {{1, "Lund"}, {4, "Ice"}});
    EXPECT_EQ(format(5, false, false, record), "<Ice>\r");
    EXPECT_EQ(format(5, true, false, record), "<Ice>\r");
    EXPECT_EQ(format(9, false, false, record), "(Ice)\r");
    // {N} prints the number held in the entry state, which nothing advances here, so it is set by
    // hand before the subsequent form is printed.
    state.entry.currentNumber = 12;
    EXPECT_EQ(format(9, true, false, record), "[12]\r");
    EXPECT_EQ(cache.LoadedTypeCount(), 2u);

    // The author-or-title role binds field 1 when the author is hidden, even without authors.
    store(kDefaultReferenceType, "{250}", nullptr);
    // The first cache has already loaded the default templates, so the definition stored just now
    // is read through a new one. Both calls below use the same type and record, and only the
    // hidden author changes the bound field.
    CitationTemplateCache fresh;
    const TypedRecord untitled(9, {{4, "Ice"}});
    EXPECT_EQ(fresh.GetTemplate(&style, untitled, 9, false, false)->Elements()[0]->GetBoundField(),
              4);
    EXPECT_EQ(fresh.GetTemplate(&style, untitled, 9, false, true)->Elements()[0]->GetBoundField(),
              1);
}

// Database records: roles resolve to the first non-empty field of the role, and the author
// role of a record without authors binds field 7 when its workform has no field 1.
TEST(DBRecordViewTest, RolesBindTheFieldsOfTheRecord)
{
    WorkformList workforms(1);
    WorkformLabels letter;
    // Labels are indexed from zero while fields count from one: index 6 names field 7 and index 8
    // names field 9. Letter thus has field 7 but no field 1, and the memo, with field 4 alone, has
    // neither.
    letter[6] = "Writer";
    letter[8] = "Subject";
    ASSERT_TRUE(workforms.Add(std::make_unique<WorkformDefinition>("Letter", 30, letter, "")));
    WorkformLabels memo;
    memo[3] = "Subject";
    ASSERT_TRUE(workforms.Add(std::make_unique<WorkformDefinition>("Memo", 31, memo, "")));

    struct Case {
        const char* name;
        int16_t workform;
        std::map<int, std::string> fields;
        const char* shorthand;
        int bound;
    };
    // Workform -1 stands for none of the two added above and does have a field 1. Where the fields
    // are left empty, the workform alone decides what is bound.
    const Case cases[] = {
        {"author from field 1", -1, {{1, "A"}, {7, "B"}}, "{A}", 1},
        {"author from field 7 when 1 is empty", -1, {{7, "B"}}, "{A}", 7},
        {"no authors: field 1 in a workform that has it", -1, {}, "{A}", 1},
        {"no authors: field 7 in a workform without field 1", 30, {}, "{A}", 7},
        {"no authors: field 1 when the workform has neither", 31, {}, "{A}", 1},
        {"title from the journal", -1, {{10, "J"}}, "{T}", 10},
        {"date from field 21", -1, {{21, "1999"}}, "{253}", 21},
        {"author or title", -1, {{9, "M"}}, "{250}", 9},
    };
    for (const Case& c : cases) {
        DBRecord record;
        record.SetWorkform(c.workform);
        for (const auto& [field, text] : c.fields)
            record.SetField(field, CStyledString(text));
        const DBRecordView view(record, workforms);
        const std::string stored = test::StoredTemplate(c.shorthand);
        TemplateTokenTable table;
        // The table must be built before the parser uses it. The parsed elements are then compiled
        // against the view, and this last step is where a role is turned into a field number.
        table.BuildStoredTable();
        TemplateElementList parsed;
        ParseTemplate(table, stored, parsed);
        const auto compiled =
            CompileTemplate(CStyledString(stored), parsed, ElementOptions(), view);
        // The next line reads element 0, so a wrong count has to end the test here instead of
        // reading past the list.
        ASSERT_EQ(compiled->Elements().size(), 1u) << c.name;
        EXPECT_EQ(compiled->Elements()[0]->GetBoundField(), c.bound) << c.name;
    }
}

TEST(DBRecordViewTest, FormatsADatabaseRecord)
{
    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    BibliographyEntryFormat format;
    // The author text ends in a period and the template adds another, but only one is printed:
    // "Lund, K." followed by ". " gives "Lund, K. Ice."
    format.templateText = CStyledString(test::StoredTemplate("{I}: {A}. {T}."));
    style.StoreEntryFormat(kDefaultReferenceType, format);
    DBRecord record;
    record.SetWorkform(2);
    record.SetRecordIdText("Q12");
    record.SetField(1, CStyledString("Lund, K."));
    record.SetField(4, CStyledString("Ice"));
    test::RecordingComposedSink sink;
    BibliographyFormatter formatter(&style);
    BibliographyLayout layout;
    layout.referenceList.numbered = 0;
    // Record IDs are hidden by default, so without this the {I} element would not print "Q12".
    layout.fieldOptions.showRecordIds = 1;
    ApplyLayoutToFormatter(formatter, layout);
    formatter.SetOutputSink(&sink);
    // The database record is handed over directly; no DBRecordView has to be made by the caller.
    formatter.FormatRecord(record);
    EXPECT_EQ(sink.Text(), "Q12: Lund, K. Ice.\r");
}

} // namespace
} // namespace qx
