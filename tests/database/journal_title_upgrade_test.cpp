/*
 * Checks the move of journal titles from field 9 to field 10, in single records and in workform
 * definitions. Record tests pass a record, an optional map of chosen workforms and the fixture's
 * list, and look at the text and formatting left in each field. The choice tests follow the map as
 * it is collected, loaded from the profile, changed and saved. The last test rewrites definitions
 * through a substitute opener and the shared workform list, then reports the ones that failed.
 */
#include "database/database_services.h"
#include "database/fields/journal_title_upgrade.h"

#include <gtest/gtest.h>

#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// The whole text gets a single run, so a test can tell from the number of runs whether formats
// were kept or merged.
CStyledString Styled(const std::string& text, uint16_t style)
{
    CStyledString s;
    s.AppendRun(text.data(), static_cast<int>(text.size()),
                FormatRun(style, 12, "Times New Roman", 0));
    return s;
}

// A workform of the given id using the given fields; field n is labelled "Label n".
std::unique_ptr<WorkformDefinition> Form(int16_t id, std::initializer_list<int> fields,
                                         std::string path = "")
{
    FieldSet set;
    WorkformLabels labels;
    // Fields count from 1 and labels from 0, so field 9 has its label at index 8.
    for (int f : fields) {
        set.Set(f);
        labels[static_cast<size_t>(f - 1)] = "Label " + std::to_string(f);
    }
    return std::make_unique<WorkformDefinition>("Form " + std::to_string(id), id, set, labels,
                                                std::move(path));
}

// Each form stands for one case of the rules, told apart by its id and by which of fields 7, 9, 10
// and 11 it uses. Adding a field to one of them can move it to another case.
struct JournalTitleUpgradeTest : ::testing::Test {
    JournalTitleUpgradeTest()
    {
        list.Add(Form(100, {1, 4, 10}));    // journal in 10: field 9 always moves
        list.Add(Form(8, {1, 7, 10}));      // built-in 8 with 7 and not 11
        list.Add(Form(101, {1, 4, 9}));     // user-defined, field 9 without 10: offered
        list.Add(Form(102, {1, 4, 9, 10})); // both: offered only when remembered
        list.Add(Form(17762, {1, 9}));
        list.Add(Form(21426, {1, 9}));
        list.Add(Form(5, {1, 9})); // built-in id
    }
    test::ScopedConfigDir config;
    WorkformList list{7};
};

TEST_F(JournalTitleUpgradeTest, JournalTitleMovesWithItsFormat)
{
    DBRecord record;
    record.SetWorkform(100);
    record.SetField(9, Styled("Nature", FormatRun::kItalic));
    MoveJournalTitleFields(record, nullptr, list);
    EXPECT_TRUE(record.GetField(9).IsEmpty());
    // The formatting has to leave with the text; a run left behind would describe characters that
    // are gone.
    EXPECT_TRUE(record.GetField(9).GetRuns().IsEmpty());
    EXPECT_EQ(record.GetField(10).GetText(), "Nature");
    ASSERT_EQ(record.GetField(10).GetRuns().GetSize(), 1);
    EXPECT_EQ(record.GetField(10).GetRuns()[0].styleBits, FormatRun::kItalic);

    // A target that holds text keeps it in front, with no separator; equal formats merge.
    DBRecord both;
    both.SetWorkform(100);
    both.SetField(9, Styled("Nature", FormatRun::kItalic));
    both.SetField(10, Styled("J. Bio.", FormatRun::kItalic));
    MoveJournalTitleFields(both, nullptr, list);
    EXPECT_EQ(both.GetField(10).GetText(), "J. Bio.Nature");
    ASSERT_EQ(both.GetField(10).GetRuns().GetSize(), 1);
    // "J. Bio." has 7 characters and "Nature" 6, so the merged run covers 13.
    EXPECT_EQ(both.GetField(10).GetRuns()[0].length, 13);
}

TEST_F(JournalTitleUpgradeTest, WorkformEightMovesField10To7ThenField9To10)
{
    DBRecord record;
    record.SetWorkform(8);
    record.SetField(7, Styled("Editor, E.", 0));
    record.SetField(10, Styled("Series", 0));
    record.SetField(9, Styled("Journal", FormatRun::kBold));
    // The order of the two moves matters. If field 9 went first, field 10 would hold
    // "SeriesJournal", and all of that would then end up in field 7.
    MoveJournalTitleFields(record, nullptr, list);
    EXPECT_EQ(record.GetField(7).GetText(), "Editor, E.Series");
    EXPECT_EQ(record.GetField(10).GetText(), "Journal");
    EXPECT_TRUE(record.GetField(9).IsEmpty());
}

TEST_F(JournalTitleUpgradeTest, UserDefinedWorkformsMoveOnlyWhenChosen)
{
    // An absent entry and an entry of 0 both mean not chosen; only 1 moves the title.
    for (const auto& [map, moved] : std::vector<std::pair<WorkformRemapMap, bool>>{
             {{}, false}, {{{101, 0}}, false}, {{{101, 1}}, true}}) {
        DBRecord record;
        record.SetWorkform(101);
        record.SetField(9, Styled("Cell", 0));
        MoveJournalTitleFields(record, &map, list);
        EXPECT_EQ(record.GetField(10).GetText(), moved ? "Cell" : "");
        EXPECT_EQ(record.GetField(9).GetText(), moved ? "" : "Cell");
    }
    DBRecord imported;
    imported.SetWorkform(101); // import passes no map
    imported.SetField(9, Styled("Cell", 0));
    MoveJournalTitleFields(imported, nullptr, list);
    EXPECT_EQ(imported.GetField(9).GetText(), "Cell");
}

TEST_F(JournalTitleUpgradeTest, OffersUserWorkformsThatStillUseField9)
{
    // Both entries start at 1 so that the result tells a reset entry from one that was not
    // touched.
    WorkformRemapMap map{{101, 1}, {102, 1}};
    CollectWorkformRemap(map, list);
    // 101 is offered again, so its entry starts at 0; 102 uses 9 and 10 and is not offered.
    EXPECT_EQ(map, (WorkformRemapMap{{101, 0}, {102, 1}}));

    // A stored choice makes 102 eligible although it uses both fields. The same setting for 17762
    // must have no effect.
    WriteProfileInt(kWorkformRemapSection, "102", 1);
    WriteProfileInt(kWorkformRemapSection, "17762", 1);
    map.clear();
    CollectWorkformRemap(map, list);
    EXPECT_EQ(map, (WorkformRemapMap{{101, 0}, {102, 0}})); // never 17762, 21426 or built-ins
    // Collecting put 0 in both entries, and loading brings in the stored 1 of 102. Nothing is
    // stored for 101, so it keeps its 0.
    LoadWorkformRemapChoices(map);
    EXPECT_EQ(map, (WorkformRemapMap{{101, 0}, {102, 1}}));

    map[101] = 1;
    SaveWorkformRemapChoices(map);
    EXPECT_EQ(GetProfileInt(kWorkformRemapSection, "101", 0), 1);
    EXPECT_EQ(IsWorkformRemapChosen(101), 1);
    // No choice was stored for this id, which counts as not chosen.
    EXPECT_EQ(IsWorkformRemapChosen(30000), 0);
}

TEST_F(JournalTitleUpgradeTest, ChosenWorkformsAreRewrittenAndFailuresReported)
{
    test::TempDir dir;
    // The shared list is used instead of the fixture's because the opener below looks up its
    // definition there.
    WorkformList& workforms = TheWorkformList();
    workforms.Update(Form(201, {1, 4, 9}, dir.File("thesis.qwf").string()));
    workforms.Update(Form(202, {1, 9}, dir.File("missing.qwf").string()));
    workforms.Update(Form(203, {1, 9}, "")); // no file: skipped
    std::vector<std::filesystem::path> opened;
    WorkformOpenerSlot().Install([&](const std::filesystem::path& path) -> CWorkformDoc* {
        opened.push_back(path);
        // A null document is how the opener says that a workform could not be opened. Anything
        // else that reaches it is form 201, so the document can be filled from that definition.
        if (path.filename() == "missing.qwf")
            return nullptr;
        const WorkformDefinition* definition = TheWorkformList().FindById(201);
        auto* doc = new CWorkformDoc;
        doc->m_workformId = 201;
        doc->SetTitleString(definition->GetName());
        definition->GetFieldSet(doc->m_fieldSet);
        for (int n = 1; n <= kWorkformFieldCount; ++n)
            doc->m_labels[static_cast<size_t>(n - 1)] = definition->GetFieldLabel(n);
        doc->SetPathName(path, false);
        return doc;
    });
    // Four entries lead to two calls of the opener: 203 has no path, and 204 is not chosen, so its
    // absence from the list does not count as a failure.
    const std::vector<std::string> failed =
        RemapWorkformDefinitions({{201, 1}, {202, 1}, {203, 1}, {204, 0}}, workforms);
    // The installed lambda refers to the local vector of paths, so it must not stay in the slot
    // after this test returns.
    WorkformOpenerSlot().Install(DatabaseHeadlessServices().openWorkform);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(failed, std::vector<std::string>{"Form 202"});
    // The definition is looked up again after the rewrite, since the list may hold a new object
    // for the same id.
    const WorkformDefinition* rewritten = workforms.FindById(201);
    EXPECT_FALSE(rewritten->IsFieldUsed(9));
    EXPECT_TRUE(rewritten->IsFieldUsed(10));
    // The label moves with the field: field 10 now carries the text that belonged to field 9.
    EXPECT_STREQ(rewritten->GetFieldLabel(10), "Label 9");

    ScriptedPrompt prompt;
    ReportWorkformsNotUpdated(failed);
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("Form 202"), std::string::npos);
    // An empty list of failures must show nothing, so the count stays at 1.
    ReportWorkformsNotUpdated({});
    EXPECT_EQ(prompt.Shown().size(), 1u);
}

} // namespace
} // namespace qx
