/*
 * Checks how a database document offers and closes its open records, and when it prepares, touches
 * and drops sort indexes. The dropping rule is first tested alone as a plain function over flags
 * and times. The other tests use a real document on a scratch database, but put a stand-by lambda
 * in the sort index build slot that only logs its calls and answers as told. They therefore see
 * the bookkeeping around a build (flag, time, hints to views) and not sorted keys. Slots are
 * shared by the whole process, so the fixture must restore them.
 */
#include "database/database_services.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/document_sorts.h"

#include <gtest/gtest.h>

#include "database/key_file_rebuild.h"
#include "database/storage/btree_cursor.h"
#include "platform/docview/view.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

using test::DocumentFixture;

constexpr uint32_t kNow = 0x5F000000u; // the fixture's record clock
// In seconds, the unit of the record clock and of the sort times.
constexpr uint32_t kDay = 24 * 60 * 60;

// Rows give ages in days, and the expected lists are compared in order, so the oldest index must
// come first. In the last row ten indexes are maintained and none is over seven days old; the
// limit of eight still costs two, the ones aged 6 and 5 days.
TEST(SortIndexesToDropTest, KeepsFewMaintainedIndexes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, uint32_t>> maintained; // index, days old
        unsigned touched;
        std::vector<unsigned> dropped;
    };
    const Case cases[] = {
        {"three stale ones stay", {{1, 30}, {2, 20}, {3, 10}}, 4, {}},
        {"above three every stale one goes, oldest first",
         {{1, 9}, {2, 30}, {3, 1}, {4, 0}, {5, 8}},
         4,
         {2, 1, 5}},
        {"exactly seven days is not stale", {{1, 7}, {2, 7}, {3, 1}, {4, 0}}, 4, {}},
        {"index 0 neither counts nor goes", {{0, 99}, {1, 99}, {2, 1}, {3, 1}, {4, 0}}, 4, {1}},
        {"the touched index never goes", {{1, 99}, {2, 98}, {3, 97}, {4, 96}}, 1, {2, 3, 4}},
        {"above eight the least recently used go",
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 1}, {8, 0}, {9, 0}, {10, 2}},
         8,
         {6, 5}},
    };
    for (const Case& c : cases) {
        // One slot for each sort index, 0 to 53. Unmaintained slots keep the time kNow, so only
        // the flags tell them apart from an index used just now.
        std::vector<bool> maintained(54);
        std::vector<uint32_t> times(54, kNow);
        for (auto [index, days] : c.maintained) {
            maintained[index] = true;
            times[index] = kNow - days * kDay;
        }
        EXPECT_EQ(SortIndexesToDrop(maintained, times, c.touched, kNow), c.dropped) << c.name;
    }
    // Seven days and one second is stale.
    std::vector<bool> maintained(54);
    std::vector<uint32_t> times(54, kNow);
    for (unsigned i = 1; i <= 4; ++i)
        maintained[i] = true;
    times[1] = kNow - 7 * kDay - 1;
    EXPECT_EQ(SortIndexesToDrop(maintained, times, 4, kNow), std::vector<unsigned>{1});
    // Nine indexes all used just now: none is older, none goes.
    for (unsigned i = 1; i <= 9; ++i)
        maintained[i] = true;
    // Nine is over the limit of eight, but with equal times there is no least recently used index
    // to pick, so the limit gives way.
    times.assign(54, kNow);
    EXPECT_TRUE(SortIndexesToDrop(maintained, times, 4, kNow).empty());
}

// Logs the hint of each update it receives, so a test can tell which views were notified and with
// what.
struct HintView : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// The base fixture has already opened the document when this constructor runs, so the view can be
// added at once.
struct DBDocumentTest : DocumentFixture {
    DBDocumentTest()
    {
        SortIndexBuildSlot().Install(
            [this](DBDatabase& database, const RecordSet& records, unsigned captionId) {
                // Expectations in the lambda run only when a build is asked for; tests that expect
                // none check that `builds` is empty.
                EXPECT_EQ(&database, &db());
                builds.push_back({records.Count(), captionId});
                return buildSucceeds;
            });
        doc->AddView(&docView);
    }
    ~DBDocumentTest() override
    {
        // docView is a member of this struct and is destroyed before the base destructor closes
        // the document. Without this call the document would still list a dead view while closing.
        doc->RemoveView(&docView);
        // Back to the program's own build: later tests in this process sort with it.
        SortIndexBuildSlot().Install(RunSortIndexBuild);
        RecordWindowsSlot().Install(RecordWindowClasses{});
    }
    // `count` must not exceed the size of `numbers`; it is not checked here.
    RecordSet FirstOf(const std::vector<int32_t>& numbers, size_t count)
    {
        RecordSet set;
        for (size_t i = 0; i < count; ++i)
            set.Add(numbers[i]);
        return set;
    }

    struct Build {
        int32_t count;
        unsigned captionId;
    };
    std::vector<Build> builds;
    bool buildSucceeds = true;
    HintView docView;
};

TEST_F(DBDocumentTest, IdentityAndRecords)
{
    EXPECT_EQ(doc->GetFileKind(), 0x8002);
    EXPECT_EQ(doc->GetFileVersion(), 1030);
    EXPECT_EQ(&doc->GetStorageFile(), &db().GetStorageFile());
    EXPECT_EQ(doc->GetDocumentTitle(), "refs");
    const auto n = AddRecords(2);
    DBRecord* record = doc->OpenRecord(n[1], false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(doc->GetOpenRecords(), std::vector<DBRecord*>{record});
}

// Only the first record is modified, so each SaveModified asks once and two answers suffice.
// Cancel stops the closing, while No gives up the changes and lets it go on, hence false and then
// true.
TEST_F(DBDocumentTest, ClosingOffersModifiedRecordsAndClosesThem)
{
    const auto n = AddRecords(2);
    DBRecord* edited = doc->OpenRecord(n[0], true);
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(doc->OpenRecord(n[1], false), nullptr);
    edited->SetField(4, CStyledString("Changed"));
    prompt.Answer({IDCANCEL, IDNO});
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(doc->SaveModified());
    ASSERT_EQ(prompt.Shown().size(), 2u);
    EXPECT_EQ(prompt.Shown()[0].text, "Save changes to database record?");

    doc->OnCloseDocument();
    EXPECT_TRUE(records().GetDocuments().empty());
    EXPECT_FALSE(db().IsOpen());
}

TEST_F(DBDocumentTest, SmallSetsNeedNoSortIndex)
{
    const auto n = AddRecords(5);
    // The time 1 is a marker: if it is still there afterwards, the index was not even touched.
    DBDatabaseTestAccess::Indexes(db()).SetSortTime(5, 1);
    EXPECT_TRUE(doc->Sorts().PrepareSortIndex(5, FirstOf(n, 3)));
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(db().GetIndexes().GetSortTime(5), 1u);
    EXPECT_EQ(db().GetIndexes().GetSortSpec(5).maintained, 0);

    // 250 members or more: small only under a tenth of the database, in whole tenths.
    RecordSet& all = DBDatabaseTestAccess::AllRecords(db()); // a set larger than the records
    RecordSet quarterThousand;
    for (int32_t i = 0; i < 250; ++i)
        quarterThousand.Add(i);
    for (int32_t i = 0; i < 2750; ++i)
        all.Add(i);
    EXPECT_TRUE(doc->Sorts().PrepareSortIndex(5, quarterThousand)); // 2750 / 250 = 11
    EXPECT_TRUE(builds.empty());
    // One member less brings the whole-number quotient from 11 down to 10, which is no longer
    // small. The set itself stays at 250 members throughout.
    all.Remove(2749);
    EXPECT_TRUE(doc->Sorts().PrepareSortIndex(5, quarterThousand)); // 2749 / 250 = 10: built
    EXPECT_EQ(builds.size(), 1u);
    // Puts the true record numbers back, so the set matches the stored records again before the
    // fixture closes the database.
    all.Clear();
    for (int32_t number : n)
        all.Add(number);
}

// Five records are far below 250, yet asking for the whole database does build the index, unlike
// the three of five in the test above.
TEST_F(DBDocumentTest, WholeDatabaseBuildsTheIndexOnce)
{
    const auto n = AddRecords(5);
    RecordWindowsSlot().Install({[](CFrame&, CDocument&) -> CView* { return new HintView; }, {}});
    DBRecord* shown = doc->OpenRecord(n[0], true);
    ASSERT_NE(shown, nullptr);

    ASSERT_TRUE(doc->Sorts().PrepareSortIndex(5, db().GetAllRecords()));
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].count, 5);
    EXPECT_EQ(builds[0].captionId, 5264u);
    EXPECT_EQ(db().GetIndexes().GetSortSpec(5).maintained, 1);
    EXPECT_EQ(db().GetIndexes().GetSortTime(5), kNow);
    EXPECT_EQ(docView.hints, std::vector<uint32_t>{0x8007});
    // Only the last hint is compared, so updates the view received while its window was opening do
    // not matter.
    EXPECT_EQ(static_cast<HintView*>(shown->GetViews().front())->hints.back(), 0x8007u);

    // Maintained now: touched only.
    DBDatabaseTestAccess::Indexes(db()).SetSortTime(5, 1);
    // The empty set shows that a maintained index is brought up to date in its time whatever set
    // is asked for.
    EXPECT_TRUE(doc->Sorts().PrepareSortIndex(5, RecordSet()));
    EXPECT_EQ(builds.size(), 1u);
    EXPECT_EQ(db().GetIndexes().GetSortTime(5), kNow);
}

TEST_F(DBDocumentTest, FailedBuildLeavesTheIndexUnmaintained)
{
    AddRecords(3);
    buildSucceeds = false;
    EXPECT_FALSE(doc->Sorts().PrepareSortIndex(6, db().GetAllRecords()));
    EXPECT_EQ(db().GetIndexes().GetSortSpec(6).maintained, 0);
    // Views are told only after a build that succeeded.
    EXPECT_TRUE(docView.hints.empty());
    // With no build installed the index cannot be prepared, and says why.
    SortIndexBuildSlot().Remove();
    EXPECT_THROW(doc->Sorts().PrepareSortIndex(6, db().GetAllRecords()), std::logic_error);
}

TEST_F(DBDocumentTest, TouchingDropsStaleIndexes)
{
    // The flags are set before the records are added so that the adding fills these indexes; the
    // cursor below relies on index 2 having items.
    for (unsigned i : {2u, 3u, 4u, 5u})
        DBDatabaseTestAccess::Indexes(db()).GetSortSpec(i).maintained = 1;
    AddRecords(4);
    for (unsigned i : {2u, 3u, 4u, 5u})
        DBDatabaseTestAccess::Indexes(db()).SetSortTime(i, kNow - 30 * kDay);
    BTreeCursor items(&DBDatabaseTestAccess::Indexes(db()).GetSortIndex(2));
    ASSERT_TRUE(items.MoveFirst());

    // Index 1 is maintained in a new database; with 2-5 and the touched 1 that is five, and
    // every one of the four stale ones goes, not only enough to leave three.
    doc->Sorts().TouchSortIndex(1);
    EXPECT_EQ(db().GetIndexes().GetSortTime(1), kNow);
    EXPECT_EQ(db().GetIndexes().GetSortSpec(1).maintained, 1);
    for (unsigned i = 2; i < 54; ++i)
        EXPECT_EQ(db().GetIndexes().GetSortSpec(i).maintained, 0) << i;
    // A dropped index loses its keys as well as its flag. A new cursor is used because the tree
    // has changed under the first one.
    BTreeCursor emptied(&DBDatabaseTestAccess::Indexes(db()).GetSortIndex(2));
    EXPECT_FALSE(emptied.MoveFirst());
}

} // namespace
} // namespace qx
