/*
 * Tests the rules behind a record's field rows: which rows appear, how they are labelled, how long
 * a field may grow, how a reprint status is split and joined, and how fields are appended from a
 * previous record. The tests build their records and workforms in memory, without a document.
 * Fields are numbered from 1 while workform labels are indexed from 0, so field n has its label at
 * n - 1.
 */
#include "editing/record_rows.h"

#include <gtest/gtest.h>

#include "database/fields/workform_definition.h"
#include "database/record.h"
#include "editing/reprint_status.h"

namespace qx {
namespace {

WorkformDefinition TwentyFieldWorkform()
{
    WorkformLabels labels;
    // Fields above 20 get no label, which puts field 42, used further down, outside this workform.
    for (int n = 1; n <= 20; ++n)
        labels[n - 1] = BuiltInFieldNames[n - 1];
    return WorkformDefinition("Twenty", 300, labels, "");
}

TEST(RecordRowsTest, RowsFollowTextWorkformAndSettings)
{
    const WorkformDefinition workform = TwentyFieldWorkform();
    DBRecord fresh; // number -1: a new record
    // A new record gets a row for each workform field even though all of them are empty and the
    // flag is off.
    EXPECT_EQ(WantedFieldRows(fresh, workform, false).size(), 20u);

    DBRecord stored;
    stored.SetRecordNumber(7);
    stored.SetField(1, CStyledString("Smith, J."));
    stored.SetField(4, CStyledString("A title"));
    stored.SetField(20, CStyledString("1999"));
    // With the flag off a stored record shows just the fields that hold text; with it on, the
    // workform's empty fields come back too.
    EXPECT_EQ(WantedFieldRows(stored, workform, false), (std::vector<int>{1, 4, 20}));
    EXPECT_EQ(WantedFieldRows(stored, workform, true).size(), 20u);

    // Text in a field the workform does not use still gets its row.
    stored.SetField(42, CStyledString("a note"));
    const auto rows = WantedFieldRows(stored, workform, true);
    EXPECT_EQ(rows.back(), 42);
    EXPECT_STREQ(workform.GetFieldLabel(42), "---");
}

TEST(RecordRowsTest, LabelsAndFieldKinds)
{
    // The number is padded to two digits, so 4 becomes 04 while 45 stays as it is.
    EXPECT_EQ(FieldRowLabel("Title, Analytic", 4, true), "Title, Analytic (04):");
    EXPECT_EQ(FieldRowLabel("Title, Analytic", 4, false), "Title, Analytic:");
    EXPECT_EQ(FieldRowLabel("Keywords", 45, true), "Keywords (45):");
    const std::pair<int, FieldKind> kinds[] = {{1, FieldKind::Author},   {7, FieldKind::Author},
                                               {16, FieldKind::Author},  {30, FieldKind::Author},
                                               {4, FieldKind::Title},    {32, FieldKind::Title},
                                               {10, FieldKind::Journal}, {45, FieldKind::Keywords},
                                               {12, FieldKind::Other},   {38, FieldKind::Other}};
    for (auto [field, kind] : kinds) {
        EXPECT_EQ(GetFieldKind(field), kind) << field;
        EXPECT_EQ(HasListButton(field), kind != FieldKind::Other) << field;
    }
}

TEST(RecordRowsTest, ReprintModeNeedsTheBuiltInLabel)
{
    EXPECT_TRUE(IsReprintMode(DefaultWorkformDefinition()));
    WorkformLabels labels;
    // Index 11 is the label of field 12. Having some label there is not enough for reprint mode.
    labels[11] = "Reprint";
    EXPECT_FALSE(IsReprintMode(WorkformDefinition("Other", 301, labels, "")));
}

TEST(RecordRowsTest, FieldLimitCountsTheReplacedSelection)
{
    // The arguments are the present length, the selected length that will be replaced, and the
    // inserted length. The limit of 32000 is inclusive: 31999 - 0 + 1 fits, and so does 32000 - 10
    // + 10.
    EXPECT_TRUE(FitsFieldLimit(31999, 0, 1));
    EXPECT_FALSE(FitsFieldLimit(32000, 0, 1));
    EXPECT_TRUE(FitsFieldLimit(32000, 10, 10));
    EXPECT_FALSE(FitsFieldLimit(0, 0, 32001));
    EXPECT_TRUE(FitsFieldLimit(0, 0, 32000));
}

TEST(ReprintStatusTest, SplitsBothStoredFormsAndJoinsOne)
{
    struct Case {
        const char* field;
        const char* status;
        const char* date;
    };
    // The comma form wins over the bracket form, so "A, B (C)" splits at the comma and keeps its
    // brackets in the date. A bracket that is never closed stays part of the status.
    const Case cases[] = {
        {"On Request, 10/01/1999", "On Request", "10/01/1999"},
        {"In File (03/04/2001)", "In File", "03/04/2001"},
        {"In File (no end", "In File (no end", ""},
        {"Not in File", "Not in File", ""},
        {"", "", ""},
        {"A, B (C)", "A", "B (C)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const ReprintStatus parts = SplitReprintStatus(CStyledString(c.field));
        EXPECT_EQ(parts.status.GetText(), c.status);
        EXPECT_EQ(parts.date.GetText(), c.date);
    }
    // Joining writes the bracket form only, so a status stored with a comma changes form once it
    // is split and joined again.
    EXPECT_EQ(JoinReprintStatus("On Request", CStyledString("10/01/1999")).GetText(),
              "On Request (10/01/1999)");
    EXPECT_EQ(JoinReprintStatus("In File", CStyledString()).GetText(), "In File");
    // With both parts empty the result has no runs at all, not one run of length zero.
    EXPECT_TRUE(JoinReprintStatus("", CStyledString()).GetRuns().IsEmpty());

    // The date keeps its runs: an italic date stays italic between the plain brackets.
    CStyledString italic;
    italic.AppendRun("1999", 4, FormatRun(FormatRun::kItalic, 0, "", 4));
    const CStyledString joined = JoinReprintStatus("In File", italic);
    ASSERT_EQ(joined.GetRuns().GetSize(), 2);
    // Seven characters of status plus the space and the opening bracket make 9.
    EXPECT_EQ(joined.GetRuns()[0].length, 9); // "In File ("
    EXPECT_EQ(joined.GetRuns()[1].styleBits, FormatRun::kItalic);
}

TEST(ReprintStatusTest, DateHasFourDigitYear)
{
    std::tm date{};
    // tm_year counts from 1900 and tm_mon from 0, so these values mean January 5, 2026, written
    // month first.
    date.tm_year = 2026 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 5;
    EXPECT_EQ(FormatReprintDate(date), "01/05/2026");
}

} // namespace
} // namespace qx

#include "editing/previous_record.h"

namespace qx {
namespace {

TEST(PreviousRecordTest, AppendsWithTheFieldsSeparator)
{
    DBRecord previous;
    previous.SetWorkform(6);
    previous.SetField(1, CStyledString("Jones, K."));
    previous.SetField(4, CStyledString("Second"));
    previous.SetField(45, CStyledString("beta"));
    previous.SetField(20, CStyledString("2001"));
    DBRecord record;
    record.SetWorkform(0);
    record.SetField(1, CStyledString("Smith, J."));
    record.SetField(4, CStyledString("First"));
    record.SetField(45, CStyledString("alpha"));

    // With the flag false only the given field is appended, here field 4. Titles are joined with
    // no separator.
    ASSERT_TRUE(AppendFromPreviousRecord(record, previous, false, 4));
    EXPECT_EQ(record.GetField(4).GetText(), "FirstSecond");
    EXPECT_EQ(record.GetWorkform(), 0); // one field leaves the workform alone
    EXPECT_EQ(record.GetField(1).GetText(), "Smith, J.");

    // With the flag true all fields are appended and the workform is taken over. Authors are
    // joined with "//" and keywords with "/ ".
    ASSERT_TRUE(AppendFromPreviousRecord(record, previous, true, 0));
    EXPECT_EQ(record.GetWorkform(), 6);
    EXPECT_EQ(record.GetField(1).GetText(), "Smith, J.//Jones, K.");
    EXPECT_EQ(record.GetField(45).GetText(), "alpha/ beta");
    EXPECT_EQ(record.GetField(20).GetText(), "2001"); // empty before: no separator
    // Field 4 already took "Second" from the single-field call, so the second call adds it once
    // more; nothing filters out repeats.
    EXPECT_EQ(record.GetField(4).GetText(), "FirstSecondSecond");
}

TEST(PreviousRecordTest, RefusesWholeWhenAFieldWouldPassTheLimit)
{
    DBRecord previous;
    previous.SetWorkform(6);
    previous.SetField(4, CStyledString("Title"));
    previous.SetField(43, CStyledString(std::string(20000, 'p')));
    DBRecord record;
    record.SetWorkform(0);
    // 12001 + 20000 is 32001, one past the limit even before a separator is counted.
    record.SetField(43, CStyledString(std::string(12001, 'r')));
    EXPECT_FALSE(AppendFromPreviousRecord(record, previous, true, 0));
    EXPECT_EQ(record.GetWorkform(), 0);
    // The title would have fitted by itself. That it is still empty shows that a refusal leaves no
    // fields half copied, whichever one is too long.
    EXPECT_TRUE(record.GetField(4).IsEmpty());
    EXPECT_EQ(record.GetField(43).GetLength(), 12001);
    // The same pair succeeds for field 4 alone, because the long field 43 is not part of that
    // request.
    EXPECT_TRUE(AppendFromPreviousRecord(record, previous, false, 4));
}

} // namespace
} // namespace qx
