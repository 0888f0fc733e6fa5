/*
 * Exercises a DBDatabase against real files: records, groups, record numbers and ids, duplicates,
 * search indexes, sorted lists and objects stored by number. The fixture creates a fresh database
 * for a test, and the tests change it through the public calls, then look at the result through
 * those calls or through DBDatabaseTestAccess, which reaches the trees and indexes inside. Many
 * tests close and reopen the database halfway, so that the later checks read what was stored and
 * not what was still in memory. Changes to the index sets are held until the header is written,
 * which is why FlushHeader, Close and Abort matter to the order of steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "database/db_database.h"
#include "database/fields/date_value.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/database_fixture.h"
#include "tests/database/db_database_test_access.h"
#include "tests/database/tree_items.h"

namespace qx {
namespace {

using test::kCreateFlags;
using test::kWriteFlags;

// Owns the database under test. It is opened with the create flags before the test body runs, so a
// test starts without records or groups.
struct DBRecordsTest : test::DatabaseFixture {
    DBRecordsTest() { Open(db, kCreateFlags); }
    ~DBRecordsTest() override
    {
        // A test that ends early, by a failed ASSERT or an exception, may do so between a Close
        // and the next Open, so only an open database is closed here.
        if (db.IsOpen())
            db.Close();
    }
    // Opens with the write flags and not the create flags, so the stored content is read back
    // instead of being replaced. References and pointers to groups taken before the call should be
    // fetched again afterwards.
    void Reopen()
    {
        db.Close();
        Open(db, kWriteFlags);
    }
    std::vector<std::string> GroupNames()
    {
        std::vector<std::string> names;
        db.GetGroupNames(names, 100);
        return names;
    }
    DBDatabase db;
};

TEST_F(DBRecordsTest, StoresReadsUpdatesAndDeletesRecords)
{
    const int32_t first = AddRecord(db, "10", "Old title");
    DBRecord record;
    db.ReadRecord(record, first);
    EXPECT_EQ(record.GetRecordNumber(), first);
    EXPECT_EQ(record.GetField(4).GetText(), "Old title");
    record.SetField(4, CStyledString("New title"));
    db.UpdateRecord(record);
    // Without this the next read could be answered from state left by UpdateRecord; a second
    // DBRecord is used below for the same reason.
    Reopen();
    DBRecord again;
    db.ReadRecord(again, first);
    EXPECT_EQ(again.GetField(4).GetText(), "New title");

    db.DeleteRecord(first);
    EXPECT_FALSE(db.GetAllRecords().Contains(first));
    prompt.Answer({IDOK});
    EXPECT_THROW(db.ReadRecord(again, first), CUserException);
    EXPECT_THROW(db.DeleteRecord(first), CUserException);
    // One prompt comes from the failed read and one from the failed second delete, while the
    // successful delete before them showed none.
    ASSERT_EQ(prompt.Shown().size(), 2u);
    // Compares just the fixed start of the message, which is 17 characters long, so the details
    // that follow may vary.
    EXPECT_EQ(prompt.Shown()[0].text.substr(0, 17), "An error occurred");
}

// Reads a record with many fields and then one with fewer into the same DBRecord. Fields 1 and 45
// are set only in the first, so they would show up in the second if reading merely overwrote the
// fields it finds.
TEST_F(DBRecordsTest, ReusedRecordKeepsNoFieldOfTheRecordBefore)
{
    DBRecord full;
    full.SetRecordIdText("10");
    full.SetField(4, CStyledString("Title"));
    full.SetField(1, CStyledString("Author"));
    full.SetField(45, CStyledString("Keyword"));
    // The database is empty, so the next free number is 0, which is the number read below.
    db.AddRecord(full, db.NextFreeRecordNumber());
    const int32_t shorter = AddRecord(db, "20", "Other title");

    DBRecord record;
    db.ReadRecord(record, 0);
    // Must hold before the second read, or the emptiness checks after it would pass without
    // proving anything.
    ASSERT_EQ(record.GetField(1).GetText(), "Author");
    db.ReadRecord(record, shorter);
    EXPECT_EQ(record.GetField(4).GetText(), "Other title");
    EXPECT_TRUE(record.GetField(1).IsEmpty());
    EXPECT_TRUE(record.GetField(45).IsEmpty());
    EXPECT_EQ(record.GetRecordIdText(), "20");

    // The sorted lists read records through the list site the same way.
    DBRecord viaSite;
    ASSERT_TRUE(DBDatabaseTestAccess::ListSite(db).ReadRecord(viaSite, 0));
    ASSERT_TRUE(DBDatabaseTestAccess::ListSite(db).ReadRecord(viaSite, shorter));
    EXPECT_TRUE(viaSite.GetField(1).IsEmpty());
    EXPECT_TRUE(viaSite.GetField(45).IsEmpty());
}

TEST_F(DBRecordsTest, LowestFreedNumberIsReused)
{
    // The ids are "10", "20" and "30", and the record numbers 0, 1 and 2: numbers are counted from
    // zero and are independent of the id text.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AddRecord(db, std::to_string(10 * (i + 1))), i);
    db.DeleteRecord(1);
    // Numbers 1 and 3 are both free now, and the lower one wins. Once it is taken again, the next
    // free number is 3, past the records in use.
    EXPECT_EQ(db.NextFreeRecordNumber(), 1);
    EXPECT_EQ(AddRecord(db, "40"), 1);
    EXPECT_EQ(db.NextFreeRecordNumber(), 3);
}

// The next free number comes from the set of all records, so a set that has lost a member offers a
// number whose record still exists. AddRecord has to notice this in the record tree and fail
// before it changes anything there.
TEST_F(DBRecordsTest, NumberHeldByTheTreeIsNeverOverwritten)
{
    AddRecord(db, "10", "Live record");
    DBDatabaseTestAccess::AllRecords(db).Remove(
        0); // out of step with the record tree, as after damage
    ASSERT_EQ(db.NextFreeRecordNumber(), 0);
    // Comparing the whole header before and after shows that the refused add left the tree's
    // bookkeeping untouched; the read at the end shows the same for the content.
    const auto before = DBDatabaseTestAccess::RecordTree(db).Header();
    EXPECT_THROW(AddRecord(db, "20", "Intruder"), CUserException);
    EXPECT_EQ(DBDatabaseTestAccess::RecordTree(db).Header(), before);
    EXPECT_EQ(prompt.Shown().size(), 1u);
    DBRecord record;
    db.ReadRecord(record, 0);
    EXPECT_EQ(record.GetField(4).GetText(), "Live record");
}

TEST_F(DBRecordsTest, NextRecordIdFollowsTheLargestNumericId)
{
    // One run: the ids to add, the increment to use, and the id that should be proposed next.
    struct Case {
        std::vector<std::string> ids;
        uint32_t increment;
        std::string expected;
    };
    // Over several leaves, the largest added neither first nor last.
    std::vector<std::string> spread;
    // 7919 and 400 have no common factor, so the expression yields each number from 1 to 400 once,
    // in scattered order. The largest, 400, is added at i = 321, and the last one added is 82, so
    // neither taking the last id nor the first would give the expected 410.
    for (int i = 0; i < 400; ++i)
        spread.push_back(std::to_string((i * 7919) % 400 + 1));
    // With no numeric id the increment itself is proposed. Leading zeros are not kept ("0099" plus
    // 10 gives "109"), comparison is by value, and ids with letters such as "abc" or "12a" do not
    // count.
    const std::vector<Case> cases = {
        {{}, 10, "10"},          {{"10", "20"}, 10, "30"}, {{"0099"}, 10, "109"},
        {{"9999"}, 1, "10000"},  {{"20", "abc"}, 5, "25"}, {{"12a"}, 10, "10"},
        {{"30", "10"}, 1, "31"}, {spread, 10, "410"},
    };
    for (const Case& c : cases) {
        // Opening with the create flags gives each case an empty database, so ids of the previous
        // case cannot raise the largest one. The numbering has to be set again for the same
        // reason.
        db.Close();
        Open(db, kCreateFlags);
        DataHeaderNumbering numbering = db.GetNumbering();
        numbering.recordIdIncrement = c.increment;
        db.SetNumbering(numbering);
        for (const auto& id : c.ids)
            AddRecord(db, id);
        EXPECT_EQ(db.NextRecordId(), c.expected) << c.ids.size();
    }
    // With an increment of zero the text is left exactly as it is, leading zeros included, rather
    // than being converted to a number and back to "99".
    std::string id = "0099";
    DataHeaderNumbering numbering = db.GetNumbering();
    numbering.recordIdIncrement = 0;
    db.SetNumbering(numbering);
    db.IncrementRecordId(id);
    EXPECT_EQ(id, "0099");
}

TEST_F(DBRecordsTest, GroupsAreTheSameByCaseAndLeadingStopWord)
{
    ASSERT_NE(db.CreateGroup("Physics"), nullptr);
    ASSERT_NE(db.CreateGroup("alpha"), nullptr);
    ASSERT_NE(db.CreateGroup("Zoology"), nullptr);
    // The order ignores case: by plain character codes "Physics" and "Zoology" would come before
    // "alpha". The positions used with GetGroup and FindGroup below follow this order, so
    // "Zoology" is at 2.
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"alpha", "Physics", "Zoology"}));
    EXPECT_TRUE(db.GroupExists("PHYSICS"));
    EXPECT_TRUE(db.GroupExists("The Physics"));
    EXPECT_FALSE(db.GroupExists("Physic"));
    EXPECT_EQ(db.CreateGroup("the physics"), nullptr); // same key: refused, nothing added
    EXPECT_EQ(db.GetGroupCount(), 3);
    // Compares addresses: looking up by name and by position must hand out the same RecordSet
    // object, not an equal copy.
    EXPECT_EQ(db.FindGroup("ZOOLOGY"), &db.GetGroup(2));
    EXPECT_EQ(db.FindGroup(2), &db.GetGroup(2));
    // With three groups the valid positions are 0 to 2; one past the end and a negative one both
    // give null.
    EXPECT_EQ(db.FindGroup(3), nullptr);
    EXPECT_EQ(db.FindGroup(-1), nullptr);
    EXPECT_EQ(db.FindGroup("Botany"), nullptr);

    Reopen();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"alpha", "Physics", "Zoology"}));
}

// A group is stored in the tree under a key made from its name, so renaming means moving the
// stored object to another key. The member 4 is there to show that the content moves along; no
// record with that number is needed.
TEST_F(DBRecordsTest, RenameAndDeleteGroups)
{
    RecordSet* group = db.CreateGroup("Alpha");
    db.CreateGroup("Beta");
    group->Add(4);
    db.SaveGroup(*group);
    EXPECT_FALSE(db.RenameGroup(*group, "the BETA")); // Beta's key: refused
    // The refused rename must neither drop the old item nor add another, so the two groups are
    // still two items.
    EXPECT_EQ(DBDatabaseTestAccess::GroupTree(db).ObjectCount(), 2u);
    ASSERT_TRUE(db.RenameGroup(*group, "Omega"));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Beta", "Omega"}));
    test::Blob blob;
    // Reading by key checks the move itself: nothing may stay behind under the old name, or the
    // group would come back at the next open.
    EXPECT_FALSE(DBDatabaseTestAccess::GroupTree(db).ReadObject(
        blob, DBDatabaseTestAccess::GroupKey(db, "Alpha")));
    EXPECT_TRUE(DBDatabaseTestAccess::GroupTree(db).ReadObject(
        blob, DBDatabaseTestAccess::GroupKey(db, "Omega")));
    EXPECT_FALSE(db.DeleteGroup("Gamma"));
    // Found despite the lower case, as group names are matched by key. "Gamma" matches nothing, so
    // deleting it reports false.
    EXPECT_TRUE(db.DeleteGroup("beta"));
    Reopen();
    ASSERT_EQ(GroupNames(), std::vector<std::string>{"Omega"});
    EXPECT_TRUE(db.GetGroup(0).Contains(4));
}

// Group keys depend on the stop words. "An Apple" is first stored under a key without "an"; once
// that word leaves the list, the same name gives another key, and the stored item has to move to
// it instead of being stored twice.
TEST_F(DBRecordsTest, StopListChangeDoesNotDuplicateGroups)
{
    db.CreateGroup("An Apple");
    db.CreateGroup("Pears");
    DBDatabase::KeyRules rules = DBDatabaseTestAccess::KeyRules(db);
    auto& words = rules.genericStops.Words();
    // The test relies on "an" being in the list of generic stop words, since erase needs a valid
    // position.
    words.erase(std::find(words.begin(), words.end(), "an"));
    db.SetKeyRules(rules);
    Reopen();
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"An Apple", "Pears"}));
    EXPECT_EQ(DBDatabaseTestAccess::GroupTree(db).ObjectCount(), 2u);
    EXPECT_TRUE(db.GroupExists("an apple"));
    // The word "an" now counts as part of the name, so "apple" alone no longer matches.
    EXPECT_FALSE(db.GroupExists("apple"));
}

TEST_F(DBRecordsTest, DeletingARecordLeavesMarksAndGroups)
{
    for (int i = 0; i < 3; ++i)
        AddRecord(db, std::to_string(i + 1));
    // The pointer is used again after the deletion, so the checks below see DeleteRecord change
    // this very group object in memory.
    RecordSet* group = db.CreateGroup("Cited");
    group->Add(1);
    group->Add(2);
    db.MarkRecord(1);
    ASSERT_EQ(DBDatabaseTestAccess::DuplicateRecords(db).Count(),
              3); // the same title, no author or date
    db.DeleteRecord(1);
    EXPECT_FALSE(db.GetMarkedRecords().Contains(1));
    EXPECT_FALSE(group->Contains(1));
    EXPECT_TRUE(group->Contains(2));
    EXPECT_FALSE(DBDatabaseTestAccess::DuplicateRecords(db).Contains(1)); // by the duplicate index
    // Records 0 and 2 still share a key after 1 is gone, so they remain duplicates of each other.
    EXPECT_TRUE(DBDatabaseTestAccess::DuplicateRecords(db).Contains(2));
    Reopen();
    EXPECT_FALSE(db.GetGroup(0).Contains(1));
    EXPECT_FALSE(db.GetMarkedRecords().Contains(1));
}

// A new database knows the duplicate keys it holds across header writes; a reopened one reads
// them from its tree.
TEST_F(DBRecordsTest, DuplicatesAreFoundBeforeAndAfterReopening)
{
    // The reference is held across the Close and Open below, so both checks of KnowsAbsentKeys
    // look at the same index object before and after it is loaded again.
    const DuplicateIndex& index = DBDatabaseTestAccess::Indexes(db).GetDuplicateIndex();
    AddRecord(db, "1", "Tides");
    AddRecord(db, "2", "Rocks");
    db.FlushHeader();
    EXPECT_TRUE(index.KnowsAbsentKeys());
    AddRecord(db, "3", "Tides");
    // The two "Tides" records are duplicates; "Rocks" is still alone.
    EXPECT_EQ(DBDatabaseTestAccess::DuplicateRecords(db).Count(), 2);
    // Keys another session stored are found too.
    db.Close();
    {
        // Works on the same files through a separate object while db is closed, so db has not seen
        // the key of "Stars" when it opens again.
        DBDatabase other;
        Open(other, kWriteFlags);
        AddRecord(other, "4", "Stars");
        other.Close();
    }
    Open(db, kWriteFlags);
    EXPECT_FALSE(index.KnowsAbsentKeys());
    const int32_t rocks = AddRecord(db, "5", "Rocks");
    const int32_t stars = AddRecord(db, "6", "Stars");
    EXPECT_TRUE(DBDatabaseTestAccess::DuplicateRecords(db).Contains(rocks));
    EXPECT_TRUE(DBDatabaseTestAccess::DuplicateRecords(db).Contains(stars));
    // Three pairs: "Tides", "Rocks" and "Stars", two records each. The last two pairs are
    // completed only after reopening, by finding the earlier partner's key in the tree.
    EXPECT_EQ(DBDatabaseTestAccess::DuplicateRecords(db).Count(), 6);
}

TEST_F(DBRecordsTest, IndexesFollowRecordChanges)
{
    DBRecord record;
    record.SetRecordIdText("10");
    record.SetField(1, CStyledString("Smith, J."));
    record.SetField(4, CStyledString("Tides of the north"));
    record.SetField(20, CStyledString("1998"));
    db.AddRecord(record, 0);
    AddRecord(db, "11", "Other");
    // Counts the records listed under an author. The name goes through TermKeyOf first because the
    // index is looked up by key and not by the text as typed.
    const auto authors = [&](const char* name) {
        RecordSet found;
        DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().LookupRecordSet(
            DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().TermKeyOf(CStyledString(name)),
            found);
        return found.Count();
    };
    EXPECT_EQ(authors("Smith, J."), 1);
    RecordSet words;
    DBDatabaseTestAccess::Indexes(db).GetWordPrefixIndex().FindWords("tides", db.GetAllRecords(),
                                                                     words);
    // The lower-case search word finds the title "Tides of the north", and the other record must
    // stay out of the result.
    EXPECT_TRUE(words.Contains(0) && !words.Contains(1));
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(0).ObjectCount(), 2u);
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(1).ObjectCount(), 2u);
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(2).ObjectCount(),
              0u); // not maintained

    Reopen();
    EXPECT_EQ(authors("Smith, J."), 1);
    db.ReadRecord(record, 0);
    record.SetField(1, CStyledString("Jones, K."));
    db.UpdateRecord(record);
    // An update has to take the record out of the sets of its old values as well as add it to the
    // new ones; checking both names covers each half.
    EXPECT_EQ(authors("Smith, J."), 0);
    EXPECT_EQ(authors("Jones, K."), 1);
    db.DeleteRecord(0);
    EXPECT_EQ(authors("Jones, K."), 0);
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(0).ObjectCount(), 1u);
}

// Deleting many records between two commits (each set's removals held until the write) leaves
// every index item for item as deleting them one by one, each written at once, leaves; the
// duplicates set too.
TEST_F(DBRecordsTest, ManyDeletionsLeaveTheIndexesOneByOneDeletionsLeave)
{
    const char* const authors[] = {"Smith, J.", "Jones, K.", "Nguyễn, V.", "Dvořák, A."};
    const char* const words[] = {"tides", "moon", "analysis", "Ωκεανός", "north", "stars"};
    for (int i = 0; i < 240; ++i) {
        DBRecord record;
        record.SetRecordIdText(std::to_string(i + 1));
        // Every seventh record repeats the one before it: duplicates.
        const int title = i % 7 == 6 ? i - 1 : i;
        // Two authors on separate lines. When the title number is a multiple of 12 both picks are
        // the first name, so one record also lists the same author twice.
        record.SetField(
            1, CStyledString(std::string(authors[title % 4]) + "\r\n" + authors[title % 3]));
        record.SetField(10, CStyledString(words[i % 4]));
        // The number at the end keeps titles apart outside the intended pairs. Title number 12
        // gives "tides of analysis 12".
        record.SetField(4, CStyledString(std::string(words[title % 6]) + " of " +
                                         words[(title / 6) % 6] + " " + std::to_string(title)));
        record.SetField(20, CStyledString(std::to_string(1950 + title % 60)));
        record.SetField(45, CStyledString(std::string(words[i % 5]) + "\r\n" + words[i % 6]));
        db.AddRecord(record, db.NextFreeRecordNumber());
    }
    db.Close();
    const std::filesystem::path other = dir.File("other.qdt");
    // Both files are copied while the database is closed, so the two runs start from the same
    // stored state.
    std::filesystem::copy_file(path, other);
    std::filesystem::copy_file(KeyPath(), std::filesystem::path(other).replace_extension(".qdx"));

    // Removes multiples of three, spread over the sets, and the whole tail from 220 on: 94 of the
    // 240 records, leaving 146.
    const auto deleted = [](int32_t n) { return n % 3 == 0 || n >= 220; };
    Open(db, kWriteFlags);
    // Taken before the first deletion, since the set shrinks during the loop. The records were
    // numbered from 0 without gaps, so the count is also the upper bound of the numbers.
    const int32_t count = db.GetAllRecords().Count();
    for (int32_t n = 0; n < count; ++n)
        if (deleted(n))
            db.DeleteRecord(n);
    db.Close();
    DBDatabase oneByOne;
    Open(oneByOne, kWriteFlags, other);
    for (int32_t n = 0; n < count; ++n) {
        if (deleted(n)) {
            oneByOne.DeleteRecord(n);
            // Ends the holding back after each single deletion, which makes this the run to
            // compare against.
            oneByOne.FlushHeader();
        }
    }
    oneByOne.Close();

    // Both are opened again so that the trees compared are the stored ones.
    Open(db, kWriteFlags);
    Open(oneByOne, kWriteFlags, other);
    std::vector<BTree*> trees = DBDatabaseTestAccess::Indexes(db).GetKeyFileTrees();
    std::vector<BTree*> expected = DBDatabaseTestAccess::Indexes(oneByOne).GetKeyFileTrees();
    // Only sort indexes 0 and 1 are compared besides the key file trees;
    // IndexesFollowRecordChanges shows that index 2 is not maintained.
    for (unsigned sort : {0u, 1u}) {
        trees.push_back(&DBDatabaseTestAccess::Indexes(db).GetSortIndex(sort));
        expected.push_back(&DBDatabaseTestAccess::Indexes(oneByOne).GetSortIndex(sort));
    }
    ASSERT_EQ(trees.size(), expected.size());
    for (size_t i = 0; i < trees.size(); ++i) {
        const auto items = test::StoredItems(*trees[i]);
        // Two empty trees would be equal too, so an index that lost its content in both runs is
        // caught here.
        EXPECT_FALSE(items.empty()) << "tree " << i;
        EXPECT_EQ(items, test::StoredItems(*expected[i])) << "tree " << i;
    }
    // Lists the members in ascending order: NextMember(-1) starts before the first number, and a
    // negative result ends the walk.
    const auto members = [](const RecordSet& set) {
        std::vector<int32_t> numbers;
        for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
            numbers.push_back(n);
        return numbers;
    };
    EXPECT_EQ(members(db.GetAllRecords()), members(oneByOne.GetAllRecords()));
    EXPECT_EQ(members(DBDatabaseTestAccess::DuplicateRecords(db)),
              members(DBDatabaseTestAccess::DuplicateRecords(oneByOne)));
    // Some pairs survive whole, the first being records 19 and 20, so the comparison above is not
    // between two empty sets.
    EXPECT_GT(DBDatabaseTestAccess::DuplicateRecords(db).Count(), 0);
    oneByOne.Close();
}

// The index sets changed by record operations are held back until the header is stored.
TEST_F(DBRecordsTest, IndexSetsAreWrittenByFlushAndDroppedByAbort)
{
    const auto authorHas = [&](const char* name, int32_t n) {
        RecordSet found;
        DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().LookupRecordSet(
            DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().TermKeyOf(CStyledString(name)),
            found);
        return found.Contains(n);
    };
    DBRecord record;
    record.SetField(1, CStyledString("Smith, J."));
    record.SetField(20, CStyledString("1998"));
    record.SetField(45, CStyledString("tides\r\nmoon"));
    db.AddRecord(record, 0);
    EXPECT_TRUE(authorHas("Smith, J.", 0)); // seen before any flush
    RecordSet dates;
    DBDatabaseTestAccess::Indexes(db).GetDateIndex().FindOverlapping(DateValue("1998"),
                                                                     db.GetAllRecords(), dates);
    EXPECT_TRUE(dates.Contains(0));
    // Stores the first record and its index sets. Abort further down then takes back only what
    // came after this point.
    db.FlushHeader();

    DBRecord second;
    second.SetField(1, CStyledString("Jones, K."));
    db.AddRecord(second, 1);
    db.Abort(); // the second record's sets go with its pages
    Open(db, kWriteFlags);
    EXPECT_TRUE(authorHas("Smith, J.", 0));
    RecordSet keywords;
    // "moon" is the second line of the keyword field, so this also shows that each line is indexed
    // as a term of its own.
    DBDatabaseTestAccess::Indexes(db).GetKeywordIndex().LookupRecordSet(
        DBDatabaseTestAccess::Indexes(db).GetKeywordIndex().TermKeyOf(CStyledString("moon")),
        keywords);
    EXPECT_TRUE(keywords.Contains(0));
    // One author key is left, that of "Smith, J."; a leftover of the aborted record would make it
    // two.
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().Tree().ObjectCount(), 1u);
}

TEST_F(DBRecordsTest, RebuiltKeyFileHoldsTheIndexesAgain)
{
    DBRecord record;
    record.SetField(1, CStyledString("Smith, J."));
    db.AddRecord(record, 0);
    AddRecord(db, "20");
    db.Close();
    std::filesystem::remove(KeyPath());
    // Opening without the key file brings up a prompt, and this answer has to be queued before
    // Open is called. The rebuild then works from the records in the main file.
    prompt.Answer({IDOK});
    Open(db, kWriteFlags);
    RecordSet found;
    DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().LookupRecordSet(
        DBDatabaseTestAccess::Indexes(db).GetAuthorIndex().TermKeyOf(CStyledString("Smith, J.")),
        found);
    EXPECT_TRUE(found.Contains(0));
    EXPECT_EQ(DBDatabaseTestAccess::Indexes(db).GetSortIndex(0).ObjectCount(), 2u);
    // The largest id found is "20" and the increment is 10. The first record has no id and does
    // not matter here.
    EXPECT_EQ(db.NextRecordId(), "30");
}

TEST_F(DBRecordsTest, SortedListOfASetIsSharedWhileHeld)
{
    for (const char* title : {"Beta", "Alpha", "Gamma"})
        AddRecord(db, "1", title);
    RecordSet set;
    set.Add(0);
    set.Add(1);
    {
        // The block limits how long the references live, since a list is kept open only while
        // somebody holds it.
        SortedRecordListRef first(DBDatabaseTestAccess::Indexes(db).GetSortedRecordList(4, set));
        SortedRecordListRef second(DBDatabaseTestAccess::Indexes(db).GetSortedRecordList(4, set));
        // Asking again for the same field and the same set gives the open list instead of building
        // a second one. The request for field 5 below gets a list of its own.
        EXPECT_EQ(first.Get(), second.Get());
        EXPECT_EQ(first->ObjectCount(), 2u);
        EXPECT_EQ(db.GetIndexes().GetOpenSortedListCount(), 1);
        SortedRecordListRef other(DBDatabaseTestAccess::Indexes(db).GetSortedRecordList(5, set));
        EXPECT_NE(other.Get(), first.Get());
        DBRecord record;
        db.ReadRecord(record, 1);
        record.SetField(4, CStyledString("Zeta"));
        db.UpdateRecord(record);
        db.DeleteRecord(0);
        // The list follows changes while it is held: the update of record 1 moves it but keeps it,
        // and deleting record 0 removes it, leaving one of two.
        EXPECT_EQ(first->ObjectCount(), 1u);
    }
    EXPECT_EQ(db.GetIndexes().GetOpenSortedListCount(), 0);
}

TEST_F(DBRecordsTest, ObjectsStoredByNumber)
{
    test::Note note("window layout");
    // An object that was not stored is reported by false and not by an exception.
    EXPECT_FALSE(db.LoadObject(note, 2000));
    db.StoreObject(note, 2000);
    // A second object under the neighbouring number shows that the two do not overwrite each
    // other.
    test::Note other("kept");
    db.StoreObject(other, 2001);
    Reopen();
    test::Note loaded;
    ASSERT_TRUE(db.LoadObject(loaded, 2000));
    EXPECT_EQ(loaded.text, "window layout");
}

TEST_F(DBRecordsTest, FlushHeaderWritesEverythingForAReader)
{
    AddRecord(db, "10");
    db.MarkRecord(0);
    db.FlushHeader();
    // The copies are made while db is still open, so they hold only what FlushHeader has put into
    // the files. The key file copy needs the same base name to be found with the main file.
    const auto copy = dir.File("copy.qdt");
    std::filesystem::copy_file(path, copy);
    std::filesystem::copy_file(KeyPath(), dir.File("copy.qdx"));
    DBDatabase reader;
    Open(reader, kWriteFlags, copy);
    EXPECT_TRUE(reader.GetMarkedRecords().Contains(0));
    EXPECT_EQ(ReadId(reader, 0), "10");
    reader.Close();
}

} // namespace
} // namespace qx
