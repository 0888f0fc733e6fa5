/*
 * Checks that a database's key file can be rebuilt from its records, and that a stopped rebuild
 * puts back what was there. The fixture makes a small database, records as text what its indexes
 * answer and closes it; tests then remove, age or rebuild the key file and compare the answers
 * again. A replaceable progress reporter stops a pass at a chosen record. The later tests use the
 * same fixture to fill single sort indexes, including for a database opened read-only.
 */
#include "database/key_file_rebuild.h"
#include "foundation/foundation_services.h"

#include <gtest/gtest.h>

#include <map>

#include "database/storage/btree_cursor.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"

namespace qx {
namespace {

using test::DatabaseFixture;
using test::kCreateFlags;
using test::kReadFlags;
using test::kWriteFlags;
using test::ReadBytes;
using Bytes = std::vector<uint8_t>;

// Presses Stop at the update that reaches `stopAt` (1 = after the first record).
class StopAt : public ProgressReporter {
public:
    explicit StopAt(int32_t stopAt) : m_stopAt(stopAt) {}
    // True lets the work go on. With a stop at 3, positions 1 and 2 pass, and 3 and everything
    // after it are refused.
    bool UpdateProgress(int32_t position) override { return position < m_stopAt; }

private:
    int32_t m_stopAt;
};

// Keeps the stopping reporter installed for one scope. The end of the scope installs the headless
// reporter, not whichever one was there before, so these scopes should not be nested.
struct ScopedStop {
    explicit ScopedStop(int32_t at)
    {
        // The position is captured by value because the factory is called after the constructor
        // has returned.
        ProgressSlot().Install(
            [at](int32_t, int32_t, unsigned) { return std::make_unique<StopAt>(at); });
    }
    ~ScopedStop() { ProgressSlot().Install(FoundationHeadlessServices().progress); }
};

std::string MemberList(const RecordSet& set)
{
    // NextMember looks past the number it is given, so -1 also finds record 0; a negative result
    // ends the walk. A set of records 0 and 2 gives "0,2,".
    std::string text;
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
        text += std::to_string(n) + ",";
    return text;
}

// Record numbers in the order of sort index `index`.
std::string SortOrder(DBDatabase& db, unsigned index)
{
    std::string order;
    BTreeCursor cursor(&DBDatabaseTestAccess::Indexes(db).GetSortIndex(index));
    // The comma after each number, the last included, lets tests count the records of an index by
    // counting commas.
    for (bool ok = cursor.MoveFirst(); ok; ok = cursor.MoveNext())
        order += std::to_string(SortedRecordList::ItemRecordNumber(cursor.GetKey())) + ",";
    return order;
}

// Everything the key file answers, as text: every key of every term, date, workform,
// word-prefix and duplicate tree with its records, and the order of sort indexes 0 and 1.
std::map<std::string, std::string> Answers(DBDatabase& db)
{
    std::map<std::string, std::string> answers;
    // The tree's name goes in front of each key. Without it, a term filed in two trees, such as an
    // author also present as a word prefix, could overwrite its own earlier answer.
    const auto textTree = [&](const std::string& name, TextKeyTree& tree) {
        BTreeCursor cursor(&tree);
        for (bool ok = cursor.MoveFirst(); ok; ok = cursor.MoveNext()) {
            RecordSet set;
            EXPECT_TRUE(cursor.ReadObject(set));
            answers[name + ":" + cursor.GetKeyText()] = MemberList(set);
        }
    };
    const auto numberTree = [&](const std::string& name, NumberKeyTree& tree) {
        BTreeCursor cursor(&tree);
        for (bool ok = cursor.MoveFirst(); ok; ok = cursor.MoveNext()) {
            RecordSet set;
            // The number is read first because ReadNumberObject wants the key along with the
            // cursor.
            const uint32_t key = cursor.GetNumberKey();
            EXPECT_TRUE(cursor.ReadNumberObject(set, key));
            answers[name + ":" + std::to_string(key)] = MemberList(set);
        }
    };
    textTree("workform", DBDatabaseTestAccess::Indexes(db).GetWorkformIndex().Tree());
    textTree("author", DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().Tree());
    textTree("journal", DBDatabaseTestAccess::Indexes(db).GetJournalIndex().Tree());
    textTree("title", DBDatabaseTestAccess::Indexes(db).GetTitleIndex().Tree());
    textTree("keyword", DBDatabaseTestAccess::Indexes(db).GetKeywordIndex().Tree());
    textTree("prefix", DBDatabaseTestAccess::Indexes(db).GetWordPrefixIndex().Tree());
    textTree("duplicates", DBDatabaseTestAccess::Indexes(db).GetDuplicateIndex().Tree());
    numberTree("start", DBDatabaseTestAccess::Indexes(db).GetDateIndex().StartTree());
    numberTree("end", DBDatabaseTestAccess::Indexes(db).GetDateIndex().EndTree());
    for (unsigned index : {0u, 1u})
        answers["sort" + std::to_string(index)] = SortOrder(db, index);
    // The duplicate set is kept apart from the duplicate tree, so a rebuild that restored only one
    // of them would still show up.
    answers["duplicate set"] = MemberList(DBDatabaseTestAccess::DuplicateRecords(db));
    std::vector<std::string> groups;
    db.GetGroupNames(groups, 100);
    for (const std::string& name : groups)
        answers["group:" + name] = MemberList(*db.FindGroup(name));
    return answers;
}

// Holds the sample data and the answers taken from it. A test calls MakeDatabase first, since
// until then there is no database and the expected answers are empty.
struct KeyFileRebuildTest : DatabaseFixture {
    struct Fields {
        const char* id;
        const char* author;
        const char* title;
        const char* journal;
        const char* date;
        const char* keywords;
    };
    // Eight records, two of them duplicates of each other, and two groups; closed.
    void MakeDatabase()
    {
        // Rows 0 and 2 agree in author, title, journal and date and differ in id and keywords,
        // which still makes them duplicates. The others cover two authors in one field, a date
        // range, letters outside ASCII and a record with little but a title.
        const Fields rows[] = {
            {"10", "Smith, J.", "Cells of the heart", "Nature", "1990", "heart\nmuscle"},
            {"20", "Jones, A.//Brown, K.", "Lung capacity", "Science", "1985-1987", "lung"},
            {"30", "Smith, J.", "Cells of the heart", "Nature", "1990", "heart"},
            {"40", "Zeta, Q.", "Zebrafish fins", "Development", "2001", "fish\nfins"},
            {"50", "Müller, K.", "Über Zellen", "Zellbiologie", "1975", "zelle"},
            {"60", "Adams, B.", "A study of the kidney", "Kidney Int.", "1999 Mar", "kidney"},
            {"70", "Brown, K.", "Bone growth", "Bone", "2010", "bone\ngrowth"},
            {"80", "", "Anonymous notes", "", "", ""},
        };
        DBDatabase db;
        Open(db, kCreateFlags);
        for (const Fields& row : rows) {
            DBRecord record;
            record.SetRecordIdText(row.id);
            record.SetField(1, CStyledString(row.author));
            record.SetField(4, CStyledString(row.title));
            record.SetField(10, CStyledString(row.journal));
            record.SetField(12, CStyledString(row.date));
            record.SetField(45, CStyledString(row.keywords));
            // Records go in one after another and get the numbers 0 to 7, which later tests rely
            // on.
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        for (const char* name : {"Reading", "To order"}) {
            RecordSet* group = db.CreateGroup(name);
            ASSERT_NE(group, nullptr);
            // "Reading" gets record 1 and "To order" record 6. The group is saved after the change
            // so that the member reaches the file.
            group->Add(name[0] == 'R' ? 1 : 6);
            db.SaveGroup(*group);
        }
        // Taken while the database is still open, before any rebuild, as the yardstick for every
        // later comparison.
        before = Answers(db);
        db.Close();
    }
    std::filesystem::path OldPath() const
    {
        // Works on a copy, because replace_extension changes the path it is called on.
        auto old = path;
        return old.replace_extension(".old");
    }
    // Expects OpenFile to fail with the user exception.
    void ExpectOpenFails(unsigned flags = kWriteFlags)
    {
        // Where the open will ask a question, the caller has to queue the answer beforehand.
        DBDatabase db;
        db.SetPath(path);
        CFileException error;
        // The failure must come as a user exception; a plain false return would not pass.
        EXPECT_THROW(OpenDatabase(db, flags, &error), CUserException);
        EXPECT_FALSE(db.IsOpen());
    }

    std::map<std::string, std::string> before;
};

TEST_F(KeyFileRebuildTest, RebuildAnswersAsBeforeAndLeavesNoOldFile)
{
    MakeDatabase();
    ASSERT_EQ(before.at("duplicate set"), "0,2,");
    // Guards the comparisons below: two nearly empty maps would be equal without proving anything.
    ASSERT_GT(before.size(), 40u);
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        // Index 5 is marked without being filled, and the numbering is set to index 4, descending.
        // The rebuild has to bring all of this back to its starting state, not carry it over.
        DBDatabaseTestAccess::Indexes(db).GetSortSpec(5).maintained = 1;
        DataHeaderNumbering numbering = db.GetNumbering();
        numbering.currentSortIndex = 4;
        numbering.ascending = 0;
        db.SetNumbering(numbering);
        db.RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
        EXPECT_EQ(Answers(db), before);
        EXPECT_TRUE(DBDatabaseTestAccess::KeyFileOf(db).IsOpen());
        EXPECT_FALSE(db.GetIndexes().GetSortSpec(5).maintained); // only 0 and 1 come back
        EXPECT_TRUE(db.GetIndexes().GetSortSpec(0).maintained &&
                    db.GetIndexes().GetSortSpec(1).maintained);
        EXPECT_EQ(db.GetNumbering().currentSortIndex, 1);
        EXPECT_EQ(db.GetNumbering().ascending, 1);
        EXPECT_FALSE(std::filesystem::exists(OldPath()));
        db.Close();
    }
    // These are the same four bytes that a freshly created key file has at this place in its
    // header.
    EXPECT_EQ(test::Slice(ReadBytes(KeyPath()), 12, 4), (Bytes{0x03, 0x80, 0x17, 0x04}));
    DBDatabase db;
    Open(db, kWriteFlags);
    // Opening again without a question shows that the data file accepts the new key file as its
    // own.
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(Answers(db), before);
    db.Close();
}

TEST_F(KeyFileRebuildTest, DeletedKeyFileIsRebuiltWithEveryRecordFindable)
{
    MakeDatabase();
    std::filesystem::remove(KeyPath());
    // The open asks before it rebuilds, and this answer agrees.
    prompt.Answer({IDOK});
    DBDatabase db;
    Open(db, kWriteFlags);
    EXPECT_EQ(Answers(db), before);
    for (int32_t n = 0; n < 8; ++n) {
        DBRecord record;
        db.ReadRecord(record, n);
        RecordSet found;
        // The key is derived from the title just read from the data file, so the search does not
        // lean on the answers stored earlier.
        DBDatabaseTestAccess::Indexes(db).GetTitleIndex().LookupRecordSet(
            DBDatabaseTestAccess::Indexes(db).GetTitleIndex().TermKeyOf(record.GetField(4)), found);
        EXPECT_TRUE(found.Contains(n)) << n;
    }
    db.Close();
    EXPECT_FALSE(std::filesystem::exists(OldPath()));
}

TEST_F(KeyFileRebuildTest, StoppedRebuildOfAnOpenDatabasePutsEverythingBack)
{
    MakeDatabase();
    // One stop comes right after the first record and one in the middle of the eight.
    for (int32_t stopAt : {1, 5}) {
        SCOPED_TRACE(stopAt);
        {
            DBDatabase db;
            Open(db, kWriteFlags);
            const uint32_t collation = db.GetLanguageSort().GetStoredVersion();
            const SortSpec spec3 = db.GetIndexes().GetSortSpec(3);
            // The rebuild has to be constructed before the changes below. The test expects the
            // earlier values back although they are changed before Run, so they must have been
            // noted by then.
            KeyFileRebuild rebuild(db, db.GetAllRecords(), IDS_REBUILDING_KEY_FILE);
            // What a caller changes for its rebuild once the pass is made.
            DBDatabaseTestAccess::Indexes(db).GetSortSpec(3).maintained = 1;
            DBDatabaseTestAccess::Collation(db).SetStoredVersion(collation + 7);
            DBDatabaseTestAccess::DuplicateRecords(db).Clear();
            {
                // The stop covers Run alone; the work after it uses the normal reporter.
                ScopedStop stop(stopAt);
                EXPECT_FALSE(rebuild.Run());
            }
            EXPECT_EQ(Answers(db), before);
            // The stored version was raised by 7 above, so equality here means it was put back.
            EXPECT_EQ(db.GetLanguageSort().GetStoredVersion(), collation);
            EXPECT_EQ(db.GetIndexes().GetSortSpec(3).maintained, spec3.maintained);
            EXPECT_FALSE(std::filesystem::exists(OldPath()));
            // The database goes on working against the key file that is back.
            AddRecord(db, "90", "Cells of the heart");
            // The eight records have numbers 0 to 7, so the added one is 8. Deleting it brings the
            // answers back to the starting ones for the next round and the check below.
            db.DeleteRecord(8);
            db.Close();
        }
        // Opening again checks what reached the disk, not only what the first object held in
        // memory.
        DBDatabase db;
        Open(db, kWriteFlags);
        EXPECT_TRUE(prompt.Shown().empty());
        EXPECT_EQ(Answers(db), before);
        db.Close();
    }
}

TEST_F(KeyFileRebuildTest, StoppedRebuildWhileOpeningLeavesBothFilesUnchanged)
{
    MakeDatabase();
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        // A stored sort version that differs from the current one makes the next open ask for a
        // rebuild, although both files are there and readable.
        DBDatabaseTestAccess::Collation(db).SetStoredVersion(db.GetLanguageSort().GetSortVersion() +
                                                             1);
        db.Close();
    }
    // Read only after the version change has been written, so that the comparison covers that
    // state byte for byte.
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    {
        ScopedStop stop(3);
        prompt.Answer({IDOK});
        // The rebuild is agreed to and then stopped at the third record, which makes the whole
        // open fail.
        ExpectOpenFails();
    }
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(KeyPath()), key);
    EXPECT_FALSE(std::filesystem::exists(OldPath()));

    // Agreed without a stop, the same open rebuilds and answers as before.
    prompt.Answer({IDOK});
    DBDatabase db;
    Open(db, kWriteFlags);
    EXPECT_EQ(Answers(db), before);
    db.Close();
}

TEST_F(KeyFileRebuildTest, StoppedRebuildOfAMissingKeyFileLeavesNothingBehind)
{
    MakeDatabase();
    std::filesystem::remove(KeyPath());
    const Bytes data = ReadBytes(path);
    ScopedStop stop(2);
    prompt.Answer({IDOK});
    ExpectOpenFails();
    EXPECT_EQ(ReadBytes(path), data);
    // There was no earlier key file to bring back, so a partly built one must not be left in its
    // place.
    EXPECT_FALSE(std::filesystem::exists(KeyPath()));
    EXPECT_FALSE(std::filesystem::exists(OldPath()));
}

TEST_F(KeyFileRebuildTest, ReadOnlyDatabaseIsNotGivenAKeyFileItCannotRecord)
{
    MakeDatabase();
    std::filesystem::remove(KeyPath());
    const Bytes data = ReadBytes(path);
    // The answer is queued but must not lead to a rebuild: agreement cannot make a read-only data
    // file writable.
    prompt.Answer({IDOK});
    ExpectOpenFails(kReadFlags);
    // No question it could only fail to carry out: why it cannot be done, and what to do.
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_EQ(prompt.Shown()[0].helpContext, IDS_KEY_FILE_REBUILD_READ_ONLY);
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_FALSE(std::filesystem::exists(KeyPath()));
}

TEST_F(KeyFileRebuildTest, AnEarlierOldFileIsReplaced)
{
    MakeDatabase();
    // Fills the .old name with 100 bytes that are no key file. A leftover like this must neither
    // block the rebuild nor remain after it.
    test::WriteBytes(OldPath(), Bytes(100, 0xAB));
    DBDatabase db;
    Open(db, kWriteFlags);
    db.RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
    EXPECT_FALSE(std::filesystem::exists(OldPath()));
    EXPECT_EQ(Answers(db), before);
    db.Close();
}

using SortIndexBuildTest = KeyFileRebuildTest;

TEST_F(SortIndexBuildTest, FillsTheMaintainedEmptyIndexesOnly)
{
    MakeDatabase();
    {
        DBDatabase db;
        Open(db, kWriteFlags);
        // Setting the flag only asks for the index; its entries are made by the build below.
        DBDatabaseTestAccess::Indexes(db).GetSortSpec(9).maintained = 1; // 9: title order
        SortIndexBuild build(db);
        EXPECT_TRUE(build.Run());
        EXPECT_TRUE(build.Fills(9));
        EXPECT_FALSE(build.Fills(1));  // already filled
        EXPECT_FALSE(build.Fills(10)); // not maintained
        EXPECT_FALSE(build.FillsDuplicates());
        // One entry for each of the eight records.
        EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(9).Header().itemCount, 8u);
        db.Close();
    }
    DBDatabase db;
    Open(db, kWriteFlags);
    // The flag was written on closing, so the index counts as maintained in the next session too.
    EXPECT_TRUE(db.GetIndexes().GetSortSpec(9).maintained);
    const std::string order = SortOrder(db, 9);
    EXPECT_EQ(std::count(order.begin(), order.end(), ','), 8);
    AddRecord(db, "90", "Aardvarks"); // kept current from now on
    const std::string after = SortOrder(db, 9);
    EXPECT_EQ(std::count(after.begin(), after.end(), ','), 9);
    // The new record has number 8. With only nine records no other number ends in 8, so the search
    // cannot hit the wrong one.
    EXPECT_NE(after.find("8,"), std::string::npos);
    db.Close();
}

TEST_F(SortIndexBuildTest, StoppedBuildLeavesTheIndexEmptyAndNotMaintained)
{
    MakeDatabase();
    DBDatabase db;
    Open(db, kWriteFlags);
    DBDatabaseTestAccess::Indexes(db).GetSortSpec(9).maintained = 1;
    DBDatabaseTestAccess::ClearDuplicates(db); // detection on, index empty: filled too
    {
        ScopedStop stop(4);
        SortIndexBuild build(db);
        EXPECT_FALSE(build.Run());
        // What the build set out to fill can still be asked after it was stopped.
        EXPECT_TRUE(build.FillsDuplicates());
    }
    // The request is withdrawn together with the partial entries. An index left marked but
    // incomplete would hide records from whoever walks it.
    EXPECT_FALSE(db.GetIndexes().GetSortSpec(9).maintained);
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(9).Header().itemCount, 0u);
    // A field count of 0 switches duplicate detection off, so the emptied duplicate index is not
    // taken for a complete one.
    EXPECT_EQ(db.GetIndexes().GetDuplicateOptions().fieldCount, 0);
    EXPECT_EQ(DBDatabaseTestAccess::DuplicateRecords(db).Count(), 0);

    DBDatabaseTestAccess::Indexes(db).GetSortSpec(9).maintained = 1; // asked again: built again
    DBDatabaseTestAccess::Indexes(db).GetDuplicateOptions() = DuplicateOptions::Default();
    // The stop scope has ended, so this build runs through. It needs both settings above, since
    // the stopped build had switched them off.
    SortIndexBuild again(db);
    EXPECT_TRUE(again.Run());
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(9).Header().itemCount, 8u);
    EXPECT_EQ(MemberList(DBDatabaseTestAccess::DuplicateRecords(db)), "0,2,");
    db.Close();
}

TEST_F(SortIndexBuildTest, ReadOnlyDatabaseBuildsInTheIndexCacheFile)
{
    MakeDatabase();
    const Bytes data = ReadBytes(path), key = ReadBytes(KeyPath());
    DBDatabase db;
    Open(db, kReadFlags);
    DBDatabaseTestAccess::Indexes(db).GetSortSpec(9).maintained = 1;
    SortIndexBuild build(db);
    EXPECT_TRUE(build.Run());
    // The index has to live in the separate cache file, because a read-only database may not write
    // to its key file.
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(9).File(),
              &DBDatabaseTestAccess::IndexCacheFile(db));
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(9).Header().itemCount, 8u);
    const std::string order = SortOrder(db, 9);
    EXPECT_EQ(std::count(order.begin(), order.end(), ','), 8);
    db.Close();
    // Compared after closing, so that anything written at the close would be noticed as well.
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(KeyPath()), key);
}

} // namespace
} // namespace qx
