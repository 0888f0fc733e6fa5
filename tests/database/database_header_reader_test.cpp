/*
 * Writes database files in several header layouts and checks that DatabaseHeaderReader gets the
 * right sorts, numbering and records out of each. For the older versions, a Tail lays down header
 * bytes by hand and WriteSynthetic puts them behind the live trees of a SyntheticDataFile. The
 * file is closed before a reader opens it read-only, so the two meet only through the bytes on
 * disk. The current version is written by DBDatabase itself instead. The refusal tests patch, cut
 * or overfill such files and check the cause given, and that the reader does not stay open.
 */
#include "database/database_header_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/archived_object.h"
#include "database/index/sort_order_setting.h"
#include "database/record.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;
using test::DatabaseFixture;
using test::kCreateFlags;
using test::kReadFlags;
using test::kWriteFlags;
using test::ReadBytes;

// A data file of an older version, written by hand: the paged-file header, the three
// data-file trees (real: records can be added), then a tail of header bytes given as they
// stand in the file, so the reader's layouts are checked against bytes and not against the
// code that reads them.
class SyntheticDataFile : public BTPagedFile {
public:
    explicit SyntheticDataFile(uint16_t version) : BTPagedFile(kDatabaseFileKind, version) {}
    // WriteSynthetic closes the file itself, so the abort is for a test that leaves early, such as
    // by an exception while the records are added.
    ~SyntheticDataFile() override
    {
        if (IsOpen())
            Abort();
    }
    // The trees are attached to this file after the base has set up its own header and before any
    // record or named object is added through them.
    void InitHeader() override
    {
        BTPagedFile::InitHeader();
        records.Attach(this);
        groups.Attach(this);
        named.Attach(this);
    }
    // The order of these calls is the file layout: base header, record tree, group tree,
    // named-object tree, then the tail. The tail goes out as raw bytes and is not read back on
    // loading, so this class can write an old header but does not check one.
    void SerializeHeader(CArchive& ar) override
    {
        BTPagedFile::SerializeHeader(ar);
        records.Serialize(ar);
        groups.Serialize(ar);
        named.Serialize(ar);
        if (ar.IsStoring())
            ar.Write(tail.data(), tail.size());
    }
    NumberKeyTree records;
    TextKeyTree groups;
    NamedObjectTree named;
    Bytes tail;
};

// Builds header bytes in file order. Each call appends and returns the same Tail, so a chain of
// calls reads like the layout it writes.
struct Tail {
    Bytes bytes;
    // Low byte first, whatever the byte order of the machine: 1000 (0x03E8) is stored as E8 03.
    Tail& U16(uint16_t v) { return Raw({uint8_t(v), uint8_t(v >> 8)}); }
    Tail& U32(uint32_t v)
    {
        return Raw({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    Tail& Raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // A valid one-leaf tree header whose values show if the reader slips by a byte.
    Tail& Tree(uint32_t tag)
    {
        // Five u32 and one u16 make 22 bytes. The values depend on the tag, so each tree can be
        // told apart: tag 4 gives 1024 + 4 * 2048 = 9216 for the first three fields.
        return U32(1024 + tag * 2048)
            .U32(1024 + tag * 2048)
            .U32(1024 + tag * 2048)
            .U32(tag)
            .U32(tag)
            .U16(1);
    }
    // A serialised sort index: empty tree, then a one-key SortSpec (code, ascending, empty first).
    Tail& Sort(uint8_t code)
    {
        // An empty tree header takes the same 22 bytes as one written by Tree(). With the 26 bytes
        // of the spec, each sort index fills 48 bytes.
        Raw(Bytes(22, 0));
        Bytes spec(26, 0);
        spec[0] = 1;
        spec[1] = code;
        spec[3] = 1;
        spec[25] = 0x80;
        return Raw(spec);
    }
};

// The tail of version 1000 (784-1023): no journal tree, seven sort indexes, 1030 numbering.
Bytes Tail1000(uint32_t start, uint32_t increment)
{
    Tail t;
    // Tag 6 is left out where the journal tree would stand. A reader that expected a tree there
    // would take every later field from the wrong place.
    for (uint32_t tree : {4, 5, 7, 8, 9, 10, 11})
        t.Tree(tree);
    for (uint8_t i = 0; i < 7; ++i)
        t.Sort(static_cast<uint8_t>(20 + i));
    // The starting ID follows two u16 fields here, so it lies 4 bytes into the numbering. In
    // version 769 it lies 8 bytes in.
    t.U16(3).U16(0).U32(start).U32(increment).U16(2).U32(0xDEADBEEF);
    return t.bytes;
}

// The tail of version 769: no journal or word-prefix tree, a term tree after the title tree,
// seven sort indexes, five u32 numbering fields.
Bytes Tail769(uint32_t start, uint32_t increment)
{
    Tail t;
    // Seven trees, as in version 1000, but not the same seven: 77 marks the extra term tree. The
    // sorts therefore start at the same offset in both versions, while the trees before them have
    // other meanings.
    for (uint32_t tree : {4, 5, 7, 77, 8, 9, 10})
        t.Tree(tree);
    for (uint8_t i = 0; i < 7; ++i)
        t.Sort(static_cast<uint8_t>(30 + i));
    t.U32(2).U32(1).U32(start).U32(increment).U32(4);
    return t.bytes;
}

// The tail of version 1029 announcing `count` sort indexes (none follow beyond the count).
Bytes Tail1029(uint16_t count)
{
    Tail t;
    for (uint32_t tree = 4; tree <= 11; ++tree)
        t.Tree(tree);
    t.U16(count);
    // At most eight sorts are written, so a count of 55 promises far more than the tail holds. In
    // this version a u32 follows each sort.
    for (uint16_t i = 0; i < std::min<uint16_t>(count, 8); ++i)
        t.Sort(static_cast<uint8_t>(40 + i)).U32(0x12345678);
    t.U16(1).U16(1).U32(100).U32(5).U16(0).U32(0);
    t.Tree(12);
    t.Raw({3, 0, 0, 0, 0xFF, 0xFE, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0}); // DuplicateOptions
    return t.bytes;
}

struct DatabaseHeaderReaderTest : DatabaseFixture {
    // A file of the version with the tail and two records (numbers 0 and 1), and the named
    // object SORT 0 when its image is given.
    void WriteSynthetic(uint16_t version, Bytes tail, const Bytes& sortImage = {})
    {
        SyntheticDataFile file(version);
        file.SetPath(path);
        file.tail = std::move(tail);
        CFileException error;
        ASSERT_TRUE(file.OpenFile(kCreateFlags, &error));
        if (!sortImage.empty()) {
            test::Blob image;
            image.bytes = sortImage;
            file.named.AddObject(image, kTagSortIndexes, 0);
        }
        // The IDs 70 and 71 differ from the record numbers 0 and 1, so a test that reads an ID
        // back cannot pass by getting the number instead.
        for (int32_t n : {0, 1}) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(70 + n));
            record.SetRecordNumber(n);
            file.records.AddObject(record, static_cast<uint32_t>(n));
        }
        file.Close();
    }
    void OpenReader(DatabaseHeaderReader& reader, const std::filesystem::path& at)
    {
        reader.SetPath(at);
        CFileException error;
        ASSERT_TRUE(reader.OpenFile(kReadFlags, &error)) << error.GetErrorMessage();
    }
    std::string RecordId(DatabaseHeaderReader& reader, uint32_t number)
    {
        DBRecord record;
        EXPECT_TRUE(reader.GetRecordTree().ReadObjectInto(record, NumberKeyTree::MainKey(number)));
        return record.GetRecordIdText();
    }
    // Passes only when opening throws an E with this cause and this path. A normal return, true or
    // false, is reported as a failure, and an exception of another type leaves the function and
    // fails the test.
    template <class E> void ExpectRefused(const std::filesystem::path& at, int cause)
    {
        DatabaseHeaderReader reader;
        reader.SetPath(at);
        CFileException error;
        try {
            reader.OpenFile(kReadFlags, &error);
            ADD_FAILURE() << "opened";
        } catch (const E& e) {
            EXPECT_EQ(e.m_cause, cause);
            EXPECT_EQ(e.m_strFileName, at);
        }
        EXPECT_FALSE(reader.IsOpen());
    }
};

TEST_F(DatabaseHeaderReaderTest, Version1000TakesSevenSortsAndTheTailNumbering)
{
    // The header fills slots 0 to 6 with codes 20 to 26. Slot 7 has no sort in the file, so it
    // must come from the custom sort in the defaults, here code 9, and be marked as not
    // maintained.
    DatabaseDefaults defaults = DatabaseDefaults::FromSettings();
    defaults.customSort = SortSpec();
    defaults.customSort.AddKey({9, 1});
    WriteSynthetic(1000, Tail1000(500, 7));
    const Bytes before = ReadBytes(path);

    DatabaseHeaderReader reader(defaults);
    OpenReader(reader, path);
    EXPECT_EQ(reader.GetVersion(), 1000);
    EXPECT_EQ(reader.GetHeaderSortCount(), 7u);
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(reader.GetSortSpec(i).keys[0].keyCode, 20 + i) << i;
    EXPECT_EQ(reader.GetSortSpec(7).keys[0].keyCode, 9);
    EXPECT_FALSE(reader.GetSortSpec(7).maintained);
    for (unsigned i = 8; i < kSortIndexCount; ++i)
        EXPECT_EQ(reader.GetSortSpec(i).keyCount, 0) << i;
    EXPECT_EQ(reader.startingRecordId, 500u);
    EXPECT_EQ(reader.recordIdIncrement, 7u);
    EXPECT_EQ(RecordId(reader, 0), "70");
    EXPECT_EQ(RecordId(reader, 1), "71");
    reader.Close();
    EXPECT_EQ(ReadBytes(path), before); // never written
}

TEST_F(DatabaseHeaderReaderTest, Version769ReadsItsOwnLayout)
{
    WriteSynthetic(769, Tail769(1000, 25));
    DatabaseHeaderReader reader;
    OpenReader(reader, path);
    EXPECT_EQ(reader.GetHeaderSortCount(), 7u);
    // The sort codes start at 30, so the last of the seven, in slot 6, has 30 + 6 = 36.
    EXPECT_EQ(reader.GetSortSpec(6).keys[0].keyCode, 36);
    EXPECT_EQ(reader.startingRecordId, 1000u); // the tail's third and fourth u32
    EXPECT_EQ(reader.recordIdIncrement, 25u);
    EXPECT_EQ(RecordId(reader, 1), "71");
}

TEST_F(DatabaseHeaderReaderTest, Version1029KeepsItsSortsAndDuplicateTree)
{
    WriteSynthetic(1029, Tail1029(8));
    DatabaseHeaderReader reader;
    OpenReader(reader, path);
    EXPECT_EQ(reader.GetHeaderSortCount(), 8u);
    EXPECT_EQ(reader.GetSortSpec(7).keys[0].keyCode, 47); // the header replaces the custom sort
    // Tag 12 gives the root 1024 + 12 * 2048 = 25600. It matches only if the reader has stepped
    // over all eight sorts with their extra u32 and the numbering before this tree.
    EXPECT_EQ(reader.GetDuplicateIndex().Tree().Header().root, 1024u + 12 * 2048);
    EXPECT_EQ(reader.GetDuplicateOptions().fieldCount, 3);
    EXPECT_EQ(reader.startingRecordId, 100u);
}

TEST_F(DatabaseHeaderReaderTest, Version1030TakesItsSettingsFromTheNamedObjects)
{
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        AddRecord(db, "10", "First");
        DBDatabaseTestAccess::Indexes(db).GetSortSpec(3).keyCount = 1;
        DBDatabaseTestAccess::Indexes(db).GetSortSpec(3).keys[0] = {45, 1};
        // SetNumbering and SetKeyRules take a whole set of values. The current set is read first
        // and changed in part, so the other fields keep what they had.
        DataHeaderNumbering numbering = db.GetNumbering();
        numbering.startingRecordId = 300;
        numbering.recordIdIncrement = 3;
        db.SetNumbering(numbering);
        DBDatabase::KeyRules rules = DBDatabaseTestAccess::KeyRules(db);
        rules.language = 5;
        db.SetKeyRules(rules);
        db.SetTitle("Library");
        db.Close();
    }
    DatabaseHeaderReader reader;
    OpenReader(reader, path);
    EXPECT_EQ(reader.GetVersion(), kDatabaseVersion);
    EXPECT_EQ(reader.GetTitle(), "Library");
    // This version has no sorts in the header itself, so the count is 0 although the specs below
    // are filled.
    EXPECT_EQ(reader.GetHeaderSortCount(), 0u);
    EXPECT_EQ(reader.GetSortSpec(3).keys[0].keyCode, 45); // from SORT 0
    EXPECT_TRUE(reader.GetSortSpec(1).maintained);
    EXPECT_EQ(reader.startingRecordId, 300u);
    EXPECT_EQ(reader.recordIdIncrement, 3u);
    EXPECT_EQ(reader.GetLanguageSort().GetLanguage(), 5);
    EXPECT_EQ(reader.GetGenericStopList().GetSize(), 7u);
    EXPECT_EQ(RecordId(reader, 0), "10");
}

TEST_F(DatabaseHeaderReaderTest, RefusesWhatIsNotADatabaseItCanRead)
{
    WriteSynthetic(1000, Tail1000(10, 10));
    const std::filesystem::path copy = dir.File("copy.qdt");
    // Each call starts again from the intact file and overwrites the last copy, so a refusal is
    // due to its own patch and not to an earlier one.
    const auto variant = [&](uint64_t at, const Bytes& bytes) {
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        test::Patch(copy, at, bytes);
        return copy;
    };
    ExpectRefused<CArchiveException>(variant(0, {0xB5}), CArchiveException::badSchema);
    ExpectRefused<CArchiveException>(variant(10, {1}), CArchiveException::badSchema);
    ExpectRefused<CArchiveException>(variant(12, {0x03, 0x80}),
                                     CArchiveException::endOfFile); // a key file
    ExpectRefused<CArchiveException>(variant(14, {0x00, 0x80}), CArchiveException::endOfFile);
    // A title of 1000 characters runs past the header area into the pages.
    ExpectRefused<CArchiveException>(variant(16, {0xFF, 0xE8, 0x03}), CArchiveException::badIndex);
    // A comment of two gigabytes is refused before anything is kept for it.
    ExpectRefused<CArchiveException>(variant(17, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                                     CArchiveException::badIndex);

    // Only eight sorts follow the count of 55. The expected cause is badIndex and not endOfFile,
    // so the count must be refused before the reader runs out of sorts.
    WriteSynthetic(1029, Tail1029(55));
    ExpectRefused<CArchiveException>(path, CArchiveException::badIndex);

    std::filesystem::resize_file(path, 10);
    ExpectRefused<CArchiveException>(path, CArchiveException::endOfFile);
}

TEST_F(DatabaseHeaderReaderTest, SortObjectCountIsBounded)
{
    // Tries both sides of the limit: 54 sorts in the named object are read, 55 are refused. The
    // header tail holds only seven, so slot 53 can get its code, 53 % 40 + 1 = 14, from the object
    // alone.
    for (uint16_t count : {54, 55}) {
        Tail image;
        image.U16(count);
        for (uint16_t i = 0; i < count; ++i)
            image.Sort(static_cast<uint8_t>(i % 40 + 1));
        WriteSynthetic(1000, Tail1000(10, 10), image.bytes);
        if (count == 54) {
            DatabaseHeaderReader reader;
            OpenReader(reader, path);
            EXPECT_EQ(reader.GetSortSpec(53).keys[0].keyCode, 53 % 40 + 1);
        } else {
            ExpectRefused<CArchiveException>(path, CArchiveException::badIndex);
        }
    }
}

TEST_F(DatabaseHeaderReaderTest, RefusesToOpenForWriting)
{
    WriteSynthetic(1000, Tail1000(10, 10));
    const Bytes before = ReadBytes(path);
    // Refusal here is a false return with accessDenied, not an exception. The create flags matter
    // most, since a create that went through would empty the file; the byte comparison at the end
    // would show it.
    for (unsigned flags : {kWriteFlags, kCreateFlags}) {
        DatabaseHeaderReader reader;
        reader.SetPath(path);
        CFileException error;
        EXPECT_FALSE(reader.OpenFile(flags, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(ReadBytes(path), before);
}

} // namespace
} // namespace qx
