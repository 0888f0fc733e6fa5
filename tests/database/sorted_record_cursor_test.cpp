#include "database/index/sorted_record_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "database/index/sorted_record_batch_operation.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

using test::DocumentFixture;
using test::ScriptedProgressFactory;

// Cursors over the database's record-ID index (sort index 0, maintained in a new database).
struct SortedCursorTest : DocumentFixture {
    // Records with the IDs, in that order; answers their numbers.
    std::vector<int32_t> AddIds(std::initializer_list<const char*> ids)
    {
        std::vector<int32_t> numbers;
        for (const char* id : ids)
            numbers.push_back(AddRecord(db(), id));
        return numbers;
    }
    static RecordSet SetOf(std::initializer_list<int32_t> numbers)
    {
        RecordSet set;
        for (int32_t n : numbers)
            set.Add(n);
        return set;
    }
    SortedRecordList& ids() { return db().GetSortIndex(0); }
};

// IDs 1-10 as records 0-9: the list is in record-number order.
struct TenRecordsTest : SortedCursorTest {
    TenRecordsTest() : n(AddRecords(10)), set(SetOf({n[2], n[6]})) {}
    std::vector<int32_t> n;
    RecordSet set;  // the records with IDs 3 and 7
};

TEST_F(TenRecordsTest, MovesToTheNthMemberFromEitherEnd)
{
    SortedRecordCursor cursor(&ids());
    const struct {
        int32_t nth;
        bool forward;
        int32_t expected;
    } cases[] = {{0, true, n[2]}, {1, true, n[6]}, {2, true, -1}, {0, false, n[6]}, {1, false, n[2]}, {5, false, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(cursor.MoveToNth(c.nth, set, c.forward), c.expected) << c.nth << c.forward;
        if (c.expected != -1)
            EXPECT_EQ(cursor.GetRecordNumber(), c.expected);
    }
    // Not found: the cursor stays.
    EXPECT_EQ(cursor.GetRecordNumber(), n[2]);
}

TEST_F(TenRecordsTest, StepsThroughMembersInBothDirections)
{
    SortedRecordCursor cursor(&ids());
    ASSERT_EQ(cursor.MoveToNth(0, set, true), n[2]);
    EXPECT_EQ(cursor.Step(set, true), n[6]);
    EXPECT_EQ(cursor.Step(set, true), -1);
    EXPECT_EQ(cursor.GetRecordNumber(), n[6]);
    EXPECT_EQ(cursor.Step(set, false), n[2]);
    EXPECT_EQ(cursor.Step(set, false), -1);
    EXPECT_EQ(cursor.GetRecordNumber(), n[2]);

    // Next marked record: members of the list set passed, up to the target.
    const RecordSet odd = SetOf({n[2], n[4], n[6], n[8]});
    EXPECT_EQ(cursor.StepToMember(odd, SetOf({n[8]}), true), 3);
    EXPECT_EQ(cursor.GetRecordNumber(), n[8]);
    EXPECT_EQ(cursor.StepToMember(odd, SetOf({n[2]}), false), 3);
    EXPECT_EQ(cursor.StepToMember(odd, SetOf({n[9]}), true), 0);
    EXPECT_EQ(cursor.GetRecordNumber(), n[2]);
}

TEST_F(TenRecordsTest, GoToRecordRows)
{
    SortedRecordCursor cursor(&ids());
    const struct {
        const char* text;
        bool ascending;
        int32_t row;
        int32_t on;  // the record the cursor rests on, -1: not checked
    } cases[] = {
        {"99", true, 2, -1},  // beyond every key: the member count
        {"0", true, 0, 3},    // before every key: the first member
        {"3", true, 0, 3},
        {"5", true, 1, 7},
        {"5", false, 1, 3},  // shown descending: 7 is row 0, 3 row 1
        {"8", false, 0, 7},
        {"1", false, 2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursor.SeekTextRow(c.text, set, c.ascending), c.row) << c.text << c.ascending;
        if (c.on != -1)
            EXPECT_EQ(cursor.GetRecordNumber(), n[c.on - 1]) << c.text;
    }
}

TEST_F(TenRecordsTest, FindsTheMemberNearestAText)
{
    SortedRecordCursor cursor(&ids());
    EXPECT_EQ(cursor.FindFromText("5", set), n[6]);
    EXPECT_EQ(cursor.FindFromText("8", set), -1);
    EXPECT_EQ(cursor.GetRecordNumber(), n[6]);
    EXPECT_EQ(cursor.FindBeforeText("5", set), n[2]);
    EXPECT_EQ(cursor.FindBeforeText("2", set), -1);
    EXPECT_EQ(cursor.FindNearest("8", set, true), n[6]);   // nothing follows: the one before
    EXPECT_EQ(cursor.FindNearest("2", set, false), n[2]);  // nothing before: the one after
    EXPECT_EQ(cursor.FindNearest("5", set, false), n[2]);
    // An equal item is one of record number 0 (the search item's).
    EXPECT_FALSE(cursor.SeekText("4"));
    EXPECT_EQ(cursor.GetRecordNumber(), n[3]);
    EXPECT_TRUE(cursor.SeekText("1"));
    EXPECT_EQ(cursor.GetRecordNumber(), n[0]);
}

TEST_F(SortedCursorTest, WalksAcrossLeavesLikeAModel)
{
    const auto n = AddRecords(600);  // IDs 1-600 as records 0-599
    ASSERT_GT(ids().Header().height, 1);  // many leaves
    std::vector<int32_t> members;
    RecordSet set;
    for (int32_t number : n)
        if (number % 7 == 3) {
            members.push_back(number);
            set.Add(number);
        }
    const auto count = static_cast<int32_t>(members.size());
    SortedRecordCursor cursor(&ids());
    for (int32_t k = 0; k < count; k += 5) {
        EXPECT_EQ(cursor.MoveToNth(k, set, true), members[k]) << k;
        EXPECT_EQ(cursor.MoveToNth(k, set, false), members[count - 1 - k]) << k;
    }
    ASSERT_EQ(cursor.MoveToNth(0, set, true), members.front());
    for (int32_t k = 1; k < count; ++k)
        ASSERT_EQ(cursor.Step(set, true), members[k]) << k;
    EXPECT_EQ(cursor.Step(set, true), -1);
    for (int32_t k = count - 2; k >= 0; --k)
        ASSERT_EQ(cursor.Step(set, false), members[k]) << k;

    for (int id : {1, 4, 5, 150, 333, 597, 598, 600, 700}) {
        const std::string text = std::to_string(id);
        // Ascending: the first member at or after the ID; descending: the last at or before.
        const auto after = std::lower_bound(members.begin(), members.end(), id - 1);
        EXPECT_EQ(cursor.SeekTextRow(text, set, true), after - members.begin()) << id;
        const auto atOrBefore = std::upper_bound(members.begin(), members.end(), id - 1);
        EXPECT_EQ(cursor.SeekTextRow(text, set, false), members.end() - atOrBefore)
            << id;
    }
}

TEST_F(SortedCursorTest, CollectsRecordIdComparisons)
{
    const auto n = AddIds({"2", "9", "10", "11"});
    SortedRecordCursor cursor(&ids());
    const struct {
        void (SortedRecordCursor::*collect)(std::string_view, RecordSet&);
        const char* text;
        std::vector<int32_t> expected;
    } cases[] = {
        {&SortedRecordCursor::CollectLess, "10", {n[0], n[1]}},  // digit IDs compare as numbers
        {&SortedRecordCursor::CollectLessOrEqual, "10", {n[0], n[1], n[2]}},
        {&SortedRecordCursor::CollectGreater, "10", {n[3]}},
        {&SortedRecordCursor::CollectGreaterOrEqual, "10", {n[2], n[3]}},
        {&SortedRecordCursor::CollectEqual, "10", {n[2]}},
        {&SortedRecordCursor::CollectEqual, "5", {}},
        {&SortedRecordCursor::CollectLess, "1", {}},
        {&SortedRecordCursor::CollectGreater, "99", {}},
    };
    for (const auto& c : cases) {
        RecordSet out;
        (cursor.*c.collect)(c.text, out);
        std::vector<int32_t> got;
        for (int32_t m = out.NextMember(-1); m != -1; m = out.NextMember(m))
            got.push_back(m);
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST_F(SortedCursorTest, EmptyListsAndCursorsWithoutAList)
{
    const RecordSet all = SetOf({0, 1});
    for (SortedRecordList* list : {&ids(), static_cast<SortedRecordList*>(nullptr)}) {
        SortedRecordCursor cursor(list);
        EXPECT_EQ(cursor.MoveToNth(0, all, true), -1);
        EXPECT_EQ(cursor.Step(all, true), -1);
        EXPECT_EQ(cursor.SeekTextRow("5", all, true), 0);
        EXPECT_EQ(cursor.FindNearest("5", all, true), -1);
        EXPECT_TRUE(cursor.GetCurrentKey().empty());
    }
}

TEST_F(SortedCursorTest, CursorHoldsItsList)
{
    const int32_t before = ids().RefCount();
    {
        SortedRecordCursor cursor(&ids());
        EXPECT_EQ(ids().RefCount(), before + 1);
    }
    EXPECT_EQ(ids().RefCount(), before);
}

struct RecordingSortedPass : SortedRecordBatchOperation {
    using SortedRecordBatchOperation::SortedRecordBatchOperation;
    void Begin() override { ++begins; }
    void End() override
    {
        ++ends;
        SortedRecordBatchOperation::End();
    }
    Result Process(DBRecord& record) override
    {
        EXPECT_TRUE(GetDocument()->GetDatabase().IsBusy());
        visited.push_back(record.GetRecordNumber());
        return answer ? answer(record) : 1;
    }
    std::function<Result(DBRecord&)> answer;
    int begins = 0, ends = 0;
    std::vector<int32_t> visited;
};

TEST_F(SortedCursorTest, SortedPassVisitsTheRecordsInListOrder)
{
    ScriptedProgressFactory progress;
    const auto n = AddIds({"30", "10", "20", "40"});
    const RecordSet set = SetOf({n[0], n[1], n[2]});
    {
        RecordingSortedPass pass(doc.get(), &ids(), set, true);
        EXPECT_TRUE(pass.Run(true, 5264));
        EXPECT_EQ(pass.visited, std::vector<int32_t>({n[1], n[2], n[0]}));
        EXPECT_EQ(pass.begins, 1);
        EXPECT_EQ(pass.ends, 1);
        EXPECT_EQ(progress.ranges.back().high, 3);
    }
    {
        RecordingSortedPass pass(doc.get(), &ids(), set, false);
        EXPECT_TRUE(pass.Run(false, 5264));
        EXPECT_EQ(pass.visited, std::vector<int32_t>({n[0], n[2], n[1]}));
    }
    {
        // Process answering 0 at the second record: two records, End, false.
        RecordingSortedPass pass(doc.get(), &ids(), set, true);
        pass.answer = [&](DBRecord&) { return pass.visited.size() < 2 ? 1 : 0; };
        EXPECT_FALSE(pass.Run(true, 5264));
        EXPECT_EQ(pass.visited.size(), 2u);
        EXPECT_EQ(pass.ends, 1);
    }
    {
        progress.positions.clear();
        progress.stopAtUpdate = 1;
        RecordingSortedPass pass(doc.get(), &ids(), set, true);
        EXPECT_FALSE(pass.Run(true, 5264));
        EXPECT_EQ(pass.visited.size(), 1u);
        EXPECT_EQ(pass.ends, 1);
        progress.stopAtUpdate = 0;
    }
    {
        // A record that cannot be opened fails the pass after its message.
        db().GetAllRecords().Remove(n[2]);
        RecordingSortedPass pass(doc.get(), &ids(), set, true);
        EXPECT_FALSE(pass.Run(false, 5264));
        db().GetAllRecords().Add(n[2]);
        EXPECT_EQ(pass.visited, std::vector<int32_t>({n[1]}));
        EXPECT_EQ(pass.ends, 1);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text, "An attempt was made to access a record that has been deleted from refs.");
    }
    EXPECT_FALSE(db().IsBusy());
    EXPECT_TRUE(records().GetOpenRecords().empty());
}

TEST_F(SortedCursorTest, SortedPassDrivenStepByStep)
{
    const auto n = AddIds({"30", "10", "20"});
    RecordingSortedPass pass(doc.get(), &ids(), SetOf({n[0], n[1], n[2]}), true);
    pass.answer = [](DBRecord& record) { return record.GetRecordNumber() + 100; };
    EXPECT_EQ(pass.ProcessNext(), n[1] + 100);
    EXPECT_TRUE(db().IsBusy());
    EXPECT_EQ(pass.ProcessNext(), n[2] + 100);
    EXPECT_EQ(pass.ProcessNext(), n[0] + 100);
    EXPECT_EQ(pass.ProcessNext(), 0);
    EXPECT_EQ(pass.ends, 1);
    EXPECT_FALSE(db().IsBusy());
    // Starts again from the first record.
    EXPECT_EQ(pass.ProcessNext(), n[1] + 100);
    EXPECT_EQ(pass.begins, 2);
    pass.Reset();
    EXPECT_FALSE(db().IsBusy());
    EXPECT_EQ(pass.ProcessNext(), n[1] + 100);
}

}  // namespace
}  // namespace qx
