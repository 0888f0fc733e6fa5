#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "database/lists/record_list_arithmetic.h"
#include "tests/database/record_list_test_support.h"

namespace qx {
namespace {

using test::RecordListFixture;

struct RecordListModelTest : RecordListFixture {};

TEST_F(RecordListModelTest, RowsFollowTheListOrderWhateverOrderTheyAreReadIn)
{
    AddListRecords(250);
    ShowAll();
    std::mt19937 random(7);
    for (const auto& [order, ascending] :
         std::vector<std::pair<unsigned, bool>>{{0, true}, {0, false}, {1, true}, {1, false}}) {
        model.SetOrder(order, ascending);
        model.Refresh();
        const std::vector<int32_t> expected = ListOrder(order, ascending, model.ListSet());
        ASSERT_EQ(expected.size(), 250u);
        std::vector<int32_t> rows(250);
        std::iota(rows.begin(), rows.end(), 0);
        std::vector<std::vector<int32_t>> patterns = {rows, {rows.rbegin(), rows.rend()}};
        // Pages apart, as Page Down and Page Up read: rows near read ones, not next to them.
        std::vector<int32_t> strides;
        for (int32_t start = 0; start < 23; start += 5)
            for (int32_t r = start; r < 250; r += 23)
                strides.push_back(r);
        patterns.push_back(strides);
        patterns.push_back({strides.rbegin(), strides.rend()});
        std::shuffle(rows.begin(), rows.end(), random);
        patterns.push_back(rows);
        for (const auto& pattern : patterns) {
            model.ClearCache();
            for (int32_t r : pattern)
                ASSERT_EQ(model.GetRow(r).record, expected[static_cast<size_t>(r)])
                    << "order " << order << (ascending ? " up" : " down") << " row " << r;
        }
    }
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(model.GetRow(-1).record, -1);
    EXPECT_EQ(model.GetRow(250).record, -1);
}

// Far rows of a large list and the rows of far records: found through the sorted list's leaf
// counts when the list shows the whole database, walked when it shows part of it.
TEST_F(RecordListModelTest, FarRowsOfALargeListFollowTheListOrder)
{
    constexpr int32_t kCount = 2600;
    const std::vector<int32_t> numbers = AddListRecords(kCount);
    ShowAll();
    RecordSet most = db().GetAllRecords();
    most.Remove(numbers[1234]);
    for (const bool whole : {true, false}) {
        if (!whole)
            model.ShowSet(most);
        for (const auto& [order, ascending] :
             std::vector<std::pair<unsigned, bool>>{{0, true}, {1, false}, {1, true}}) {
            SCOPED_TRACE(testing::Message() << (whole ? "all" : "most") << " order " << order
                                            << (ascending ? " up" : " down"));
            model.SetOrder(order, ascending);
            model.Refresh();
            const std::vector<int32_t> expected = ListOrder(order, ascending, model.ListSet());
            ASSERT_EQ(expected.size(), static_cast<size_t>(model.RowCount()));
            for (const int32_t row : {1500, 1100, 2000, 1300, 1024, 2599, 0}) {
                if (row >= model.RowCount())
                    continue;
                model.ClearCache();
                const int32_t record = expected[static_cast<size_t>(row)];
                EXPECT_EQ(model.GetRow(row).record, record) << "row " << row;
                EXPECT_EQ(model.RowOfRecord(record), row) << "row " << row;
            }
            // The current record kept across a change of order.
            model.MoveToRow(1700);
            const int32_t current = model.CurrentRecord();
            model.SetOrder(order, !ascending);
            model.Refresh();
            EXPECT_EQ(model.CurrentRecord(), current);
            EXPECT_EQ(model.CurrentRow(), model.RowCount() - 1 - 1700);
        }
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(RecordListModelTest, RowsSharingASlotEvictEachOther)
{
    AddListRecords(250);
    ShowAll();
    const RecordListRow* slot = &model.GetRow(99);
    const int32_t record99 = slot->record;
    EXPECT_EQ(&model.GetRow(199), slot);
    EXPECT_EQ(slot->row, 199);
    EXPECT_EQ(model.GetRow(99).record, record99);
    EXPECT_EQ(slot->row, 99);
}

// A whole journal (a catalogue's serial) has its title in the journal title field and its
// issuing body among the editors: its Author and Title cells show them.
TEST_F(RecordListModelTest, AWholeJournalFillsItsAuthorAndTitleCells)
{
    DBRecord serial;
    serial.SetWorkform(7);
    serial.SetRecordIdText("1");
    serial.SetField(10, CStyledString("Journal of Tides"));
    serial.SetField(16, CStyledString("=Marine Society"));
    db().AddRecord(serial, db().NextFreeRecordNumber());
    db().FlushHeader();
    ShowAll();
    ASSERT_EQ(model.RowCount(), 1);
    EXPECT_EQ(model.GetRow(0).texts[0].GetText(), "=Marine Society");
    EXPECT_EQ(model.GetRow(0).texts[1].GetText(), "Journal of Tides");
}

} // namespace
} // namespace qx
