/*
 * Tests a cursor that walks a sorted record list while counting just the records of a given set.
 * The fixture ties a fake database to a list sorted by record ID, and the tests fill both
 * together. Moves answer a record number, or -1 when there is none, while the row searches answer
 * a position within the set. Rows can count from either end, depending on the ascending flag.
 */
#include "database/index/sorted_record_cursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/record.h"
#include "database/record_set.h"
#include "tests/database/fake_sorted_list_database.h"
#include "tests/database/record_set_helpers.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Members;
using test::SetOf;

// The list uses the key file and records of db, so the destructor detaches it while both still
// exist.
class SortedRecordCursorTest : public ::testing::Test {
protected:
    SortedRecordCursorTest() : db(dir.File("cursor.qdx"))
    {
        list.Attach(&db.GetKeyFile(), &db);
        list.Spec().AddKey({kSortKeyRecordId, 1});
    }
    ~SortedRecordCursorTest() override { list.Attach(nullptr, nullptr); }

    // Record n with the ID text `id` (its number when empty).
    void Add(int32_t n, const std::string& id = {})
    {
        // AddRecord learns the number from the record alone, so Put, which is given n, has to come
        // first.
        DBRecord record;
        record.SetRecordIdText(id.empty() ? std::to_string(n) : id);
        db.Put(record, n);
        list.AddRecord(record);
    }
    void AddOneToTen()
    {
        for (int32_t n = 1; n <= 10; ++n)
            Add(n);
    }

    // Members are destroyed in reverse, so the directory outlasts the database whose file lies in
    // it.
    test::TempDir dir;
    test::FakeSortedListDatabase db;
    SortedRecordList list;
};

TEST_F(SortedRecordCursorTest, MovesCountOnlyMembers)
{
    AddOneToTen();
    const RecordSet set = SetOf({3, 7});
    SortedRecordCursor cursor(&list);
    EXPECT_EQ(list.RefCount(), 1);
    EXPECT_EQ(cursor.MoveToNth(0, set, true), 3);
    EXPECT_EQ(cursor.MoveToNth(1, set, true), 7);
    // The set has two members, so position 2 does not exist; the failed move still leaves the
    // cursor on the last member it met.
    EXPECT_EQ(cursor.MoveToNth(2, set, true), -1);
    EXPECT_EQ(cursor.CurrentRecord(), 7); // kept
    EXPECT_EQ(cursor.MoveToNth(0, set, false), 7);

    ASSERT_EQ(cursor.MoveToNth(0, set, true), 3);
    EXPECT_EQ(cursor.Step(set, true), 7);
    EXPECT_EQ(cursor.Step(set, true), -1);
    EXPECT_EQ(cursor.CurrentRecord(), 7);
    EXPECT_EQ(cursor.Step(set, false), 3);
    EXPECT_EQ(cursor.Step(set, false), -1);

    ASSERT_EQ(cursor.MoveToNth(0, set, true), 3);
    // The first set says which records count as steps, the second where to stop. From 3 the steps
    // are 5, 7 and 9, so the answer is 3.
    EXPECT_EQ(cursor.StepToMember(SetOf({3, 5, 7, 9}), SetOf({9}), true), 3);
    EXPECT_EQ(cursor.CurrentRecord(), 9);
    // No record 1 lies ahead, so the answer is 0 and the cursor stays on 9. The next call then
    // counts 7, 5 and 3 going back.
    EXPECT_EQ(cursor.StepToMember(SetOf({3, 5, 7, 9}), SetOf({1}), true), 0);
    EXPECT_EQ(cursor.StepToMember(SetOf({3, 5, 7, 9}), SetOf({3}), false), 3);
}

// Items and rows found through the list's leaf counts agree with a walk, from either end.
TEST_F(SortedRecordCursorTest, ItemsByLeafCountsAgreeWithTheWalk)
{
    constexpr int32_t kCount = 3000;
    RecordSet all;
    for (int32_t n = 1; n <= kCount; ++n) {
        // IDs in another order than the numbers, so rows and numbers differ.
        Add(n, std::to_string((n * 7919) % 100000));
        all.Add(n);
    }
    std::vector<int32_t> order;
    // Steps one item at a time to get the reference order for the direct jumps below.
    SortedRecordCursor walk(&list);
    for (int32_t n = walk.MoveToNth(0, all, true); n >= 0; n = walk.Step(all, true))
        order.push_back(n);
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount));

    SortedRecordCursor cursor(&list);
    // The rows jump back and forth, so a result cannot come from merely stepping on from the
    // previous one.
    for (const int32_t row : {kCount - 1, 0, 1, 1500, 2999, 700}) {
        SCOPED_TRACE(row);
        const int32_t number = order[static_cast<size_t>(row)];
        const auto n = static_cast<uint32_t>(row);
        EXPECT_EQ(cursor.MoveToItem(n, true), number);
        EXPECT_EQ(cursor.CurrentRecord(), number);
        // The same item counted from the other end: row 700 is item 2299 in descending order.
        EXPECT_EQ(cursor.MoveToItem(kCount - 1 - n, false), number);
        DBRecord record;
        ASSERT_TRUE(db.ReadRecord(record, number));
        EXPECT_EQ(cursor.ItemRowOf(record, true), row);
        EXPECT_EQ(cursor.CurrentRecord(), number);
        EXPECT_EQ(cursor.ItemRowOf(record, false), kCount - 1 - row);
    }
    // Items count from 0, so kCount is one past the last.
    EXPECT_EQ(cursor.MoveToItem(kCount, true), -1);
    // This record is in the database but was not added to the list, so it has no row.
    DBRecord stranger;
    stranger.SetRecordIdText("stranger");
    db.Put(stranger, kCount + 1);
    EXPECT_EQ(cursor.ItemRowOf(stranger, true), -1);
}

TEST_F(SortedRecordCursorTest, GoToRecordRows)
{
    AddOneToTen();
    const RecordSet set = SetOf({3, 7});
    SortedRecordCursor cursor(&list);
    struct Case {
        const char* text;
        bool ascending;
        int32_t row;
        int32_t record; // where the cursor rests, -1 not checked
    };
    // Ascending, "4" leads to record 7 in row 1. Descending, the rows are 7 then 3, so "5" leads
    // to record 3, also in row 1. When no member qualifies the row is 2, the size of the set, and
    // the resting place is left unchecked.
    for (const Case& c : {Case{"1", true, 0, 3}, Case{"3", true, 0, 3}, Case{"4", true, 1, 7},
                          Case{"7", true, 1, 7}, Case{"99", true, 2, -1}, Case{"99", false, 0, 7},
                          Case{"5", false, 1, 3}, Case{"1", false, 2, -1}}) {
        EXPECT_EQ(cursor.SeekTextRow(c.text, set, c.ascending), c.row) << c.text << c.ascending;
        if (c.record >= 0) {
            EXPECT_EQ(cursor.CurrentRecord(), c.record) << c.text << c.ascending;
        }
    }
}

TEST_F(SortedRecordCursorTest, FindsTheNearestMemberOfAText)
{
    AddOneToTen();
    const RecordSet set = SetOf({3, 7});
    SortedRecordCursor cursor(&list);
    EXPECT_EQ(cursor.FindFromText("4", set), 7);
    EXPECT_EQ(cursor.FindFromText("8", set), -1);
    EXPECT_EQ(cursor.FindBeforeText("6", set), 3);
    EXPECT_EQ(cursor.FindBeforeText("2", set), -1);
    EXPECT_EQ(cursor.FindBeforeText("99", set), 7);
    EXPECT_EQ(cursor.FindNearest("8", set, true), 7); // none follows: the one before
    // No member comes before 2, so the search falls back to the one after it.
    EXPECT_EQ(cursor.FindNearest("2", set, false), 3);
    EXPECT_EQ(cursor.FindNearest("5", set, false), 3);

    // The search item carries record number 0, so only a record 0 would be equal.
    EXPECT_FALSE(cursor.SeekText("5"));
    EXPECT_EQ(cursor.CurrentRecord(), 5);
    DBRecord record;
    ASSERT_TRUE(db.ReadRecord(record, 9));
    EXPECT_TRUE(cursor.SeekRecord(record));
    EXPECT_EQ(cursor.CurrentRecord(), 9);
    // One length byte, twenty digits, a zero byte and four bytes of record number.
    EXPECT_EQ(cursor.GetCurrentKey().size(), 26u);
}

// The IDs compare as numbers here; as plain text "10" and "11" would come before "2".
TEST_F(SortedRecordCursorTest, CollectsRecordIdComparisons)
{
    Add(1, "2");
    Add(2, "9");
    Add(3, "10");
    Add(4, "11");
    SortedRecordCursor cursor(&list);
    // Holds the collecting method as a member pointer, so that one loop covers the five
    // comparisons.
    struct Case {
        void (SortedRecordCursor::*collect)(std::string_view, RecordSet&);
        std::vector<int32_t> records;
    };
    for (const Case& c : {Case{&SortedRecordCursor::CollectLess, {1, 2}},
                          Case{&SortedRecordCursor::CollectLessOrEqual, {1, 2, 3}},
                          Case{&SortedRecordCursor::CollectEqual, {3}},
                          Case{&SortedRecordCursor::CollectGreater, {4}},
                          Case{&SortedRecordCursor::CollectGreaterOrEqual, {3, 4}}}) {
        RecordSet output;
        (cursor.*c.collect)("10", output);
        EXPECT_EQ(Members(output), c.records);
    }
}

// A cursor without a list and one on an empty list answer alike: -1 for a record, and row 0 for a
// text even though no such row exists.
TEST_F(SortedRecordCursorTest, EmptyListsAndNoListFindNothing)
{
    const RecordSet set = SetOf({1});
    SortedRecordCursor none;
    EXPECT_EQ(none.MoveToNth(0, set, true), -1);
    EXPECT_EQ(none.FindNearest("1", set, true), -1);
    EXPECT_EQ(none.SeekTextRow("1", set, true), 0);
    SortedRecordCursor cursor(&list);
    EXPECT_EQ(cursor.MoveToNth(0, set, true), -1);
    EXPECT_EQ(cursor.Step(set, true), -1);
    EXPECT_EQ(cursor.FindNearest("1", set, true), -1);
    EXPECT_EQ(cursor.SeekTextRow("1", set, true), 0);
    RecordSet output;
    cursor.CollectGreater("1", output);
    EXPECT_EQ(output.Count(), 0);
}

} // namespace
} // namespace qx
