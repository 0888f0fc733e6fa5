// A session that changes nothing leaves both files exactly as they were, whatever it read;
// the leaf counts saved in the key file are read only when first needed.
#include <gtest/gtest.h>

#include <functional>

#include "database/storage/btree_cursor.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

using test::ReadBytes;

struct UnchangedCloseTest : test::DatabaseFixture {
    void Fill(int count)
    {
        DBDatabase db;
        Open(db, test::kCreateFlags);
        for (int i = 0; i < count; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(1000 + i));
            record.SetField(1, CStyledString("Author " + std::to_string(i % 37) + ", A."));
            record.SetField(4, CStyledString("Title number " + std::to_string(i)));
            record.SetField(20, CStyledString(std::to_string(1950 + i % 60)));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        db.Close();
    }
};

TEST_F(UnchangedCloseTest, ReadingSessionsWriteNothing)
{
    Fill(600);
    const auto data = ReadBytes(path);
    const auto key = ReadBytes(KeyPath());
    // Each session only reads; the last one also reads through the saved leaf counts.
    const std::vector<std::function<void(DBDatabase&)>> sessions = {
        [](DBDatabase&) {},
        [this](DBDatabase& db) {
            for (int32_t n : {0, 299, 599})
                EXPECT_FALSE(ReadId(db, n).empty());
            RecordSet found;
            TermIndex& authors = DBDatabaseTestAccess::Indexes(db).GetAuthorIndex();
            authors.LookupRecordSet(authors.TermKeyOf(CStyledString("Author 5, A.")), found);
            EXPECT_GT(found.Count(), 0);
        },
        [](DBDatabase& db) {
            BTreeCursor cursor(&DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().Tree());
            EXPECT_TRUE(cursor.MoveToIndex(20));
            EXPECT_EQ(cursor.CountObjectsBefore(), 20u);
        },
    };
    for (const auto& session : sessions) {
        DBDatabase db;
        Open(db, test::kWriteFlags);
        session(db);
        db.FlushHeader();
        db.Close();
        EXPECT_EQ(ReadBytes(path), data);
        EXPECT_EQ(ReadBytes(KeyPath()), key);
    }
}

TEST_F(UnchangedCloseTest, LeafCountsAreReadOnDemandAndKeptCurrent)
{
    Fill(300);
    DBDatabase db;
    Open(db, test::kWriteFlags);
    const LeafCountIndex& counts =
        DBDatabaseTestAccess::KeyFileOf(db).GetLeafCountIndex(3); // titles
    EXPECT_FALSE(counts.IsLoaded());
    // A change of the tree loads the saved counts first and keeps them current.
    AddRecord(db, "9999", "Another title");
    db.FlushHeader();
    EXPECT_TRUE(counts.IsLoaded());
    db.Close();

    Open(db, test::kWriteFlags);
    BTreeCursor cursor(&DBDatabaseTestAccess::Indexes(db).GetTitleIndex().Tree());
    const uint32_t objects = DBDatabaseTestAccess::Indexes(db).GetTitleIndex().Tree().ObjectCount();
    ASSERT_GT(objects, 1u);
    ASSERT_TRUE(cursor.MoveToIndex(objects - 1));
    EXPECT_TRUE(counts.IsLoaded());
    EXPECT_FALSE(counts.IsModified()); // the saved counts matched the tree
    EXPECT_FALSE(cursor.MoveNext());
    db.Close();
}

} // namespace
} // namespace qx
