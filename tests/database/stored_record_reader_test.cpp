// Stored records read on worker threads through copied pages: the same records the database
// reads, from disk and from the cache, with gaps, records whose chunks run over several leaves,
// formatted texts, a few fields only, a stale reader and a damaged leaf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/record.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/storage_damage.h"
#include "database/stored_record_reader.h"
#include "platform/parallel_for.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

using test::kCreateFlags;
using test::kReadFlags;

class StoredRecordReaderTest : public test::DatabaseFixture {
protected:
    // Enough records for a tree of three levels; every 50th is long enough to fill leaves of
    // its own, every 11th has a formatted author, and every 7th is deleted again.
    void Build()
    {
        Open(db, kCreateFlags);
        for (int i = 0; i < 3000; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            const size_t length = i % 50 == 49 ? 6000 : 40 + static_cast<size_t>(i % 13) * 37;
            record.SetField(4, CStyledString(std::string(length, static_cast<char>('a' + i % 26))));
            CStyledString author("Author " + std::to_string(i));
            if (i % 11 == 5) {
                author.Runs().SetSize(0);
                author.Runs().Add(FormatRun(FormatRun::kItalic, 0, "", 6));
                author.Runs().Add(FormatRun(0, 0, "", author.GetLength() - 6));
            }
            record.SetField(1, author);
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        for (int32_t n = 0; n < 3000; n += 7)
            db.DeleteRecord(n);
        db.Close();
    }
    std::vector<uint8_t> Image(DBRecord& record) { return ChunkedObjectTree::ArchiveImage(record); }

    DBDatabase db;
};

TEST_F(StoredRecordReaderTest, ReadsWhatTheDatabaseReadsOnSeveralThreads)
{
    Build();
    Open(db, kReadFlags);
    ASSERT_GE(DBDatabaseTestAccess::RecordTree(db).Header().height, 3);
    std::vector<int32_t> ascending;
    for (int32_t n = -1; n < 3010; ++n)
        ascending.push_back(n);
    const std::vector<int32_t> descending(ascending.rbegin(), ascending.rend());
    // From the file (nothing cached since the open), then from the cache; a list out of order
    // reads the same; so do a few fields (the others left empty), plain or formatted.
    FieldSet title(4), authorAndTitle(1);
    authorAndTitle.Set(4);
    struct Pass {
        const std::vector<int32_t>* numbers;
        const char* what;
        const FieldSet* fields = nullptr;
    };
    for (const Pass& pass : {Pass{&ascending, "from the file"}, Pass{&ascending, "cached"},
                             Pass{&descending, "descending"}, Pass{&ascending, "title", &title},
                             Pass{&descending, "author and title", &authorAndTitle}}) {
        const std::vector<int32_t>& numbers = *pass.numbers;
        const StoredRecordReader reader(db, numbers);
        std::vector<std::vector<uint8_t>> images(numbers.size());
        std::vector<int> found(numbers.size(), -1);
        std::vector<int32_t> loadedNumbers(numbers.size(), -2);
        ParallelFor(numbers.size() / 16 + 1, [&](size_t piece) {
            DBRecord record;
            StoredRecordReader::Buffers buffers;
            for (size_t i = piece * 16; i < std::min(numbers.size(), piece * 16 + 16); ++i) {
                // By the leaf found for the list, and by a descent of its own: the same.
                found[i] = reader.ReadListed(i, record, buffers, pass.fields);
                images[i] = Image(record);
                loadedNumbers[i] = record.GetRecordNumber();
                DBRecord again;
                if (reader.Read(numbers[i], again, buffers, pass.fields) != (found[i] == 1) ||
                    Image(again) != images[i])
                    found[i] = -1;
            }
        });
        for (size_t i = 0; i < numbers.size(); ++i) {
            const int32_t n = numbers[i];
            const bool stored = n >= 0 && n < 3000 && n % 7 != 0;
            ASSERT_EQ(found[i], stored) << n << ' ' << pass.what;
            if (!stored)
                continue;
            DBRecord expected;
            db.ReadRecord(expected, n);
            for (int field = 1; pass.fields && field <= kRecordFieldCount; ++field)
                if (!pass.fields->Contains(field))
                    expected.SetField(field, CStyledString());
            EXPECT_EQ(images[i], Image(expected)) << n << ' ' << pass.what;
            EXPECT_EQ(loadedNumbers[i], n);
        }
    }
    db.Close();
}

TEST_F(StoredRecordReaderTest, ReadsRecordsOffTheNumbersItWasMadeForWhenTheirPathsWereRead)
{
    Build();
    Open(db, kReadFlags);
    // Made for one record: the root's other children were not read.
    const std::vector<int32_t> one = {1500};
    const StoredRecordReader reader(db, one);
    DBRecord record;
    StoredRecordReader::Buffers buffers;
    ASSERT_TRUE(reader.Read(1500, record, buffers));
    EXPECT_EQ(record.GetRecordIdText(), "1501");
    EXPECT_THROW(reader.Read(1, record, buffers), CDatabaseDamageException);
    db.Close();
}

TEST_F(StoredRecordReaderTest, IsStaleOnceTheTreeChanges)
{
    Build();
    Open(db, test::kWriteFlags);
    const std::vector<int32_t> numbers = {1, 2};
    const StoredRecordReader reader(db, numbers);
    EXPECT_TRUE(reader.IsCurrent());
    DBRecord record;
    record.SetField(4, CStyledString(std::string(3000, 'x')));
    db.AddRecord(record, db.NextFreeRecordNumber());
    EXPECT_FALSE(reader.IsCurrent());
    db.Close();
}

TEST_F(StoredRecordReaderTest, DamagedLeafRaisesDamage)
{
    Build();
    uint32_t leaf = 0;
    {
        Open(db, kReadFlags);
        leaf = DBDatabaseTestAccess::RecordTree(db).Header().firstLeaf;
        db.Close();
    }
    test::Patch(path, leaf, std::vector<uint8_t>(64, 0x5A));
    Open(db, kReadFlags);
    const std::vector<int32_t> numbers = {1};
    const StoredRecordReader reader(db, numbers);
    DBRecord record;
    StoredRecordReader::Buffers buffers;
    EXPECT_THROW(reader.Read(1, record, buffers), CDatabaseDamageException);
    db.Close();
}

} // namespace
} // namespace qx
