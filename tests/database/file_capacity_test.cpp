// A database whose key file nears the largest size its format allows refuses the next change
// with that cause, before touching anything, keeps every record stored before it, and stays
// refused after reopens. The limit is brought down to a megabyte past the file's end.
#include <gtest/gtest.h>

#include <random>

#include "database/storage/file_capacity.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

struct FileCapacityTest : test::DatabaseFixture {
    static void Fill(DBRecord& record, int i)
    {
        record.SetRecordIdText(std::to_string(1000 + i));
        record.SetField(1, CStyledString("Author" + std::to_string(i) + ", A."));
        record.SetField(4, CStyledString("Title " + std::to_string(i) + " of many words"));
        record.SetField(45, CStyledString("keyword" + std::to_string(i % 7)));
    }
};

TEST_F(FileCapacityTest, ChangesNearTheLimitAreRefusedAndStoredRecordsKept)
{
    DBDatabase db;
    Open(db, test::kCreateFlags);
    KeyFile& keys = DBDatabaseTestAccess::KeyFileOf(db);
    const uint64_t limit =
        keys.SlotsEnd() + keys.CachedPageCount() * kCompressedSlotSize + (uint64_t{1} << 20);
    const DBDatabaseTestAccess::CapacityMargins margins{uint64_t{256} << 10, uint64_t{64} << 10};
    keys.SetSizeLimit(limit);
    DBDatabaseTestAccess::SetCapacityMargins(db, margins);
    int added = 0;
    std::string message;
    for (; added < 20000; ++added) {
        DBRecord record;
        Fill(record, added);
        try {
            db.AddRecord(record, db.NextFreeRecordNumber());
        } catch (const CFileCapacityException& e) {
            message = e.GetErrorMessage();
            break;
        }
    }
    ASSERT_LT(added, 20000);
    ASSERT_GT(added, 10);
    EXPECT_NE(message.find("the index file has reached the largest size its format allows"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("refs.qdx"), std::string::npos) << message;
    // Refused untouched: the database still holds exactly the records before, shows them
    // (reading is no change), refuses an update and a deletion too, and closes.
    EXPECT_EQ(db.GetAllRecords().Count(), added);
    EXPECT_EQ(ReadId(db, added - 1), std::to_string(1000 + added - 1));
    DBRecord changed;
    db.ReadRecord(changed, 0);
    changed.SetField(4, CStyledString("Changed"));
    EXPECT_THROW(db.UpdateRecord(changed), CFileCapacityException);
    EXPECT_THROW(db.DeleteRecord(1), CFileCapacityException);
    EXPECT_EQ(DBDatabaseTestAccess::WriteFailure(db), nullptr);
    db.Close();
    EXPECT_LE(std::filesystem::file_size(KeyPath()), limit);

    // The limit is a property of the files: after each reopen the next record is refused
    // again, and every record reads back.
    for (int reopen = 0; reopen < 2; ++reopen) {
        SCOPED_TRACE(reopen);
        Open(db, test::kWriteFlags);
        DBDatabaseTestAccess::KeyFileOf(db).SetSizeLimit(limit);
        DBDatabaseTestAccess::SetCapacityMargins(db, margins);
        EXPECT_EQ(db.GetAllRecords().Count(), added);
        for (int i = 0; i < added; i += std::max(1, added / 20))
            EXPECT_EQ(ReadId(db, i), std::to_string(1000 + i));
        DBRecord record;
        Fill(record, added);
        EXPECT_THROW(db.AddRecord(record, db.NextFreeRecordNumber()), CFileCapacityException);
        EXPECT_EQ(db.GetAllRecords().Count(), added);
        RecordSet found;
        TermIndex& authors = DBDatabaseTestAccess::Indexes(db).GetAuthorIndex();
        authors.LookupRecordSet(authors.TermKeyOf(CStyledString("Author3, A.")), found);
        EXPECT_TRUE(found.Contains(3));
        db.Close();
        EXPECT_LE(std::filesystem::file_size(KeyPath()), limit);
    }
}

// Sets whose images deflate poorly (members at random, long random keys and names) pile up
// pending while the room shrinks: they are written before their pages could pass the limit,
// so the limit refuses a change cleanly, and after a reopen too.
TEST_F(FileCapacityTest, IncompressibleSetsAreWrittenBeforeTheyCouldPassTheLimit)
{
    DBDatabase db;
    Open(db, test::kCreateFlags);
    KeyFile& keys = DBDatabaseTestAccess::KeyFileOf(db);
    const uint64_t limit =
        keys.SlotsEnd() + keys.CachedPageCount() * kCompressedSlotSize + (uint64_t{6} << 20);
    // Margins far below what the pending sets grow the file by: the bound alone decides.
    const DBDatabaseTestAccess::CapacityMargins margins{uint64_t{32} << 10, uint64_t{8} << 10};
    keys.SetSizeLimit(limit);
    DBDatabaseTestAccess::SetCapacityMargins(db, margins);
    std::mt19937 random(64);
    const auto fill = [&random](DBRecord& record, int i) {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string title;
        for (int c = 0; c < 420; ++c)
            title += c % 9 == 8 ? ' ' : kLetters[random() % 36];
        std::string words;
        for (int k = 0; k < 24; ++k)
            if (random() & 1)
                words += (words.empty() ? "term" : "\r\nterm") + std::to_string(k);
        record.SetRecordIdText(std::to_string(1000 + i));
        record.SetField(4, CStyledString(title));
        record.SetField(45, CStyledString(words));
    };
    int added = 0;
    bool refused = false;
    for (; added < 20000 && !refused; ++added) {
        DBRecord record;
        fill(record, added);
        try {
            db.AddRecord(record, db.NextFreeRecordNumber());
        } catch (const CFileCapacityException&) {
            refused = true;
            --added;
        }
    }
    ASSERT_TRUE(refused);
    ASSERT_GT(added, 100);
    EXPECT_EQ(DBDatabaseTestAccess::WriteFailure(db), nullptr);
    EXPECT_EQ(db.GetAllRecords().Count(), added);
    db.Close();
    EXPECT_LE(std::filesystem::file_size(KeyPath()), limit);

    Open(db, test::kWriteFlags);
    DBDatabaseTestAccess::KeyFileOf(db).SetSizeLimit(limit);
    DBDatabaseTestAccess::SetCapacityMargins(db, margins);
    EXPECT_EQ(db.GetAllRecords().Count(), added);
    DBRecord record;
    fill(record, added);
    EXPECT_THROW(db.AddRecord(record, db.NextFreeRecordNumber()), CFileCapacityException);
    db.Close();
    EXPECT_LE(std::filesystem::file_size(KeyPath()), limit);
}

// A change that outgrows the margins reaches the limit half made: it becomes the database's
// write failure, nothing more is written, and the next open shows the last completed flush.
TEST_F(FileCapacityTest, AChangePastTheMarginsIsAWriteFailureNeverWritten)
{
    DBDatabase db;
    Open(db, test::kCreateFlags);
    for (int i = 0; i < 5; ++i) {
        DBRecord record;
        Fill(record, i);
        db.AddRecord(record, db.NextFreeRecordNumber());
    }
    db.FlushHeader();
    // No margins: the check lets every change start, and the limit stops one midway.
    DBDatabaseTestAccess::SetCapacityMargins(db, {0, 0});
    KeyFile& keys = DBDatabaseTestAccess::KeyFileOf(db);
    keys.SetSizeLimit(keys.SlotsEnd() + kCompressedSlotSize);
    bool refused = false;
    int flushed = 5;
    for (int i = 5; i < 2000 && !refused; ++i) {
        DBRecord record;
        Fill(record, i);
        record.SetField(10, CStyledString(std::string(3000, static_cast<char>('a' + i % 26))));
        try {
            db.AddRecord(record, db.NextFreeRecordNumber());
            db.FlushHeader();
            flushed = i + 1;
        } catch (const CFileCapacityException& e) {
            refused = true;
            EXPECT_NE(e.GetErrorMessage().find("refs.qdx"), std::string::npos);
        }
    }
    ASSERT_TRUE(refused);
    ASSERT_NE(DBDatabaseTestAccess::WriteFailure(db), nullptr);
    EXPECT_NE(dynamic_cast<const CFileCapacityException*>(DBDatabaseTestAccess::WriteFailure(db)),
              nullptr);
    EXPECT_THROW(db.FlushHeader(), CFileCapacityException);
    EXPECT_THROW(db.Close(), CFileCapacityException);

    Open(db, test::kWriteFlags);
    EXPECT_EQ(db.GetAllRecords().Count(), flushed);
    for (int i = 0; i < flushed; ++i)
        EXPECT_EQ(ReadId(db, i), std::to_string(1000 + i));
    db.Close();
}

} // namespace
} // namespace qx
