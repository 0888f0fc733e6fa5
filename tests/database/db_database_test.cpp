/*
 * Takes a database, a data file with its key file, through creating, opening, updating, renaming,
 * copying, aborting and damage. Most tests make a small closed database, change its bytes or its
 * state through DBDatabaseTestAccess, and open it again. They then look at the prompts shown, the
 * rebuilds asked for, the exception raised and the bytes on disk. Answers to prompts have to be
 * queued before the open that asks for them, and files are compared after the database has
 * released them unless a test is about an open one.
 */
#include "database/db_database.h"
#include "database/db_open_command.h"

#include <gtest/gtest.h>

#include <fstream>

#include "database/sort_index_definitions.h"
#include "foundation/messages/messages.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Blob;
using test::DatabaseFixture;
using test::kCreateFlags;
using test::kReadFlags;
using test::kWriteFlags;
using test::ReadBytes;

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    // Opening the stream empties the file first, so nothing of a longer old content remains. The
    // temporary stream closes at the end of the statement, and the bytes can be read back at once.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Offsets in a new database's header (empty title and comment).
constexpr size_t kTreesAt = 16 + 2 + 8;
// Within these 22 bytes the tests read the object count at offset 16 and change the height at
// offset 20.
constexpr size_t kTreeSize = 22;
// The trees start at 16 + 2 + 8 = 26, so the numbering starts at 26 + 11 * 22 = 268.
constexpr size_t kNumberingAt = kTreesAt + 11 * kTreeSize;

struct DBDatabaseTest : DatabaseFixture {
    // A database of three records and a group, closed.
    void MakeDatabase()
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        AddRecord(db, "10");
        AddRecord(db, "20");
        AddRecord(db, "30");
        RecordSet* group = db.CreateGroup("Reading");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(group, nullptr);
        // The records are numbered from 0, so the group holds the record with ID 20. It is filled
        // after CreateGroup and therefore saved once more.
        group->Add(1);
        db.SaveGroup(*group);
        db.Close();
    }
    // Rewrites the closed database in the header layout of an older version.
    void WriteAsVersion(uint16_t version)
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        // Set after the open, so that the open sees a current database and asks nothing; Close
        // then writes the header in the older layout.
        DBDatabaseTestAccess::SetVersion(db, version);
        db.Close();
    }
    // Expects OpenFile to raise E and leave the database closed.
    template <class E> void ExpectOpenThrows(unsigned flags = kWriteFlags)
    {
        DBDatabase db;
        db.SetPath(path);
        CFileException error;
        // An exception derived from E satisfies this too.
        EXPECT_THROW(OpenDatabase(db, flags, &error), E);
        EXPECT_FALSE(db.IsOpen());
    }
    // Expects OpenFile to end with the user exception and the files to stay as they were.
    void ExpectRefusedUnchanged(unsigned flags = kWriteFlags)
    {
        // Both files are read whole before the attempt, so even a rewritten header would show up
        // as a difference.
        const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
        ExpectOpenThrows<CUserException>(flags);
        EXPECT_EQ(ReadBytes(path), data);
        EXPECT_EQ(ReadBytes(KeyPath()), key);
    }
    void ExpectPrompt(size_t i, unsigned id, const std::string& name)
    {
        ASSERT_GT(prompt.Shown().size(), i);
        const std::string text = prompt.Shown()[i].text;
        // Only the first twelve characters are held against the resource, because the shown text
        // also carries the file name, which is looked for separately.
        EXPECT_EQ(text.substr(0, 12), LoadResourceString(id).substr(0, 12)) << text;
        EXPECT_NE(text.find(name), std::string::npos) << text;
    }
};

TEST_F(DBDatabaseTest, NewDatabaseGoldenValues)
{
    {
        DBDatabase db;
        Open(db, kCreateFlags);
        // Reads a named object as raw bytes and gives the length of its stored image.
        const auto imageLength = [&](uint32_t tag) {
            Blob blob;
            EXPECT_TRUE(DBDatabaseTestAccess::NamedObjects(db).ReadObject(blob, tag, 0));
            return blob.bytes.size();
        };
        // These lengths are part of the file format. A different number means that the stored
        // layout changed, and databases already on disk would no longer fit the code.
        EXPECT_EQ(imageLength(kTagSortIndexes), 2594u);
        EXPECT_EQ(imageLength(kTagSortTimes), 218u);
        EXPECT_EQ(imageLength(kTagDuplicateOptions), 15u);
        EXPECT_EQ(imageLength(kTagLanguageSort), 4u);
        EXPECT_TRUE(db.GetIndexes().GetSortSpec(0).maintained &&
                    db.GetIndexes().GetSortSpec(1).maintained);
        EXPECT_FALSE(db.GetIndexes().GetSortSpec(2).maintained);
        EXPECT_EQ(db.GetIndexes().GetSortTime(53), 0x5F000000u);
        EXPECT_EQ(db.GetGenericStopList().GetSize(), 7u);
        EXPECT_EQ(db.NextRecordId(), "10");
        db.Close();
    }
    // Read after Close, when the header has been written out.
    const Bytes bytes = ReadBytes(path);
    // The last two bytes are the version, low byte first: 0x0406 is 1030.
    const Bytes prefix = {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00,
                          0,    0,    0,    0,    0x02, 0x80, 0x06, 0x04};
    EXPECT_EQ(test::Slice(bytes, 0, 16), prefix);
    EXPECT_EQ(test::Slice(bytes, kTreesAt, kTreeSize), Bytes(kTreeSize, 0)); // no record yet
    // The third tree holds the named objects. Its count lies at 26 + 2 * 22 + 16 = 86, and a new
    // database already stores nine objects.
    const Bytes objectCount = test::Slice(bytes, kTreesAt + 2 * kTreeSize + 16, 4);
    EXPECT_EQ(objectCount, (Bytes{9, 0, 0, 0}));
    const Bytes numbering = {1, 0, 1, 0, 10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(test::Slice(bytes, kNumberingAt, numbering.size()), numbering);
    const Bytes key = ReadBytes(KeyPath());
    // The key file has its version at the same offset 14: 0x0417 is 1047.
    EXPECT_EQ(test::Slice(key, 12, 4), (Bytes{0x03, 0x80, 0x17, 0x04}));
}

TEST_F(DBDatabaseTest, ReopensWithoutPromptsAndKeepsTimeStamps)
{
    MakeDatabase();
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        // An arbitrary time that only the closed file can carry over to the next open.
        DBDatabaseTestAccess::Indexes(db).SetSortTime(5, 12345);
        db.Close();
    }
    DBDatabase db;
    Open(db, kWriteFlags);
    // Files that are up to date must open without a question.
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(db.GetIndexes().GetSortTime(5), 12345u);
    EXPECT_EQ(db.GetAllRecords().Count(), 3);
    EXPECT_EQ(ReadId(db, 2), "30");
    ASSERT_EQ(db.GetGroupCount(), 1);
    EXPECT_TRUE(db.GetGroup(0).Contains(1));
    db.Close();
}

TEST_F(DBDatabaseTest, Version1029IsUpdatedOnlyWithConsent)
{
    MakeDatabase();
    WriteAsVersion(1029);
    const Bytes old = ReadBytes(path);
    // 0x0405 is 1029. This shows that the helper really wrote the older version before the update
    // is tried.
    ASSERT_EQ(test::Slice(old, 14, 2), (Bytes{0x05, 0x04}));
    EXPECT_EQ(test::Slice(old, kNumberingAt, 2), (Bytes{8, 0})); // eight sort indexes in the header

    // Refusal is tried first, while the file is still old; after the update there would be nothing
    // left to ask.
    prompt.Answer({IDCANCEL});
    ExpectRefusedUnchanged();
    ExpectPrompt(0, IDS_UPDATE_DATABASE, "refs.qdt");

    prompt.Answer({IDOK});
    DBDatabase db;
    Open(db, kWriteFlags);
    // Comparing the whole list also shows that the key file was rebuilt exactly once, and not
    // during the cancelled open.
    EXPECT_EQ(rebuilder.keyFileCaptions, std::vector<unsigned>{IDS_UPDATING_DATABASE_VERSION});
    EXPECT_EQ(DBDatabaseTestAccess::Version(db), kDatabaseVersion);
    EXPECT_EQ(ReadId(db, 1), "20");
    EXPECT_EQ(db.GetGroupCount(), 1);
    db.Close();
    const Bytes updated = ReadBytes(path);
    EXPECT_EQ(test::Slice(updated, 14, 2), (Bytes{0x06, 0x04}));
    EXPECT_EQ(test::Slice(updated, kNumberingAt, 4), (Bytes{1, 0, 1, 0})); // 1030 layout again
}

TEST_F(DBDatabaseTest, OlderLayoutsLoadTheirSortIndexes)
{
    for (uint16_t version : {1024, 1026}) {
        // Made anew in each round, because the open at the end of the previous round has updated
        // the file.
        MakeDatabase();
        {
            DBDatabase db;
            Open(db, kWriteFlags);
            // Key 45 in index 3 is a marker. It comes back only if the sort indexes are read from
            // the older header.
            DBDatabaseTestAccess::Indexes(db).GetSortSpec(3).keyCount = 1;
            DBDatabaseTestAccess::Indexes(db).GetSortSpec(3).keys[0] = {45, 1};
            DBDatabaseTestAccess::SetVersion(db, version);
            db.Close();
        }
        prompt.Answer({IDOK});
        DBDatabase db;
        Open(db, kWriteFlags);
        EXPECT_EQ(db.GetIndexes().GetSortSpec(3).keys[0].keyCode, 45) << version;
        EXPECT_EQ(db.GetIndexes().GetSortSpec(9).keys[0].keyCode, 1) << version; // completed
        db.Close();
    }
}

TEST_F(DBDatabaseTest, Version1000IsOfferedConversionAndNeverOpened)
{
    MakeDatabase();
    // 0x03E8 is 1000. Only the version bytes change, which is enough because the version decides
    // what is offered before the rest matters.
    test::Patch(path, 14, {0xE8, 0x03});
    prompt.Answer({IDNO});
    ExpectRefusedUnchanged();
    EXPECT_TRUE(rebuilder.conversions.empty());
    ExpectPrompt(0, IDS_CONVERT_DATABASE, "refs.qdt");

    prompt.Answer({IDYES});
    // Agreeing does not open the file either. The conversion goes to the rebuilder, and this open
    // still ends with the user exception and unchanged files.
    ExpectRefusedUnchanged();
    ASSERT_EQ(rebuilder.conversions.size(), 1u);
    EXPECT_EQ(rebuilder.conversions[0].path, path);
    EXPECT_EQ(rebuilder.conversions[0].captionId, IDS_CONVERTING_DATABASE);
    EXPECT_TRUE(rebuilder.conversions[0].conversion);
}

TEST_F(DBDatabaseTest, NewerVersionIsRefusedBeforeAnyPrompt)
{
    MakeDatabase();
    // 0x0407 is 1031, one above the current version.
    test::Patch(path, 14, {0x07, 0x04});
    // A newer file raises the archive exception, unlike a cancelled prompt, which raises the user
    // exception.
    ExpectOpenThrows<CArchiveException>();
    EXPECT_TRUE(prompt.Shown().empty());
}

TEST_F(DBDatabaseTest, MissingKeyFileIsRebuiltOnlyWithConsent)
{
    MakeDatabase();
    std::filesystem::remove(KeyPath());
    // Only the data file is compared here. The key file is gone, so the helper that reads both
    // files does not fit.
    const Bytes data = ReadBytes(path);
    {
        prompt.Answer({IDCANCEL});
        ExpectOpenThrows<CUserException>();
        EXPECT_EQ(ReadBytes(path), data);
        ExpectPrompt(0, IDS_KEY_FILE_MISSING, "refs.qdx");
    }
    prompt.Answer({IDOK});
    DBDatabase db;
    Open(db, kWriteFlags);
    EXPECT_EQ(rebuilder.keyFileCaptions, std::vector<unsigned>{IDS_REBUILDING_KEY_FILE});
    // Reading a record shows that the database is usable after the rebuild.
    EXPECT_EQ(ReadId(db, 0), "10");
    db.Close();
    EXPECT_TRUE(std::filesystem::exists(KeyPath()));
}

TEST_F(DBDatabaseTest, KeyFileFoundWhateverTheCaseOfItsName)
{
    MakeDatabase();
    std::filesystem::rename(KeyPath(), dir.File("REFS.QDX"));
    DBDatabase db;
    Open(db, kWriteFlags);
    // No prompt means that the file was found under its other spelling and not taken as missing.
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(db.GetFiles().key, dir.File("REFS.QDX"));
    EXPECT_TRUE(db.Exists());
    db.Delete(); // the key file as found, whatever its case
    EXPECT_FALSE(std::filesystem::exists(dir.File("REFS.QDX")));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DBDatabaseTest, NewDatabaseTakesTheDefaultsItIsGiven)
{
    WorkformList workforms(1);
    DatabaseDefaults defaults;
    defaults.genericStops = StopWordList("the");
    // With an increment of 5 the first ID is 500 and the one after it 505.
    defaults.startingRecordId = 500;
    defaults.recordIdIncrement = 5;
    defaults.customSort.AddKey({9, 1});
    {
        DBDatabase db(workforms, defaults);
        Open(db, kCreateFlags);
        EXPECT_EQ(db.GetGenericStopList().GetSize(), 1u);
        EXPECT_EQ(db.GetIndexes().GetDuplicateOptions().fieldCount, 0);
        // The custom sort given in the defaults ends up as sort index 7.
        EXPECT_EQ(db.GetIndexes().GetSortSpec(7).keys[0].keyCode, 9);
        EXPECT_EQ(db.NextRecordId(), "500");
        AddRecord(db, "500");
        db.Close();
    }
    // A database keeps what it was created with, whatever the defaults of the next open.
    DBDatabase db;
    // Opened without the special defaults, so 500 and 5 can only come from the file.
    Open(db, kWriteFlags);
    EXPECT_EQ(db.GetNumbering().startingRecordId, 500u);
    EXPECT_EQ(db.GetNumbering().recordIdIncrement, 5u);
    EXPECT_EQ(db.NextRecordId(), "505");
    db.Close();
}

TEST_F(DBDatabaseTest, OldKeyFileOrCollationAsksToUpdate)
{
    MakeDatabase();
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        // One more than the version the collation reports, so the stored version no longer agrees
        // and the keys count as sorted by other rules.
        DBDatabaseTestAccess::Collation(db).SetStoredVersion(db.GetLanguageSort().GetSortVersion() +
                                                             1);
        db.Close();
    }
    prompt.Answer({IDCANCEL});
    ExpectRefusedUnchanged();
    ExpectPrompt(0, IDS_UPDATE_KEY_FILE_SORTING, "refs.qdx");
    prompt.Answer({IDOK});
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        db.Close();
    }
    // One entry covers both opens: the cancelled one rebuilt nothing.
    EXPECT_EQ(rebuilder.keyFileCaptions, std::vector<unsigned>{IDS_REBUILDING_KEY_FILE});

    // Forgets the prompts of the first half, so that index 0 below is the next prompt shown.
    prompt.Clear();
    test::Patch(KeyPath(), 14, {0x16, 0x04}); // 1046: no own tree in the header
    prompt.Answer({IDCANCEL});
    ExpectRefusedUnchanged();
    ExpectPrompt(0, IDS_UPDATE_KEY_FILE, "refs.qdx");
    prompt.Answer({IDOK});
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        EXPECT_EQ(DBDatabaseTestAccess::KeyFileOf(db).GetVersion(), kKeyFileVersion);
        db.Close();
    }
    // The version is checked in the open file above and on disk here, after Close has written it.
    EXPECT_EQ(test::Slice(ReadBytes(KeyPath()), 14, 2), (Bytes{0x17, 0x04}));
    prompt.Clear();
    DBDatabase db;
    // A further open without a question shows that the update was stored and will not be asked for
    // again.
    Open(db, kWriteFlags);
    EXPECT_TRUE(prompt.Shown().empty());
    db.Close();
}

TEST_F(DBDatabaseTest, ReadOnlyDatabaseKeepsGroupChangesInTheCacheFile)
{
    MakeDatabase();
    const Bytes data = ReadBytes(path);
    std::filesystem::path cache;
    {
        DBDatabase db;
        Open(db, kReadFlags);
        EXPECT_FALSE(db.CanEdit());
        ASSERT_EQ(db.GetGroupCount(), 1);
        EXPECT_EQ(db.GetGroup(0).GetName().GetText(), "Reading");
        ASSERT_TRUE(DBDatabaseTestAccess::IsIndexCacheOpen(db));
        // The path is kept while the database is open, because the check after Close needs it.
        cache = DBDatabaseTestAccess::IndexCachePath(db);
        EXPECT_TRUE(std::filesystem::exists(cache));
        // Creating a group works although CanEdit is false, since the change goes to the cache
        // file and not to the data file.
        ASSERT_NE(db.CreateGroup("Cited"), nullptr);
        EXPECT_EQ(db.GetGroupCount(), 2);
        // The new group sorts in front, so "Reading" moves to index 1.
        EXPECT_EQ(db.GetGroup(0).GetName().GetText(), "Cited");
        db.Close();
    }
    // Close removes the cache file, so the new group lasts only as long as the database is open.
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_EQ(ReadBytes(path), data);
}

TEST_F(DBDatabaseTest, RenameNeverReplacesADataFile)
{
    MakeDatabase();
    const auto target = dir.File("moved.qdt");
    const auto targetKey = dir.File("moved.qdx");
    {
        std::ofstream(targetKey) << "stray";
        std::ofstream(dir.File("other.qdt")) << "another database";
    }
    DBDatabase db;
    db.SetPath(path);
    // The target exists as a data file, so the rename fails, and neither the data file nor the key
    // file may have moved by then.
    EXPECT_THROW(db.Rename(dir.File("other.qdt")), CFileException);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(KeyPath()));

    // Taken before the move, to tell the database's own key file from the stray one.
    const Bytes key = ReadBytes(KeyPath());
    // Only a key file stands in the way here. It may be replaced, since a key file can be rebuilt
    // from its data file.
    db.RenameAndSetPath(target);
    EXPECT_EQ(db.GetPath(), target);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadBytes(targetKey), key); // the stray key file was replaced
    // Opening without a prompt shows that the moved key file still fits the data file.
    Open(db, kWriteFlags, target);
    EXPECT_TRUE(prompt.Shown().empty());
    db.Close();
}

TEST_F(DBDatabaseTest, CopyAndDeleteActOnBothFiles)
{
    MakeDatabase();
    DBDatabase db;
    Open(db, kWriteFlags);
    // Brings the header on disk up to date first; the copy is made while the database is open.
    db.FlushHeader();
    db.CopyTo(dir.File("copy.qdt"));
    EXPECT_EQ(ReadBytes(dir.File("copy.qdt")), ReadBytes(path));
    EXPECT_EQ(ReadBytes(dir.File("copy.qdx")), ReadBytes(KeyPath()));
    db.Close();
    // A second object that only has its path set: Exists and Delete work without opening the
    // database.
    DBDatabase copy;
    copy.SetPath(dir.File("copy.qdt"));
    EXPECT_TRUE(copy.Exists());
    copy.Delete();
    EXPECT_FALSE(std::filesystem::exists(dir.File("copy.qdt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("copy.qdx")));
}

TEST_F(DBDatabaseTest, AbortDropsChanges)
{
    MakeDatabase();
    const Bytes data = ReadBytes(path);
    DBDatabase db;
    Open(db, kWriteFlags);
    // Marking a record is a change that must not reach the data file when Abort ends the session.
    db.MarkRecord(2);
    db.Abort();
    EXPECT_EQ(ReadBytes(path), data);
}

// Rules are taken whole and come back whole, the stored collation version with them; a
// language the collation lacks says so and selects none.
TEST_F(DBDatabaseTest, KeyRulesAreTakenAndPutBackWhole)
{
    MakeDatabase();
    DBDatabase db;
    Open(db, kWriteFlags);
    DBDatabase::KeyRules before = DBDatabaseTestAccess::KeyRules(db);
    // Differs from the collation's own version on purpose, so that the comparison at the end can
    // tell a restored version from a freshly taken one.
    before.storedVersion = db.GetLanguageSort().GetSortVersion() + 3u;
    ASSERT_TRUE(db.SetKeyRules(before));

    DBDatabase::KeyRules rules = before;
    rules.authorStops = StopWordList("von\nvan");
    rules.genericStops = StopWordList("the");
    rules.language = 9999;
    // Without a stored version the collation's current one is used, as checked below.
    rules.storedVersion.reset();
    // False reports only the unknown language. The stop lists of the same call are still taken
    // over.
    EXPECT_FALSE(db.SetKeyRules(rules));
    EXPECT_EQ(db.GetAuthorStopList(), rules.authorStops);
    EXPECT_EQ(db.GetGenericStopList(), rules.genericStops);
    EXPECT_EQ(db.GetLanguageSort().GetLanguage(), kSortLanguageNone);
    EXPECT_EQ(db.GetLanguageSort().GetStoredVersion(), db.GetLanguageSort().GetSortVersion());

    EXPECT_TRUE(db.SetKeyRules(before));
    const DBDatabase::KeyRules after = DBDatabaseTestAccess::KeyRules(db);
    EXPECT_EQ(after.authorStops, before.authorStops);
    EXPECT_EQ(after.genericStops, before.genericStops);
    EXPECT_EQ(after.language, before.language);
    EXPECT_EQ(after.storedVersion, before.storedVersion);
    // Leaves the database without saving the rules tried here.
    db.Abort();
}

TEST_F(DBDatabaseTest, DamagedFilesGiveTheDamageMessage)
{
    MakeDatabase();
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    struct Case {
        const char* what;
        bool keyFile;
        // Byte offset in the file chosen by keyFile.
        uint64_t at;
        Bytes bytes;
    };
    // The tree height lies at 26 + 2 * 22 + 20 = 90. The free list head at 22 takes the four bytes
    // just before the first tree.
    const std::vector<Case> cases = {
        {"first data page type", false, 1024, {0x07}},
        {"named-object tree height", false, kTreesAt + 2 * kTreeSize + 20, {0x30, 0}},
        {"free list head", false, 22, {0x01, 0x02, 0, 0}},
    };
    for (const Case& c : cases) {
        test::Patch(c.keyFile ? KeyPath() : path, c.at, c.bytes);
        // Cleared for each case, since exactly one prompt is expected per open.
        prompt.Clear();
        ExpectOpenThrows<CUserException>();
        ASSERT_EQ(prompt.Shown().size(), 1u) << c.what;
        EXPECT_EQ(prompt.Shown()[0].text, LoadResourceString(IDS_DATABASE_DAMAGED)) << c.what;
        // Both files are put back, so each case starts from an intact database with a single
        // changed spot.
        WriteBytes(path, data);
        WriteBytes(KeyPath(), key);
    }
}

// Writes a marked set that does not load into the database's data file: its pages and header
// alone, outside the journal, so that nothing stores the set again or puts it back.
void WriteBadMarkedSet(DBDatabase& db)
{
    Blob junk;
    // The first byte announces five characters, but only two follow.
    junk.bytes = {0x05, 'a', 'b'}; // a name longer than the image
    DBDatabaseTestAccess::NamedObjects(db).ReplaceObject(junk, kTagRecordSet, kIdMarkedRecords);
    BTPagedFile& data = DBDatabaseTestAccess::DataFile(db);
    // Without the journal the changed pages go straight into the data file, and Abort has nothing
    // to undo them with.
    data.SetJournal(nullptr, 0);
    // The qualified name calls the BTPagedFile version directly, even if a derived class overrides
    // it.
    data.BTPagedFile::WriteHeader();
    db.Abort();
}

TEST_F(DBDatabaseTest, NamedObjectThatDoesNotLoadIsDamage)
{
    MakeDatabase();
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        WriteBadMarkedSet(db);
    }
    // Read after the bad set was written: the refused open must leave the damaged file as it is,
    // not repair or rewrite it.
    const Bytes data = ReadBytes(path);
    ExpectOpenThrows<CUserException>();
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].text, LoadResourceString(IDS_DATABASE_DAMAGED));
    EXPECT_EQ(ReadBytes(path), data);
}

TEST_F(DBDatabaseTest, PatchedBytesAnywhereNeverCrash)
{
    MakeDatabase();
    const Bytes data = ReadBytes(path);
    // An odd step does not fall in with power-of-two block sizes, so the changed byte lands at
    // varying places within them.
    for (size_t at = 0; at < data.size(); at += 97) {
        WriteBytes(path, data);
        // XOR with a nonzero value is sure to change the byte, whatever it was.
        test::Patch(path, at, {static_cast<uint8_t>(data[at] ^ 0x5A)});
        // A changed version byte can lead to a prompt, so an answer is ready in each round.
        prompt.Answer({IDCANCEL});
        DBDatabase db;
        db.SetPath(path);
        CFileException error;
        try {
            // Three outcomes are accepted: a successful open, a false result and a CException.
            // What the records contain is not checked.
            if (OpenDatabase(db, kReadFlags, &error)) {
                DBRecord record;
                // The changed byte may have altered the set of records, so each number is looked
                // up before it is read.
                for (int32_t n = 0; n < 3; ++n)
                    if (db.GetAllRecords().Contains(n))
                        db.ReadRecord(record, n);
                db.Close();
            }
        } catch (const CException&) {
            // If reading a record fails, the database is still open, and Abort closes it for the
            // check below. After a failed open, Abort runs on a database that is already closed.
            db.Abort();
        }
        EXPECT_FALSE(db.IsOpen());
    }
}

} // namespace
} // namespace qx
