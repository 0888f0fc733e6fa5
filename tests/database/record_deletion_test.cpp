// Deleting many records in one pass (DBDatabase::DeleteRecords) against deleting them one by
// one: the same records, index items, sets and groups, after a reopen; a pass stopped part-way
// or failing on a record leaves the records before it deleted from everything, the rest whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/db_database.h"
#include "database/storage/journal_rollback.h"
#include "tests/database/btree_check.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/file_bytes.h"
#include "tests/database/record_set_helpers.h"
#include "tests/database/tree_items.h"
#include "tests/support/power_loss_disk.h"

namespace qx {
namespace {

using test::kCreateFlags;
using test::kWriteFlags;

using test::Members;

struct RecordDeletionTest : test::DatabaseFixture {
    static constexpr int kRecords = 240;

    // Records in several scripts, every seventh repeating the one before (duplicates), some
    // marked, two groups; then a copy of both files at `other`.
    void MakeDatabases()
    {
        for (const std::filesystem::path& file : {path, KeyPath(), other, OtherKeyPath()})
            std::filesystem::remove(file);
        const char* const authors[] = {"Smith, J.",  "Jones, K.",  "Nguyễn, V.",
                                       "Dvořák, A.", "Петров, И.", "王, 小明"};
        const char* const words[] = {"tides", "moon",  "analysis", "Ωκεανός",
                                     "north", "stars", "海洋"};
        DBDatabase db;
        Open(db, kCreateFlags);
        for (int i = 0; i < kRecords; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            const int title = i % 7 == 6 ? i - 1 : i;
            record.SetWorkform(static_cast<int16_t>(title % 3));
            record.SetField(
                1, CStyledString(std::string(authors[title % 6]) + "\r\n" + authors[title % 4]));
            record.SetField(10, CStyledString(words[i % 4]));
            record.SetField(4, CStyledString(std::string(words[title % 7]) + " of " +
                                             words[(title / 7) % 7] + " " + std::to_string(title)));
            record.SetField(20, CStyledString(std::to_string(1950 + title % 60)));
            record.SetField(45, CStyledString(std::string(words[i % 5]) + "\r\n" + words[i % 6]));
            db.AddRecord(record, db.NextFreeRecordNumber());
            if (i % 4 == 1)
                db.MarkRecord(i);
        }
        RecordSet* evens = db.CreateGroup("Évens");
        RecordSet* tens = db.CreateGroup("Tens");
        for (int i = 0; i < kRecords; i += 2)
            evens->Add(i);
        for (int i = 0; i < kRecords; i += 10)
            tens->Add(i);
        db.SaveGroup(*evens);
        db.SaveGroup(*tens);
        db.Close();
        std::filesystem::copy_file(path, other);
        std::filesystem::copy_file(KeyPath(), OtherKeyPath());
    }
    std::filesystem::path OtherKeyPath() const
    {
        auto key = other;
        return key.replace_extension(".qdx");
    }

    // Everything a deletion changes, as stored: records, the trees of the key file, both
    // maintained sort indexes, the record sets and the groups.
    struct Image {
        std::vector<std::vector<std::vector<uint8_t>>> trees;
        std::vector<int32_t> all, marked, duplicates;
        std::vector<std::vector<int32_t>> groups;
        std::vector<std::string> ids;
        bool operator==(const Image&) const = default;
    };
    Image ImageOf(const std::filesystem::path& at)
    {
        DBDatabase db;
        Open(db, kWriteFlags, at);
        // A key file found out of step would be rebuilt on opening and hide the fault.
        EXPECT_TRUE(rebuilder.keyFileCaptions.empty());
        Image image;
        std::vector<const BTree*> trees;
        for (BTree* tree : DBDatabaseTestAccess::Indexes(db).GetKeyFileTrees())
            trees.push_back(tree);
        trees.push_back(&DBDatabaseTestAccess::Indexes(db).GetSortIndex(0));
        trees.push_back(&DBDatabaseTestAccess::Indexes(db).GetSortIndex(1));
        trees.push_back(&DBDatabaseTestAccess::RecordTree(db));
        for (const BTree* tree : trees)
            image.trees.push_back(test::StoredItems(*tree));
        image.all = Members(db.GetAllRecords());
        image.marked = Members(db.GetMarkedRecords());
        image.duplicates = Members(DBDatabaseTestAccess::DuplicateRecords(db));
        for (int g = 0; g < db.GetGroupCount(); ++g)
            image.groups.push_back(Members(db.GetGroup(g)));
        for (int32_t n : image.all)
            image.ids.push_back(ReadId(db, n));
        db.Close();
        return image;
    }

    // The members of `numbers` deleted one at a time from the copy.
    void DeleteOneByOne(const std::vector<int32_t>& numbers)
    {
        DBDatabase db;
        Open(db, kWriteFlags, other);
        for (int32_t n : numbers)
            db.DeleteRecord(n);
        db.Close();
    }

    std::filesystem::path other = dir.File("other.qdt");
};

TEST_F(RecordDeletionTest, OnePassLeavesWhatOneByOneLeaves)
{
    struct Case {
        const char* what;
        std::function<bool(int32_t)> deleted;
    };
    const Case cases[] = {
        {"every third and the last twenty",
         [](int32_t n) { return n % 3 == 0 || n >= kRecords - 20; }},
        {"marked ones and duplicates", [](int32_t n) { return n % 4 == 1 || n % 7 >= 5; }},
        {"all but one", [](int32_t n) { return n != 150; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDatabases();
        RecordSet toDelete;
        std::vector<int32_t> numbers;
        for (int32_t n = 0; n < kRecords; ++n)
            if (c.deleted(n)) {
                toDelete.Add(n);
                numbers.push_back(n);
            }
        {
            DBDatabase db;
            Open(db, kWriteFlags);
            RecordSet deleted;
            DBDatabaseTestAccess::DeleteRecords(db, toDelete, deleted);
            EXPECT_EQ(Members(deleted), numbers);
            // The pass lends the data file more buffers and takes them back.
            EXPECT_EQ(DBDatabaseTestAccess::DataFile(db).PageLimit(), kDatabasePageLimit);
            EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(1).ObjectCount(),
                      static_cast<uint32_t>(kRecords) - numbers.size());
            db.Close();
        }
        DeleteOneByOne(numbers);
        const Image batch = ImageOf(path);
        const Image oneByOne = ImageOf(other);
        ASSERT_EQ(batch.trees.size(), oneByOne.trees.size());
        for (size_t i = 0; i < batch.trees.size(); ++i)
            EXPECT_EQ(batch.trees[i], oneByOne.trees[i]) << "tree " << i;
        EXPECT_EQ(batch.all, oneByOne.all);
        EXPECT_EQ(batch.marked, oneByOne.marked);
        EXPECT_EQ(batch.duplicates, oneByOne.duplicates);
        EXPECT_EQ(batch.groups, oneByOne.groups);
        EXPECT_EQ(batch.ids, oneByOne.ids);
        EXPECT_EQ(batch.all.size(), kRecords - numbers.size());
    }
}

// Records numbered past a million: each one's title and duplicate-key sets are images of a
// few KB, most of them empty chunks over several leaves, so deleting them takes out whole
// leaves. One pass leaves what deleting one by one leaves, every tree checking clean; a power
// cut in the middle of the pass's writes rolls back to the files' bytes before it.
TEST_F(RecordDeletionTest, LongSetsEmptiedInOnePassMatchAndRollBack)
{
    constexpr int kSparse = 40;
    const auto number = [](int i) { return 1'200'000 + i * 997; };
    for (const std::filesystem::path& file : {path, KeyPath(), other, OtherKeyPath()})
        std::filesystem::remove(file);
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        for (int i = 0; i < kSparse; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            record.SetField(1, CStyledString(i % 3 ? "Nguyễn, V." : "Петров, И."));
            record.SetField(4, CStyledString("Ωκεανός and the tides of the northern seas, part " +
                                             std::to_string(i)));
            record.SetField(20, CStyledString(std::to_string(1950 + i)));
            db.AddRecord(record, number(i));
        }
        db.Close();
    }
    std::filesystem::copy_file(path, other);
    std::filesystem::copy_file(KeyPath(), OtherKeyPath());
    const std::vector<uint8_t> data = test::ReadBytes(path), keys = test::ReadBytes(KeyPath());
    RecordSet toDelete;
    std::vector<int32_t> numbers;
    for (int i = 0; i < kSparse; i += 2) {
        toDelete.Add(number(i));
        numbers.push_back(number(i));
    }
    const auto deleteInOnePass = [&] {
        DBDatabase db;
        Open(db, kWriteFlags);
        RecordSet deleted;
        DBDatabaseTestAccess::DeleteRecords(db, toDelete, deleted);
        db.Close();
    };
    deleteInOnePass();
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        for (BTree* tree : DBDatabaseTestAccess::Indexes(db).GetKeyFileTrees())
            EXPECT_EQ(CheckBTree(*tree), "");
        db.Close();
    }
    DeleteOneByOne(numbers);
    EXPECT_EQ(ImageOf(path), ImageOf(other));

    // The writes the pass makes, then cuts among them.
    const auto restore = [&] {
        test::WriteBytes(path, data);
        test::WriteBytes(KeyPath(), keys);
    };
    restore();
    uint64_t changes = 0;
    {
        test::PowerLossDisk counter(0, 1);
        deleteInOnePass();
        changes = counter.Changes();
    }
    ASSERT_GT(changes, 8u);
    for (const uint64_t cut : {changes / 3, changes / 2, changes * 3 / 4}) {
        SCOPED_TRACE(cut);
        restore();
        {
            test::PowerLossDisk disk(cut, static_cast<uint32_t>(cut));
            try {
                deleteInOnePass();
            } catch (const test::PowerCut&) {
            }
            ASSERT_TRUE(disk.Cut());
            disk.Materialize();
        }
        RollBackJournal(path, KeyPath());
        EXPECT_EQ(test::ReadBytes(path), data);
        EXPECT_EQ(test::ReadBytes(KeyPath()), keys);
    }
}

// A pass stopped before a record, or failing on one it cannot read, has deleted the records
// before it from everything; the others stay whole.
TEST_F(RecordDeletionTest, StoppedOrFailingPassDeletesTheRecordsBeforeIt)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "a damaged record" : "stopped");
        MakeDatabases();
        constexpr int32_t kBreak = 121;
        RecordSet toDelete;
        std::vector<int32_t> before;
        for (int32_t n = 1; n < kRecords; n += 4) {
            toDelete.Add(n);
            if (n < kBreak)
                before.push_back(n);
        }
        {
            DBDatabase db;
            Open(db, kWriteFlags);
            RecordSet deleted;
            if (fails) {
                // Its stored record is gone: the pass cannot read it.
                DBDatabaseTestAccess::RecordTree(db).RemoveObject(kBreak);
                prompt.Answer({IDOK});
                EXPECT_THROW(DBDatabaseTestAccess::DeleteRecords(db, toDelete, deleted),
                             CUserException);
            } else {
                DBDatabaseTestAccess::DeleteRecords(db, toDelete, deleted,
                                                    [](int32_t n) { return n != kBreak; });
            }
            EXPECT_EQ(Members(deleted), before);
            EXPECT_EQ(DBDatabaseTestAccess::DataFile(db).PageLimit(), kDatabasePageLimit);
            if (fails) {
                // Put back as it was, so that the two databases differ only by the deletions.
                DBRecord record;
                DBDatabase copy;
                Open(copy, kWriteFlags, other);
                copy.ReadRecord(record, kBreak);
                copy.Close();
                DBDatabaseTestAccess::RecordTree(db).AddObject(record, kBreak);
            }
            db.Close();
        }
        DeleteOneByOne(before);
        const Image batch = ImageOf(path);
        const Image oneByOne = ImageOf(other);
        EXPECT_EQ(batch, oneByOne);
        EXPECT_EQ(batch.all.size(), kRecords - before.size());
    }
}

} // namespace
} // namespace qx
