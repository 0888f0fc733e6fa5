// A database whose key file nears the largest size its format allows refuses the next change
// with that cause, before touching anything, and keeps every record stored before it. The
// limit is brought down to a few hundred kilobytes past the file's end.
#include <gtest/gtest.h>

#include "database/storage/file_capacity.h"
#include "tests/database/database_fixture.h"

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
    KeyFile& keys = db.GetKeyFile();
    keys.SetSizeLimit(keys.SlotsEnd() + keys.CachedPageCount() * kCompressedSlotSize +
                      (uint64_t{1} << 20));
    db.SetCapacityMargins({uint64_t{256} << 10, uint64_t{64} << 10});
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
    // Refused untouched: the database still holds exactly the records before, and closes.
    EXPECT_EQ(db.GetAllRecords().Count(), added);
    const uint64_t limit = keys.SizeLimit();
    EXPECT_GT(keys.RoomAfterWriteBack(), 0u);
    db.Close();
    EXPECT_LE(std::filesystem::file_size(KeyPath()), limit);

    Open(db, test::kWriteFlags);
    EXPECT_EQ(db.GetAllRecords().Count(), added);
    for (int i = 0; i < added; i += std::max(1, added / 20))
        EXPECT_EQ(ReadId(db, i), std::to_string(1000 + i));
    RecordSet found;
    TermIndex& authors = db.GetIndexes().GetAuthorIndex();
    authors.LookupRecordSet(authors.TermKeyOf(CStyledString("Author3, A.")), found);
    EXPECT_TRUE(found.Contains(3));
    db.Close();
}

} // namespace
} // namespace qx
