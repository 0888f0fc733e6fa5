#include "database/storage/journal_format.h"
#include "database/storage/journal_rollback.h"
#include "database/storage/journal_writer.h"

#include <gtest/gtest.h>

#include "database/database_flush_ahead.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::DatabaseFixture;
using test::kCreateFlags;
using test::kWriteFlags;
using test::ReadBytes;
using Bytes = std::vector<uint8_t>;

// The data file alone, written as a process that dies before the key file would leave it.
BTPagedFile& DataFileOf(DBDatabase& db)
{
    return DBDatabaseTestAccess::DataFile(db);
}

struct RollbackJournalTest : DatabaseFixture {
    // The files of a process that died now: copied, with the journal, beside a new name.
    fs::path CopyAsDied(const std::string& name)
    {
        const fs::path to = dir.File(name + ".qdt");
        const auto copy = [](const fs::path& from, const fs::path& at) {
            if (fs::exists(from))
                fs::copy_file(from, at, fs::copy_options::overwrite_existing);
        };
        copy(path, to);
        copy(KeyPath(), fs::path(to).replace_extension(".qdx"));
        copy(JournalPathFor(path), JournalPathFor(to));
        return to;
    }
    std::vector<std::string> Ids(DBDatabase& db)
    {
        std::vector<std::string> ids;
        for (int32_t n = db.GetAllRecords().NextMember(-1); n >= 0;
             n = db.GetAllRecords().NextMember(n))
            ids.push_back(ReadId(db, n));
        return ids;
    }
};

TEST_F(RollbackJournalTest, ADeathBetweenTheTwoFilesOfAFlushGoesBackToTheFlushBefore)
{
    DBDatabase db;
    Open(db, kCreateFlags);
    for (const char* id : {"10", "20", "30"})
        AddRecord(db, id, std::string("Title ") + id);
    db.FlushHeader();
    EXPECT_FALSE(fs::exists(JournalPathFor(path)));
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    for (int i = 0; i < 40; ++i)
        AddRecord(db, std::to_string(100 + i), std::string(300, static_cast<char>('a' + i % 26)));
    DataFileOf(db).FlushHeader(); // the data file is written, the key file not yet
    const fs::path died = CopyAsDied("died");
    db.FlushHeader();
    db.Close();

    EXPECT_TRUE(fs::exists(JournalPathFor(died)));
    DBDatabase back;
    Open(back, kWriteFlags, died);
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(Ids(back), (std::vector<std::string>{"10", "20", "30"}));
    RecordSet found;
    DBDatabaseTestAccess::Indexes(back).GetTitleIndex().LookupRecordSet(
        DBDatabaseTestAccess::Indexes(back).GetTitleIndex().TermKeyOf(CStyledString("Title 20")),
        found);
    EXPECT_TRUE(found.Contains(1));
    back.Abort();
    EXPECT_EQ(ReadBytes(died), data); // exactly the bytes of the last flush
    EXPECT_EQ(ReadBytes(fs::path(died).replace_extension(".qdx")), key);
    EXPECT_FALSE(fs::exists(JournalPathFor(died)));
}

// Under a small page limit, evictions between two flushes write back batches of pages over
// those of the last flush (one journal sync per batch); a death then still goes back exactly.
TEST_F(RollbackJournalTest, BatchedWriteBacksBetweenFlushesGoBackToTheFlushBefore)
{
    DBDatabase db;
    Open(db, kCreateFlags);
    for (int i = 0; i < 60; ++i)
        AddRecord(db, std::to_string(10 + i), "Title " + std::to_string(i) + std::string(200, 'k'));
    db.FlushHeader();
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    DBDatabaseTestAccess::KeyFileOf(db).SetPageLimit(6);
    for (int i = 0; i < 200; ++i) {
        AddRecord(db, std::to_string(500 + i),
                  std::to_string(i % 7) + " Other " + std::to_string(i) + std::string(200, 'q'));
        // The index sets wait for the header write; a walk of a tree (a range search) writes them.
        if (i % 50 == 49)
            DBDatabaseTestAccess::Indexes(db).GetDuplicateIndex().Tree();
    }
    EXPECT_NE(ReadBytes(KeyPath()), key); // pages of the last flush were overwritten
    const fs::path died = CopyAsDied("died");
    db.FlushHeader();
    db.Close();

    DBDatabase back;
    Open(back, kWriteFlags, died);
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(Ids(back).size(), 60u);
    back.Abort();
    EXPECT_EQ(ReadBytes(died), data);
    EXPECT_EQ(ReadBytes(fs::path(died).replace_extension(".qdx")), key);

    // The live database kept every record through the evictions.
    DBDatabase reopened;
    Open(reopened, kWriteFlags);
    EXPECT_EQ(Ids(reopened).size(), 260u);
    reopened.Abort();
}

// A commit written ahead in steps: a death after any step goes back exactly to the commit
// before, and the commit that follows keeps every record. With nothing changed, the steps
// write nothing and start no journal.
TEST_F(RollbackJournalTest, ACommitWrittenAheadInStepsGoesBackToTheCommitBefore)
{
    DBDatabase db;
    Open(db, kCreateFlags);
    for (int i = 0; i < 30; ++i)
        AddRecord(db, std::to_string(10 + i), "Title " + std::to_string(i));
    db.FlushHeader();
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    const std::vector<std::string> committed = Ids(db);
    DBDatabaseTestAccess::KeyFileOf(db).SetPageLimit(40);
    for (int i = 0; i < 300; ++i)
        AddRecord(db, std::to_string(500 + i),
                  std::to_string(i % 7) + " Other words " + std::to_string(i) +
                      std::string(150, static_cast<char>('a' + i % 26)));

    DatabaseFlushAhead ahead(db);
    std::vector<fs::path> deaths;
    while (ahead.Step())
        deaths.push_back(CopyAsDied("died" + std::to_string(deaths.size())));
    EXPECT_TRUE(ahead.IsDone());
    EXPECT_GT(deaths.size(), 10u); // eight indexes, pages, syncs, header areas
    EXPECT_EQ(DBDatabaseTestAccess::DataFile(db).DirtyPageCount(), 0u);
    EXPECT_EQ(DBDatabaseTestAccess::KeyFileOf(db).DirtyPageCount(), 0u);
    EXPECT_NE(ReadBytes(KeyPath()), key); // pages were written over the last commit's
    db.FlushHeader();
    EXPECT_FALSE(fs::exists(JournalPathFor(path)));

    for (const fs::path& died : deaths) {
        SCOPED_TRACE(died.filename().string());
        DBDatabase back;
        Open(back, kWriteFlags, died);
        EXPECT_TRUE(prompt.Shown().empty());
        EXPECT_EQ(Ids(back), committed);
        back.Abort();
        EXPECT_EQ(ReadBytes(died), data);
        EXPECT_EQ(ReadBytes(fs::path(died).replace_extension(".qdx")), key);
    }

    // Nothing changed since the commit: the steps write nothing and start no journal.
    const Bytes dataNow = ReadBytes(path), keyNow = ReadBytes(KeyPath());
    DatabaseFlushAhead idle(db);
    EXPECT_FALSE(idle.StepUntil(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    EXPECT_FALSE(fs::exists(JournalPathFor(path)));
    db.Close();
    EXPECT_EQ(ReadBytes(path), dataNow);
    EXPECT_EQ(ReadBytes(KeyPath()), keyNow);

    DBDatabase reopened;
    Open(reopened, kWriteFlags);
    EXPECT_EQ(Ids(reopened).size(), 330u);
    reopened.Abort();
}

TEST_F(RollbackJournalTest, ADeathInAKeyFileRebuildPutsThePreviousKeyFileBack)
{
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        for (const char* id : {"10", "20", "30"})
            AddRecord(db, id);
        db.Close();
    }
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    // What a rebuild leaves when it dies half way: the journal, ".old" and a partial key file.
    JournalWriter journal;
    journal.SetPaths(path, KeyPath());
    journal.Start();
    fs::rename(KeyPath(), fs::path(path).replace_extension(".old"));
    test::WriteBytes(KeyPath(), Bytes(3000, 0x55));
    journal.Leave();

    DBDatabase db;
    Open(db, kWriteFlags);
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(Ids(db), (std::vector<std::string>{"10", "20", "30"}));
    db.Abort();
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(KeyPath()), key);
    EXPECT_FALSE(fs::exists(fs::path(path).replace_extension(".old")));
}

TEST_F(RollbackJournalTest, AJournalOfADatabaseOpenElsewhereIsLeftAlone)
{
    DBDatabase db;
    Open(db, kCreateFlags);
    AddRecord(db, "10");
    db.FlushHeader();
    AddRecord(db, "20");
    DataFileOf(db).FlushHeader(); // written, the session's journal kept
    ASSERT_TRUE(fs::exists(JournalPathFor(path)));
    const Bytes data = ReadBytes(path);

    EXPECT_EQ(RollBackJournal(path, KeyPath()).kind, RollbackOutcome::none);
    DBDatabase second;
    second.SetPath(path);
    CFileException error;
    EXPECT_FALSE(OpenDatabase(second, kWriteFlags, &error));
    EXPECT_TRUE(fs::exists(JournalPathFor(path)));
    EXPECT_EQ(ReadBytes(path), data);
    db.Close();
    EXPECT_FALSE(fs::exists(JournalPathFor(path)));
    DBDatabase again;
    Open(again, kWriteFlags);
    EXPECT_EQ(Ids(again), (std::vector<std::string>{"10", "20"}));
    again.Close();
}

TEST_F(RollbackJournalTest, ANewDatabaseNeverTakesTheJournalOfAnOldOne)
{
    test::WriteBytes(path, Bytes(4096, 0x11));
    test::WriteBytes(KeyPath(), Bytes(2304, 0x22));
    JournalWriter stale;
    stale.SetPaths(path, KeyPath());
    stale.Start();
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        stale.BeforeWrite(0, file, 0, 1024);
    }
    stale.Leave();
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        AddRecord(db, "10");
        db.Close();
    }
    EXPECT_FALSE(fs::exists(JournalPathFor(path)));
    DBDatabase db;
    Open(db, kWriteFlags);
    EXPECT_EQ(Ids(db), std::vector<std::string>{"10"});
    db.Close();
}

TEST_F(RollbackJournalTest, AnEntryPastTheLastSyncIsSkippedAndStrayFilesAreHandled)
{
    test::WriteBytes(path, Bytes(2048, 1));
    test::WriteBytes(KeyPath(), Bytes(1024, 2));
    JournalWriter journal;
    journal.SetPaths(path, KeyPath());
    const fs::path journalPath = JournalPathFor(path);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        journal.Save(0, file, 100, 10);
        // Not in place until its first sync: a death before it guarded no write.
        EXPECT_FALSE(fs::exists(journalPath));
        journal.Sync();
        EXPECT_TRUE(fs::exists(journalPath));
        journal.BeforeWrite(0, file, 100, 10);  // saved once
        journal.BeforeWrite(0, file, 4000, 10); // past the checkpoint's end: nothing to keep
        test::Patch(path, 100, Bytes(10, 9));
        journal.BeforeWrite(0, file, 200, 10);
        test::Patch(path, 200, Bytes(10, 9));
        // Written out but never synced: the write it would guard never came.
        journal.SetPendingEntryLimit(0);
        journal.Save(0, file, 300, 10);
    }
    journal.Leave();
    fs::resize_file(journalPath, fs::file_size(journalPath) - 3); // and torn besides
    test::WriteBytes(path, [&] {
        Bytes grown = ReadBytes(path);
        grown.resize(6000, 7);
        return grown;
    }());

    EXPECT_EQ(RollBackJournal(path, KeyPath()).kind, RollbackOutcome::applied);
    const Bytes after = ReadBytes(path);
    ASSERT_EQ(after.size(), 2048u); // cut back to its checkpoint length
    EXPECT_EQ(after[100], 1);       // restored
    EXPECT_EQ(after[200], 1);
    EXPECT_FALSE(fs::exists(journalPath));

    // No journal: a stray ".old" is all that is left of a finished rebuild.
    const fs::path old = fs::path(path).replace_extension(".old");
    test::WriteBytes(old, Bytes(10, 0));
    EXPECT_EQ(RollBackJournal(path, KeyPath()).kind, RollbackOutcome::none);
    EXPECT_FALSE(fs::exists(old));
}

// Entries of unequal lengths saved in one batch (their checksums are made together when the
// batch is written) each roll back.
TEST_F(RollbackJournalTest, EntriesOfEveryLengthInOneBatchRollBack)
{
    Bytes original(4096);
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<uint8_t>(i * 37 + i / 251);
    test::WriteBytes(path, original);
    test::WriteBytes(KeyPath(), Bytes(1024, 2));
    JournalWriter journal;
    journal.SetPaths(path, KeyPath());
    const std::vector<std::pair<uint64_t, uint32_t>> entries = {
        {0, 1},      {10, 300}, {400, 7},   {500, 129}, {700, 64},   {800, 2},
        {900, 1000}, {2000, 3}, {2100, 50}, {2200, 0},  {3000, 1500}};
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        for (const auto& [offset, count] : entries)
            journal.Save(0, file, offset, count);
        journal.Sync();
    }
    for (const auto& [offset, count] : entries)
        if (count > 0)
            test::Patch(path, offset, Bytes(std::min<uint64_t>(count, 4096 - offset), 0xEE));
    journal.Leave();

    EXPECT_EQ(RollBackJournal(path, KeyPath()).kind, RollbackOutcome::applied);
    EXPECT_EQ(ReadBytes(path), original);
}

// A journal cut at any length is never taken for a torn one: every open is refused with the
// journal kept, and only the whole journal opens (to the checkpoint).
TEST_F(RollbackJournalTest, AJournalCutAtAnyLengthIsRefused)
{
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        for (const char* id : {"10", "20", "30"})
            AddRecord(db, id);
        db.FlushHeader();
        for (int i = 0; i < 4; ++i)
            AddRecord(db, std::to_string(100 + i), std::string(200, static_cast<char>('a' + i)));
        DBDatabaseTestAccess::KeyFileOf(db).FlushHeader(); // entries of both files
        DataFileOf(db).FlushHeader();
        db.Abort();
    }
    const fs::path journalPath = JournalPathFor(path);
    const Bytes journal = ReadBytes(journalPath), data = ReadBytes(path),
                key = ReadBytes(KeyPath());
    ASSERT_GT(journal.size(), 2000u);
    int silent = 0;
    for (size_t cut = 0; cut < journal.size(); ++cut) {
        test::WriteBytes(journalPath, Bytes(journal.begin(), journal.begin() + cut));
        DBDatabase db;
        db.SetPath(path);
        const DatabaseOpenResult result = db.Open(kWriteFlags);
        if (result.status != DatabaseOpenResult::journalDamaged || !fs::exists(journalPath)) {
            ++silent;
            ADD_FAILURE() << "cut at " << cut << ": status " << result.status;
            if (db.IsOpen())
                db.Abort();
            break;
        }
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().filename().string().find(".damaged") != std::string::npos)
                fs::remove(entry.path());
    }
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(KeyPath()), key);

    test::WriteBytes(journalPath, journal);
    DBDatabase db;
    Open(db, kWriteFlags);
    EXPECT_EQ(Ids(db), (std::vector<std::string>{"10", "20", "30"}));
    db.Close();
}

// A journal as an earlier build left it (tests/data/journal, made by the build of December
// 2026: 40 records flushed, "checkpoint"; then 120 more added with the key file's cache at six
// pages and the data file's header written, "died"): entries of both files, both files grown.
// However it is read, it gives back the checkpoint's bytes.
TEST_F(RollbackJournalTest, AJournalOfAnEarlierBuildRollsBackToItsCheckpoint)
{
    const fs::path from = test::DataDir() / "journal";
    const Bytes data = ReadBytes(from / "checkpoint.qdt"), key = ReadBytes(from / "checkpoint.qdx");
    const auto keyOf = [](fs::path dataPath) { return dataPath.replace_extension(".qdx"); };
    const auto died = [&](const std::string& name) {
        const fs::path to = dir.File(name + ".qdt");
        fs::copy_file(from / "died.qdt", to);
        fs::copy_file(from / "died.qdx", keyOf(to));
        fs::copy_file(from / "died.qdt-journal", JournalPathFor(to));
        return to;
    };

    // Rebuild Database's copy of the checkpoint leaves the files as they are.
    const fs::path read = died("read"), copy = dir.File("copy.qdt");
    ASSERT_TRUE(CopyCheckpointDataFile(read, keyOf(read), copy));
    EXPECT_EQ(ReadBytes(copy), data);
    EXPECT_EQ(ReadBytes(read), ReadBytes(from / "died.qdt"));

    const fs::path rolled = died("rolled");
    EXPECT_EQ(RollBackJournal(rolled, keyOf(rolled)).kind, RollbackOutcome::applied);
    EXPECT_EQ(ReadBytes(rolled), data);
    EXPECT_EQ(ReadBytes(keyOf(rolled)), key);
    EXPECT_FALSE(fs::exists(JournalPathFor(rolled)));

    const fs::path opened = died("opened");
    DBDatabase db;
    Open(db, kWriteFlags, opened);
    EXPECT_TRUE(prompt.Shown().empty());
    const std::vector<std::string> ids = Ids(db);
    ASSERT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.front(), "10");
    EXPECT_EQ(ids.back(), "49");
    db.Abort();
    EXPECT_EQ(ReadBytes(opened), data);
    EXPECT_EQ(ReadBytes(keyOf(opened)), key);
}

} // namespace
} // namespace qx
