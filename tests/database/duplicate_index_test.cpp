#include "database/index/duplicate_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/record.h"
#include "database/record_set.h"
#include "foundation/tasks/progress.h"
#include "tests/database/fake_sorted_list_database.h"
#include "tests/database/record_set_helpers.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Members;

class DuplicateIndexTest : public ::testing::Test {
protected:
    DuplicateIndexTest() : db(dir.File("dupes.qdx"))
    {
        index.Bind(&db);
        index.Options() = DuplicateOptions::Default();
    }
    ~DuplicateIndexTest() override
    {
        index.Bind(nullptr);
        SetProgressFactory(nullptr);
    }

    // Stores a record; `extra` bytes of text in field 40 change its size but not its key.
    DBRecord& Make(int32_t number, const std::string& author, const std::string& title,
                   const std::string& date, size_t extra = 0, uint32_t created = 0)
    {
        auto record = std::make_unique<DBRecord>();
        record->SetField(1, CStyledString(author));
        record->SetField(4, CStyledString(title));
        record->SetField(20, CStyledString(date));
        if (extra)
            record->SetField(40, CStyledString(std::string(extra, 'x')));
        db.Put(*record, number, created);
        records.push_back(std::move(record));
        return *records.back();
    }
    void AddAll()
    {
        for (const auto& record : records)
            index.AddRecord(*record, db.GetDuplicatesSet());
    }

    test::TempDir dir;
    test::FakeSortedListDatabase db;
    DuplicateIndex index;
    std::vector<std::unique_ptr<DBRecord>> records;
};

TEST_F(DuplicateIndexTest, KeysOfRecordsFoldCaseAccentsAndPunctuation)
{
    const DBRecord& a = Make(1, "M\xFCller, K.", "The Cell", "1990");
    const DBRecord& b = Make(2, "MULLER K", "Cell", "1990");
    const DBRecord& c = Make(3, "Muller, K.", "Cell", "1990.");
    EXPECT_EQ(index.MakeKey(a), std::string("MULLERK\x01"
                                            "CELL\x01"
                                            "87C6"));
    EXPECT_EQ(index.MakeKey(a), index.MakeKey(b));
    EXPECT_EQ(index.MakeKey(c), std::string("MULLERK\x01"
                                            "CELL\x01"
                                            "87C60"));
    index.AddRecord(a, db.GetDuplicatesSet());
    EXPECT_TRUE(index.HasDuplicate(b));
    EXPECT_FALSE(index.HasDuplicate(c));
}

TEST_F(DuplicateIndexTest, DuplicatesSetFollowsAddsAndRemoves)
{
    RecordSet& d = db.GetDuplicatesSet();
    DBRecord& r1 = Make(1, "Smith, J.", "Cells", "1990");
    DBRecord& r2 = Make(2, "Smith, J.", "Cells", "1990");
    DBRecord& r3 = Make(3, "Smith, J.", "Cells", "1990");
    DBRecord& other = Make(4, "Jones, A.", "Cells", "1990");
    index.AddRecord(r1, d);
    EXPECT_TRUE(Members(d).empty());
    index.AddRecord(other, d);
    index.AddRecord(r2, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 2}));
    index.AddRecord(r3, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 2, 3}));
    index.RemoveRecord(r1, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{2, 3}));
    index.RemoveRecord(r2, d);
    EXPECT_TRUE(Members(d).empty());
    EXPECT_TRUE(index.HasDuplicate(r3)); // the key stays with its last record
    index.RemoveRecord(r3, d);
    EXPECT_FALSE(index.HasDuplicate(r3));
    EXPECT_TRUE(index.HasDuplicate(other));

    // An update moves the record to its new key.
    index.AddRecord(r1, d);
    DBRecord& changed = Make(1, "Jones, A.", "Cells", "1990");
    index.UpdateRecord(r1, changed, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 4}));
    EXPECT_FALSE(index.HasDuplicate(r1));
    index.UpdateRecord(changed, changed, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 4}));
}

TEST_F(DuplicateIndexTest, NoFieldsMeansNoDetection)
{
    index.Options() = DuplicateOptions();
    const DBRecord& a = Make(1, "Smith, J.", "Cells", "1990");
    const DBRecord& b = Make(2, "Smith, J.", "Cells", "1990");
    AddAll();
    EXPECT_FALSE(index.HasDuplicate(a));
    EXPECT_FALSE(index.HasDuplicate(b));
    EXPECT_EQ(index.Tree().Header().itemCount, 0u);
    EXPECT_EQ(db.GetDuplicatesSet().Count(), 0);
}

TEST_F(DuplicateIndexTest, MarkBySizeKeepsTheFirstLargestOfEveryGroup)
{
    Make(1, "Smith, J.", "Cells", "1990", 102); // size 120
    Make(2, "Smith, J.", "Cells", "1990", 282); // 300
    Make(3, "Smith, J.", "Cells", "1990", 282); // 300
    Make(4, "", "", "");                        // a group of empty records keeps one too
    Make(5, "", "", "");
    Make(6, "Alone, A.", "", "");
    AddAll();
    RecordSet marked;
    ASSERT_TRUE(index.MarkBySize(marked));
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1, 3, 5}));
}

TEST_F(DuplicateIndexTest, MarkByDateKeepsTheOldestFirstInNumberOrder)
{
    Make(1, "Smith, J.", "Cells", "1990", 0, 500);
    Make(2, "Smith, J.", "Cells", "1990", 0, 400);
    Make(3, "Smith, J.", "Cells", "1990", 0, 400);
    Make(4, "Jones, A.", "Cells", "1990", 0, 0x90000000u); // compared unsigned
    Make(5, "Jones, A.", "Cells", "1990", 0, 0x90000000u);
    Make(6, "Jones, A.", "Cells", "1990", 0, 7);
    AddAll();
    RecordSet marked;
    ASSERT_TRUE(index.MarkByDate(marked));
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1, 3, 4, 5}));
}

TEST_F(DuplicateIndexTest, MarkingStopsOnStopAndOnAMissingRecord)
{
    Make(1, "Smith, J.", "Cells", "1990");
    Make(2, "Smith, J.", "Cells", "1990");
    AddAll();
    unsigned caption = 0;
    SetProgressFactory([&](int32_t low, int32_t high, unsigned id) {
        caption = id;
        auto progress = std::make_unique<SilentProgress>(low, high);
        progress->Stop();
        return progress;
    });
    RecordSet marked;
    EXPECT_FALSE(index.MarkBySize(marked));
    EXPECT_EQ(caption, kMsgMarkingDuplicates);
    SetProgressFactory(nullptr);

    db.Erase(2);
    EXPECT_FALSE(index.MarkByDate(marked));
}

TEST_F(DuplicateIndexTest, RebuildFindsEveryGroupAndAStoppedOneTurnsDetectionOff)
{
    Make(1, "Smith, J.", "Cells", "1990");
    Make(2, "Jones, A.", "Cells", "1990");
    Make(3, "Smith, J.", "Cells", "1990");
    db.GetDuplicatesSet().Add(2); // stale
    ASSERT_TRUE(DuplicateIndexRebuild(index));
    EXPECT_EQ(Members(db.GetDuplicatesSet()), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(index.Tree().ObjectCount(), 2u);
    EXPECT_EQ(db.flushes, 1);

    int calls = 0;
    SetProgressFactory([&](int32_t low, int32_t high, unsigned) {
        auto progress = std::make_unique<SilentProgress>(low, high);
        if (++calls == 1)
            progress->Stop();
        return progress;
    });
    EXPECT_FALSE(DuplicateIndexRebuild(index));
    EXPECT_EQ(index.Options().fieldCount, 0);
    EXPECT_EQ(index.Tree().Header().itemCount, 0u);
    EXPECT_EQ(db.GetDuplicatesSet().Count(), 0);
    EXPECT_EQ(db.flushes, 2);
}

// Deferred, the index answers as written through and, once written, leaves the same sets.
TEST_F(DuplicateIndexTest, DeferredSetsAnswerAndEndAsWrittenThrough)
{
    DuplicateIndex direct;
    direct.Bind(&db);
    direct.Options() = DuplicateOptions::Default();
    index.SetDeferredWrites(true);
    RecordSet& deferredSet = db.GetDuplicatesSet(); // the one marking reads
    RecordSet directSet;
    const auto both = [&](auto&& change) {
        change(index, deferredSet);
        change(direct, directSet);
        EXPECT_EQ(Members(deferredSet), Members(directSet));
    };

    DBRecord& a1 = Make(1, "Smith, J.", "Cells", "1990");
    DBRecord& a2 = Make(2, "Smith, J.", "Cells", "1990");
    DBRecord& a3 = Make(3, "Smith, J.", "Cells", "1990");
    DBRecord& b1 = Make(4, "Jones, A.", "Cells", "1990");
    DBRecord& c1 = Make(5, "Brown, K.", "Genes", "2001");
    DBRecord& moved = Make(2, "Brown, K.", "Genes", "2001");
    for (DBRecord* record : {&a1, &a2, &b1, &a3, &c1})
        both([&](DuplicateIndex& i, RecordSet& d) { i.AddRecord(*record, d); });
    EXPECT_TRUE(index.HasPending());
    EXPECT_TRUE(index.HasDuplicate(b1)); // an unwritten add
    EXPECT_EQ(Members(deferredSet), (std::vector<int32_t>{1, 2, 3}));
    both([&](DuplicateIndex& i, RecordSet& d) { i.UpdateRecord(a2, moved, d); });
    both([&](DuplicateIndex& i, RecordSet& d) { i.RemoveRecord(b1, d); });
    EXPECT_FALSE(index.HasDuplicate(b1)); // an unwritten removal of the last member
    both([&](DuplicateIndex& i, RecordSet& d) { i.RemoveRecord(a1, d); });
    EXPECT_TRUE(index.HasPending());
    RecordSet marked;
    ASSERT_TRUE(index.MarkBySize(marked)); // the walk writes the sets first
    EXPECT_FALSE(index.HasPending());
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{5}));

    // Writes after a write change stored sets; discarded ones leave them as they were.
    both([&](DuplicateIndex& i, RecordSet& d) { i.AddRecord(a1, d); });
    index.WritePending();
    index.AddRecord(b1, deferredSet);
    index.DiscardPending();
    EXPECT_FALSE(index.HasDuplicate(b1));
    ASSERT_EQ(index.Tree().ObjectCount(), direct.Tree().ObjectCount());
    for (const DBRecord* record : {&a1, &a2, &a3, &b1, &c1, &moved}) {
        RecordSet x, y;
        const std::string key = index.MakeKey(*record);
        ASSERT_EQ(index.Tree().ReadObject(x, key), direct.Tree().ReadObject(y, key));
        EXPECT_EQ(ChunkedObjectTree::ArchiveImage(x), ChunkedObjectTree::ArchiveImage(y));
    }
    direct.Bind(nullptr);
}

} // namespace
} // namespace qx
