/*
 * Runs cursors and batch passes over a real document's record-ID sort index. The cursor results
 * are checked against a plain vector of the expected members. The passes go through a recording
 * subclass that notes the visited records and the Begin and End calls, while scripted progress and
 * answers stop them early. A pass keeps the database busy from its first record until it ends or
 * is reset.
 */
#include "database/sorted_record_batch_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/docview/view.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

using test::DocumentFixture;
using test::ScriptedProgressFactory;

// Sorted passes and cursors over the database's record-ID index (sort index 0, maintained in
// a new database).
struct SortedPassTest : DocumentFixture {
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
    SortedRecordList& ids() { return DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0); }
};

// Uses enough records for a tree of more than one level, so that moves cross from leaf to leaf.
TEST_F(SortedPassTest, CursorWalksAcrossLeavesLikeAModel)
{
    const auto n = AddRecords(600);      // IDs 1-600 as records 0-599
    ASSERT_GT(ids().Header().height, 1); // many leaves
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
    // Step works from the current item, so the cursor is first put on the first member.
    ASSERT_EQ(cursor.MoveToNth(0, set, true), members.front());
    for (int32_t k = 1; k < count; ++k)
        ASSERT_EQ(cursor.Step(set, true), members[k]) << k;
    EXPECT_EQ(cursor.Step(set, true), -1);
    // The failed step at the end left the cursor on the last member, so the first step back gives
    // the one before it, at count - 2.
    for (int32_t k = count - 2; k >= 0; --k)
        ASSERT_EQ(cursor.Step(set, false), members[k]) << k;

    // ID n is record n - 1. For ID 4, record 3 is the first member: row 0 ascending, row 85
    // descending. ID 1 descending and ID 700 ascending have no match and answer 86, the member
    // count.
    for (int id : {1, 4, 5, 150, 333, 597, 598, 600, 700}) {
        const std::string text = std::to_string(id);
        // Ascending: the first member at or after the ID; descending: the last at or before.
        const auto after = std::lower_bound(members.begin(), members.end(), id - 1);
        EXPECT_EQ(cursor.SeekTextRow(text, set, true), after - members.begin()) << id;
        const auto atOrBefore = std::upper_bound(members.begin(), members.end(), id - 1);
        EXPECT_EQ(cursor.SeekTextRow(text, set, false), members.end() - atOrBefore) << id;
    }
}

// Logs what a pass does. End must still call the base version after counting, and without an
// answer function Process returns 1, which lets the pass go on.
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
        EXPECT_TRUE(GetSession()->GetDatabase().IsBusy());
        visited.push_back(record.GetRecordNumber());
        return answer ? answer(record) : 1;
    }
    std::function<Result(DBRecord&)> answer;
    int begins = 0, ends = 0;
    std::vector<int32_t> visited;
};

TEST_F(SortedPassTest, SortedPassVisitsTheRecordsInListOrder)
{
    ScriptedProgressFactory progress;
    const auto n = AddIds({"30", "10", "20", "40"});
    // ID 40 is in the index but left out of the set, so it is not visited and the progress range
    // ends at 3.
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
        // Process records the visit before it asks for the answer, so the size is 1 at the first
        // record and 2 at the second, where the 0 stops the pass.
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
        // Turned off again so that the next pass is not stopped by the progress.
        progress.stopAtUpdate = 0;
    }
    {
        // A record that cannot be opened fails the pass after its message.
        DBDatabaseTestAccess::AllRecords(db()).Remove(n[2]);
        RecordingSortedPass pass(doc.get(), &ids(), set, true);
        EXPECT_FALSE(pass.Run(false, 5264));
        DBDatabaseTestAccess::AllRecords(db()).Add(n[2]);
        EXPECT_EQ(pass.visited, std::vector<int32_t>({n[1]}));
        EXPECT_EQ(pass.ends, 1);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text,
                  "An attempt was made to access a record that has been deleted from refs.");
    }
    EXPECT_FALSE(db().IsBusy());
    EXPECT_TRUE(records().GetOpenRecords().empty());
}

// Drives a pass through ProcessNext alone, where the caller sees the Process answers directly.
TEST_F(SortedPassTest, SortedPassDrivenStepByStep)
{
    const auto n = AddIds({"30", "10", "20"});
    RecordingSortedPass pass(doc.get(), &ids(), SetOf({n[0], n[1], n[2]}), true);
    // The 100 keeps the answers apart from 0, which a record numbered 0 would otherwise return and
    // which also reports the end of the pass.
    pass.answer = [](DBRecord& record) { return record.GetRecordNumber() + 100; };
    EXPECT_EQ(pass.ProcessNext(), n[1] + 100);
    EXPECT_TRUE(db().IsBusy());
    EXPECT_EQ(pass.ProcessNext(), n[2] + 100);
    EXPECT_EQ(pass.ProcessNext(), n[0] + 100);
    // The call after the last record runs End and frees the database; the next one begins a new
    // pass.
    EXPECT_EQ(pass.ProcessNext(), 0);
    EXPECT_EQ(pass.ends, 1);
    EXPECT_FALSE(db().IsBusy());
    // Starts again from the first record.
    EXPECT_EQ(pass.ProcessNext(), n[1] + 100);
    EXPECT_EQ(pass.begins, 2);
    // Reset in the middle of a pass frees the database and puts the pass back before its first
    // record.
    pass.Reset();
    EXPECT_FALSE(db().IsBusy());
    EXPECT_EQ(pass.ProcessNext(), n[1] + 100);
}

} // namespace
} // namespace qx
