// The global edit commands over a temporary database: the passes change and count only the
// marked records that need it, a failed save is counted apart, and the commands ask, run and
// report.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "database/fields/workform_list.h"
#include "database/global_edit/global_edit_commands.h"
#include "platform/docview/view.h"
#include "resources/strings_global_edit.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

using test::DocumentFixture;
using test::ScriptedProgressFactory;

// Refuses to hand over its data, which makes saving a record it is attached to fail.
struct RefusingView : CView {
    bool UpdateData(bool) override { return false; }
};

// Records each update hint in order, so a test can see which notices the document sent to its
// views.
struct HintView : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

constexpr int16_t kArticle = 30101;

// Prepares a document with a test workform and an attached view that logs hints. Tests add records
// through the database, run a pass or a command, and read the results back from the database.
struct GlobalEditTest : DocumentFixture {
    GlobalEditTest()
    {
        WorkformLabels labels;
        // Every label is marked unused first, which leaves fields 1 and 4 as the only ones this
        // workform names. Labels count from zero, so labels[3] belongs to field 4.
        labels.fill(std::string(kUnusedFieldLabel));
        labels[0] = "Author";
        labels[3] = "Title";
        TheWorkformList().Update(
            std::make_unique<WorkformDefinition>("Test Article", kArticle, labels, ""));
        doc->AddView(&view);
    }
    ~GlobalEditTest() override
    {
        // The view is a member and dies before the base fixture's document, so it must be detached
        // here. The check covers a document that is already gone.
        if (doc)
            doc->RemoveView(&view);
    }
    // Adds records with these authors (field 1) under workform kArticle; marks the ones flagged.
    std::vector<int32_t> AddAuthors(const std::vector<std::pair<std::string, bool>>& authors)
    {
        // Numbers are returned in input order, so n[i] is the record made from authors[i]. The
        // size is read before the push, which makes the record ids 1, 2, 3 and so on.
        std::vector<int32_t> numbers;
        for (const auto& [text, mark] : authors) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(numbers.size() + 1));
            record.SetWorkform(kArticle);
            record.SetField(1, CStyledString(text));
            const int32_t n = db().NextFreeRecordNumber();
            db().AddRecord(record, n);
            if (mark)
                db().MarkRecord(n);
            numbers.push_back(n);
        }
        db().FlushHeader();
        return numbers;
    }
    // Reads the record afresh on each call, so the checks see what was saved and not the state of
    // an open record object.
    std::string Field(int32_t number, int field)
    {
        DBRecord record;
        db().ReadRecord(record, number);
        return record.GetField(field).GetText();
    }
    int16_t Workform(int32_t number)
    {
        DBRecord record;
        db().ReadRecord(record, number);
        return record.GetWorkform();
    }
    ScriptedProgressFactory progress;
    HintView view;
};

TEST_F(GlobalEditTest, FindReplaceChangesAndCountsOnlyMarkedRecordsWithAMatch)
{
    const auto n = AddAuthors(
        {{"Smith//Jones", true}, {"Brown", true}, {"Jones", false}, {"Jones//Smith", true}});
    FindReplaceSettings settings;
    settings.fields.Set(1);
    settings.options = {"Jones", "", false, true};
    // The pass receives a pointer to this set, so the set must outlive it.
    const RecordSet marked(db().GetMarkedRecords());
    GlobalFindReplaceOperation pass(doc.get(), &marked, settings);
    EXPECT_TRUE(pass.Run(true, IDS_SCANNING_DATABASE));
    // Three records are marked, but "Brown" has no match and enters neither count. Taking out
    // "Jones" also takes the // beside it, whether the name came last or first.
    EXPECT_EQ(pass.GetChangedCount(), 2);
    EXPECT_EQ(pass.GetNotChangedCount(), 0);
    EXPECT_EQ(Field(n[0], 1), "Smith");
    EXPECT_EQ(Field(n[1], 1), "Brown");
    EXPECT_EQ(Field(n[2], 1), "Jones"); // not marked
    EXPECT_EQ(Field(n[3], 1), "Smith");
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(GlobalEditTest, AFailedSaveIsCountedApartAndStopsThePass)
{
    const auto n = AddAuthors({{"A", true}, {"B", true}, {"C", true}});
    // The middle record is held open with a view that refuses, so the pass saves A, fails on B and
    // never reaches C.
    DBRecord* held = doc->OpenRecord(n[1], false);
    ASSERT_NE(held, nullptr);
    held->AddRef();
    RefusingView refusing;
    held->AddView(&refusing);
    GlobalEditSettings settings;
    settings.fields.Set(4);
    settings.text = "New";
    settings.mode = GlobalEditMode::replaceField;
    const RecordSet marked(db().GetMarkedRecords());
    GlobalEditOperation pass(doc.get(), &marked, settings, TheWorkformList());
    EXPECT_FALSE(pass.Run(true, IDS_SCANNING_DATABASE));
    EXPECT_EQ(pass.GetChangedCount(), 1);
    EXPECT_EQ(pass.GetNotChangedCount(), 1);
    EXPECT_EQ(Field(n[0], 4), "New");
    EXPECT_EQ(Field(n[1], 4), "");
    EXPECT_EQ(Field(n[2], 4), ""); // the pass stopped
    // The view is a local object, so it is detached before it goes out of scope, and the reference
    // taken above is given back last.
    held->RemoveView(&refusing);
    held->Release();
}

TEST_F(GlobalEditTest, ChangeWorkformCountsEveryMarkedRecordAndLeavesFieldsAlone)
{
    const auto n = AddAuthors({{"A", true}, {"B", true}, {"C", false}});
    const RecordSet marked(db().GetMarkedRecords());
    // AddAuthors already gave the records this workform, yet both marked ones count as changed:
    // this pass counts records handled, not differences.
    GlobalChangeWorkformOperation pass(doc.get(), &marked, kArticle); // one has it already
    EXPECT_TRUE(pass.Run(true, IDS_SCANNING_DATABASE));
    EXPECT_EQ(pass.GetChangedCount(), 2);
    ASSERT_TRUE(TheWorkformList().Exists(kArticle));
    // Moving to workform 0 gives a visible result: the marked record changes, the unmarked one
    // keeps kArticle, and the author text stays as it was.
    GlobalChangeWorkformOperation toDefault(doc.get(), &marked, 0);
    toDefault.Run(false, 0);
    EXPECT_EQ(Workform(n[0]), 0);
    EXPECT_EQ(Workform(n[2]), kArticle);
    EXPECT_EQ(Field(n[0], 1), "A");
}

TEST_F(GlobalEditTest, MoveFieldSkipsEmptySourcesAndCountsTheRest)
{
    // The first record has nothing in field 1 to move, so only "Smith" is counted. The move
    // empties its source field.
    const auto n = AddAuthors({{"", true}, {"Smith", true}});
    MoveFieldSettings settings;
    settings.from = 1;
    settings.to = 4;
    settings.mode = MoveFieldMode::moveToEnd;
    const RecordSet marked(db().GetMarkedRecords());
    GlobalMoveFieldOperation pass(doc.get(), &marked, settings, TheWorkformList());
    pass.Run(true, IDS_SCANNING_DATABASE);
    EXPECT_EQ(pass.GetChangedCount(), 1);
    EXPECT_EQ(Field(n[1], 4), "Smith");
    EXPECT_EQ(Field(n[1], 1), "");
}

TEST_F(GlobalEditTest, CommandsAskRunAndReport)
{
    const auto n = AddAuthors({{"Smith", true}, {"Jones", true}});
    GlobalEditSettings edit;
    edit.fields.Set(1);
    // The tab shows how one text takes two forms: the question spells it ^t, while the field
    // stores the real character.
    edit.text = "Doe\t";
    edit.mode = GlobalEditMode::addToEnd;

    // A cancelled question gives no counts, shows no closing report and leaves the records
    // unchanged.
    prompt.Answer({IDCANCEL});
    EXPECT_FALSE(RunGlobalEdit(*doc, edit).has_value());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, "OK to add \"Doe^t\" to the end of each selected field in "
                                      "all marked records?");
    EXPECT_EQ(Field(n[0], 1), "Smith");

    prompt.Clear();
    const auto counts = RunGlobalEdit(*doc, edit);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->changed, 2);
    // The question comes first and the report second. The new text joins the existing author after
    // a // separator.
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[1].text, "2 records changed.");
    EXPECT_EQ(Field(n[1], 1), "Jones//Doe\t");
    EXPECT_NE(std::find(view.hints.begin(), view.hints.end(), kHintRecordsChanged),
              view.hints.end());

    // Settings that cannot run ask nothing.
    prompt.Clear();
    // In turn: a move from field 1 to itself, a negative workform number, and a search with
    // default options. Each returns no counts.
    EXPECT_FALSE(RunGlobalMoveField(*doc, {1, 1, MoveFieldMode::moveToEnd}).has_value());
    EXPECT_FALSE(RunGlobalChangeWorkform(*doc, {-1}).has_value());
    EXPECT_FALSE(RunGlobalFindReplace(*doc, FindReplaceSettings{edit.fields, {}}).has_value());
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(GlobalEditTest, ClosingMessageCountsFailuresApart)
{
    const auto n = AddAuthors({{"Smith", true}, {"Jones", true}});
    // Record n[1] disappears behind the pass's back: it cannot be opened.
    FindReplaceSettings settings;
    settings.fields.Set(1);
    settings.options = {"s", "z", false, false};
    // The mark is set after the deletion, so the marked set still names a record that can no
    // longer be read.
    db().DeleteRecord(n[1]);
    db().MarkRecord(n[1]);
    const auto counts = RunGlobalFindReplace(*doc, settings);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->changed, 1);
    EXPECT_EQ(counts->notChanged, 1);
    ASSERT_FALSE(prompt.Shown().empty());
    EXPECT_EQ(prompt.Shown().back().text, "1 changed, 1 could not be changed.");
    // The search for "s" also matched the capital S, so these options ignore case.
    EXPECT_EQ(Field(n[0], 1), "zmith");
}

} // namespace
} // namespace qx
