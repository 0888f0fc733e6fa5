// What opening finds beside or inside a database that a process left behind: a damaged
// journal, a journal waiting while a reader opens, a damaged key file; and writes to a
// database opened read-only.
#include <gtest/gtest.h>

#include <functional>

#include "database/db_open_command.h"
#include "database/storage/journal_format.h"
#include "foundation/messages/messages.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::kCreateFlags;
using test::kReadFlags;
using test::kWriteFlags;
using test::ReadBytes;
using Bytes = std::vector<uint8_t>;

// The data file alone, written as a process that dies before the key file would leave it.
BTPagedFile& DataFileOf(DBDatabase& db)
{
    return DBDatabaseTestAccess::DataFile(db);
}

constexpr size_t kJournalHeaderSize = 40;
constexpr size_t kEntryHeaderSize = 24;
// Offsets in a new database's header (empty title and comment): the title index's tree.
constexpr size_t kTitleTreeAt = 16 + 2 + 8 + 6 * 22;

struct OpenFindingsTest : test::DatabaseFixture {
    // Three records flushed, then forty more written to the data file only, and the process
    // gone: the journal holds what the forty overwrote. Answers the checkpoint's data length.
    // With `keyFileToo`, the key file's pages were written as well.
    uint64_t MakeInterruptedFlush(bool keyFileToo = false)
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        for (const char* id : {"10", "20", "30"})
            AddRecord(db, id);
        db.FlushHeader();
        const uint64_t checkpoint = fs::file_size(path);
        for (int i = 0; i < 40; ++i)
            AddRecord(db, std::to_string(100 + i), std::string(300, static_cast<char>('a' + i)));
        if (keyFileToo)
            DBDatabaseTestAccess::KeyFileOf(db).FlushHeader();
        DataFileOf(db).FlushHeader();
        db.Abort(); // the journal stays, as after a kill
        EXPECT_TRUE(fs::exists(Journal()));
        return checkpoint;
    }
    fs::path Journal() const { return JournalPathFor(path); }
    // Opens through the command; answers the single message shown, "" when it opened.
    std::string OpenRefused(unsigned flags)
    {
        prompt.Clear();
        DBDatabase db;
        db.SetPath(path);
        CFileException error;
        EXPECT_THROW(OpenDatabase(db, flags, &error), CUserException);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(prompt.Shown().size(), 1u);
        return prompt.Shown().empty() ? std::string() : prompt.Shown()[0].text;
    }
    int32_t RecordCount()
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        const int32_t count = db.GetAllRecords().Count();
        for (int32_t n = 0; n < count; ++n)
            EXPECT_EQ(ReadId(db, n), std::to_string(10 * (n + 1)));
        db.Close();
        return count;
    }
};

TEST_F(OpenFindingsTest, ADamagedJournalIsKeptAndTheOpenRefusedWithWhatHappened)
{
    struct Case {
        const char* what;
        unsigned detailId;
        std::function<void(uint64_t checkpoint)> damage;
        bool keyFileToo = false;
    };
    const auto flip = [this](uint64_t at) {
        const Bytes bytes = ReadBytes(Journal());
        test::Patch(Journal(), at, {static_cast<uint8_t>(bytes.at(at) ^ 0x40)});
    };
    const Case cases[] = {
        {"journal header byte", IDS_JOURNAL_BAD_HEADER, [&](uint64_t) { flip(10); }},
        {"first entry byte", IDS_JOURNAL_BAD_ENTRY,
         [&](uint64_t) { flip(kJournalHeaderSize + kEntryHeaderSize + 5); }},
        {"data file cut short", IDS_JOURNAL_DATA_FILE_SHORT,
         [&](uint64_t checkpoint) { fs::resize_file(path, checkpoint - 1024); }},
        {"journal cut short", IDS_JOURNAL_CUT,
         [&](uint64_t) { fs::resize_file(Journal(), fs::file_size(Journal()) - 7); }},
        {"key file cut short", IDS_JOURNAL_KEY_FILE_SHORT,
         [&](uint64_t) { fs::resize_file(KeyPath(), 2048); }, true},
    };
    for (const Case& c : cases) {
        const uint64_t checkpoint = MakeInterruptedFlush(c.keyFileToo);
        c.damage(checkpoint);
        const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath()),
                    journal = ReadBytes(Journal());

        const std::string text = OpenRefused(kWriteFlags);
        EXPECT_NE(text.find(LoadResourceString(IDS_DATABASE_DAMAGED)), std::string::npos) << c.what;
        const std::string detail = FormatString(LoadResourceString(c.detailId), {"1"});
        EXPECT_NE(text.find(detail), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find("refs.qdt-journal.damaged"), std::string::npos) << text;
        // Nothing was applied or removed, and a copy went aside.
        EXPECT_EQ(ReadBytes(path), data) << c.what;
        EXPECT_EQ(ReadBytes(KeyPath()), key) << c.what;
        EXPECT_EQ(ReadBytes(Journal()), journal) << c.what;
        EXPECT_EQ(ReadBytes(dir.File("refs.qdt-journal.damaged")), journal) << c.what;
        // It stays refused: the next open finds the same journal, and its copy is not made
        // again.
        OpenRefused(kWriteFlags);
        EXPECT_TRUE(fs::exists(Journal()));
        EXPECT_FALSE(fs::exists(dir.File("refs.qdt-journal.damaged2"))) << c.what;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove(entry.path());
    }
}

TEST_F(OpenFindingsTest, OnlyEntriesPastTheLastSyncAreSkipped)
{
    // What a kill leaves while entries were written and before their sync: bytes past the
    // length the header names, a whole entry, then a torn one.
    MakeInterruptedFlush();
    Bytes journal = ReadBytes(Journal());
    const uint8_t* count = journal.data() + kJournalHeaderSize + 16;
    const size_t length = count[0] | count[1] << 8 | count[2] << 16;
    const Bytes entry(journal.begin() + kJournalHeaderSize,
                      journal.begin() + kJournalHeaderSize + kEntryHeaderSize + length);
    journal.insert(journal.end(), entry.begin(), entry.end());
    journal.insert(journal.end(), entry.begin(), entry.begin() + 100);
    test::WriteBytes(Journal(), journal);
    EXPECT_EQ(RecordCount(), 3);
    EXPECT_FALSE(fs::exists(Journal()));
}

TEST_F(OpenFindingsTest, AReadOnlyOpenNeverShowsAnInterruptedFlush)
{
    MakeInterruptedFlush();
    const Bytes data = ReadBytes(path), journal = ReadBytes(Journal());
    {
        DBDatabase db;
        db.SetPath(path);
        EXPECT_EQ(db.Open(kReadFlags).status, DatabaseOpenResult::journalPending);
        EXPECT_FALSE(db.IsOpen());
    }
    const std::string text = OpenRefused(kReadFlags);
    EXPECT_EQ(text, FormatString(LoadResourceString(IDS_JOURNAL_PENDING_READ_ONLY), {"refs.qdt"}));
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(Journal()), journal);
    // A writer puts the last completed flush back; readers are welcome after it.
    EXPECT_EQ(RecordCount(), 3);
    DBDatabase db;
    Open(db, kReadFlags);
    EXPECT_EQ(db.GetAllRecords().Count(), 3);
    db.Close();
}

TEST_F(OpenFindingsTest, WritesToAReadOnlyDatabaseRaiseTheReadOnlyError)
{
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        AddRecord(db, "10");
        db.Close();
    }
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    DBDatabase db;
    Open(db, kReadFlags);
    const auto expectReadOnly = [&](const char* what, const std::function<void()>& write) {
        try {
            write();
            ADD_FAILURE() << what << " answered as if it stored";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied) << what;
        }
    };
    DBRecord record;
    db.ReadRecord(record, 0);
    expectReadOnly("AddRecord", [&] {
        DBRecord added;
        added.SetRecordIdText("20");
        db.AddRecord(added, db.NextFreeRecordNumber());
    });
    expectReadOnly("UpdateRecord", [&] { db.UpdateRecord(record); });
    expectReadOnly("DeleteRecord", [&] { db.DeleteRecord(0); });
    expectReadOnly("StoreObject", [&] { db.StoreObject(record, 7); });
    EXPECT_EQ(db.GetAllRecords().Count(), 1);
    // Pages of the read-only files changed behind the record operations cannot be stored.
    NumberKeyTree& records = DBDatabaseTestAccess::RecordTree(db);
    records.GetPage(records.Header().root).MarkDirty();
    expectReadOnly("FlushHeader", [&] { db.FlushHeader(); });
    db.Abort();
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(KeyPath()), key);
}

TEST_F(OpenFindingsTest, KeyFileDamageIsFoundAtOpenWithTheRebuildPrompt)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"title index root outside the key file",
         [&] {
             test::Patch(path, kTitleTreeAt, {0x00, 0xFC, 0xFF, 0x00});
         }},
        {"title index root of the wrong level",
         [&] {
             test::Patch(path, kTitleTreeAt + 20, {0x02, 0x00});
         }},
        {"sort index 0 count",
         [&] {
             DBDatabase db;
             Open(db, kWriteFlags);
             BTreeHeader h = DBDatabaseTestAccess::Indexes(db).GetSortIndex(0).Header();
             ++h.itemCount;
             DBDatabaseTestAccess::Indexes(db).GetSortIndex(0).SetHeader(h);
             db.Close();
         }},
        {"key file free list head",
         [&] {
             test::Patch(KeyPath(), 22, {0x01, 0x02, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        {
            DBDatabase db;
            Open(db, kCreateFlags);
            for (const char* id : {"10", "20", "30"})
                AddRecord(db, id, std::string("Title ") + id);
            db.Close();
        }
        c.damage();
        const Bytes data = ReadBytes(path);
        // Read-only: no question that could only fail; what is wrong and what to do.
        EXPECT_EQ(OpenRefused(kReadFlags),
                  FormatString(LoadResourceString(IDS_KEY_FILE_DAMAGED_READ_ONLY), {"refs.qdx"}))
            << c.what;
        EXPECT_EQ(ReadBytes(path), data) << c.what;
        prompt.Answer({IDCANCEL});
        const std::string text = OpenRefused(kWriteFlags);
        EXPECT_EQ(text, FormatString(LoadResourceString(IDS_KEY_FILE_DAMAGED), {"refs.qdx"}))
            << c.what;
        EXPECT_EQ(ReadBytes(path), data) << c.what;

        prompt.Answer({IDOK});
        rebuilder.keyFileCaptions.clear();
        DBDatabase db;
        Open(db, kWriteFlags);
        EXPECT_EQ(rebuilder.keyFileCaptions, std::vector<unsigned>{IDS_REBUILDING_KEY_FILE})
            << c.what;
        RecordSet found;
        TermIndex& titles = DBDatabaseTestAccess::Indexes(db).GetTitleIndex();
        titles.LookupRecordSet(titles.TermKeyOf(CStyledString("Title 20")), found);
        EXPECT_TRUE(found.Contains(1)) << c.what;
        EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(0).Header().itemCount, 3u)
            << c.what;
        db.Close();
        prompt.Clear();
        DBDatabase again;
        Open(again, kWriteFlags);
        EXPECT_TRUE(prompt.Shown().empty()) << c.what;
        again.Close();
    }
}

// A read-only open never offers what it cannot do: a missing key file is refused with the
// reason, and an empty data file is said to be empty, not damaged.
TEST_F(OpenFindingsTest, AReadOnlyOpenSaysWhyItCannotRebuildAndAnEmptyFileIsEmpty)
{
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        AddRecord(db, "10");
        db.Close();
    }
    fs::remove(KeyPath());
    EXPECT_EQ(OpenRefused(kReadFlags),
              FormatString(LoadResourceString(IDS_KEY_FILE_REBUILD_READ_ONLY), {"refs.qdx"}));
    EXPECT_FALSE(fs::exists(KeyPath()));

    fs::resize_file(path, 0);
    for (const unsigned flags : {kReadFlags, kWriteFlags})
        EXPECT_EQ(OpenRefused(flags), "refs.qdt could not be opened: the file is empty.");
}

} // namespace
} // namespace qx
