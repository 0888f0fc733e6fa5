/*
 * Tests how a user steps between records, in two halves. The first turns a navigator's answers
 * into the has-next, has-previous and marked flags, using a hand-made list so that no database is
 * needed. The second asks a SortedRecordNavigator directly and runs on a document fixture, since
 * its records and marks live in the database. Both navigators give a record number as the answer
 * and -1 when there is nowhere to step.
 */
#include "editing/record_navigation.h"

#include <gtest/gtest.h>

#include "database/record.h"
#include "tests/database/db_document_fixture.h"

namespace qx {
namespace {

// Records 10, 20, ... stepping in list order; `marked` ones count for the marked steps.
class FakeList : public RecordNavigator {
public:
    std::vector<int32_t> order;
    std::set<int32_t> marked;

    int32_t Find(RecordStep step, const DBRecord& current, bool markedOnly) override
    {
        std::vector<int32_t> members;
        for (int32_t n : order)
            if (!markedOnly || marked.count(n))
                members.push_back(n);
        // This has to come before First and Last, because front() and back() on an empty vector
        // are undefined.
        if (members.empty())
            return -1;
        if (step == RecordStep::First)
            return members.front();
        if (step == RecordStep::Last)
            return members.back();
        // The place is looked up in the whole list, not in members, so an unmarked record can
        // still step to marked ones: from 30 with only 20 marked, Next gives 20.
        const auto at = std::find(order.begin(), order.end(), current.GetRecordNumber());
        // A record outside the list has no neighbours, though First and Last were already answered
        // above.
        if (at == order.end())
            return -1;
        const auto position = at - order.begin();
        auto before = [&](int32_t n) {
            return std::find(order.begin(), order.end(), n) - order.begin() < position;
        };
        if (step == RecordStep::Next) {
            // What is neither before the current record nor the record itself lies after it, and
            // the first hit is the nearest.
            for (int32_t n : members)
                if (!before(n) && n != current.GetRecordNumber())
                    return n;
            return -1;
        }
        // Walking backwards finds the nearest earlier record: from 20 in 30, 10, 20 it gives 10,
        // not 30.
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            if (before(*it))
                return *it;
        return -1;
    }
    bool HasMarked() override { return !marked.empty(); }
};

std::unique_ptr<DBRecord> RecordNumber(int32_t n)
{
    auto record = std::make_unique<DBRecord>();
    record->SetRecordNumber(n);
    return record;
}

TEST(RecordNavigationTest, FlagsAtTheEndsAndInTheMiddle)
{
    FakeList list;
    // Deliberately not in numeric order: sorted by number, 30 would come last and have no next
    // record.
    list.order = {30, 10, 20};
    struct Case {
        int32_t current;
        bool next, previous;
    };
    const Case cases[] = {{30, true, false}, {10, true, true}, {20, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        const auto state = ComputeNavigationState(&list, *RecordNumber(c.current));
        EXPECT_EQ(state.hasNext, c.next);
        EXPECT_EQ(state.hasPrevious, c.previous);
        EXPECT_FALSE(state.listHasMarked || state.hasNextMarked || state.hasPreviousMarked);
    }
    list.marked = {20};
    const auto state = ComputeNavigationState(&list, *RecordNumber(30));
    EXPECT_TRUE(state.listHasMarked && state.hasNextMarked);
    EXPECT_FALSE(state.hasPreviousMarked);

    // A new record and a window without a list step nowhere.
    const auto none = ComputeNavigationState(&list, DBRecord());
    EXPECT_FALSE(none.hasNext || none.hasPrevious || none.listHasMarked);
    EXPECT_FALSE(ComputeNavigationState(nullptr, *RecordNumber(30)).hasNext);
}

using SortedNavigatorTest = test::DocumentFixture;

TEST_F(SortedNavigatorTest, StepsThroughTheSetInRecordIdOrder)
{
    const std::vector<int32_t> n = AddRecords(5); // IDs "1".."5"
    RecordSet set;
    // Leaves out n[2], the record with ID "3", so that stepping has a gap to cross.
    for (int i : {0, 1, 3, 4})
        set.Add(n[i]);
    SortedRecordNavigator navigator(*doc, set, 0);
    DBRecord record;
    record.SetRecordNumber(n[1]);
    record.SetRecordIdText("2");
    EXPECT_EQ(navigator.Find(RecordStep::Next, record, false), n[3]); // "3" is not in the set
    EXPECT_EQ(navigator.Find(RecordStep::Previous, record, false), n[0]);
    EXPECT_EQ(navigator.Find(RecordStep::First, record, false), n[0]);
    EXPECT_EQ(navigator.Find(RecordStep::Last, record, false), n[4]);

    EXPECT_FALSE(navigator.HasMarked());
    EXPECT_EQ(navigator.Find(RecordStep::Next, record, true), -1);
    db().MarkRecord(n[4]);
    // This one is nearer to "2" than n[4], so Next returning n[4] below shows that marks outside
    // the set are passed over.
    db().MarkRecord(n[2]); // marked, but not in the list
    EXPECT_TRUE(navigator.HasMarked());
    EXPECT_EQ(navigator.Find(RecordStep::Next, record, true), n[4]);
    EXPECT_EQ(navigator.Find(RecordStep::Previous, record, true), -1);
}

} // namespace
} // namespace qx
