/*
 * Tests how DuplicateIndex turns records into keys, groups record numbers by key and keeps the set
 * of records that share a key with another. A fake database supplies the records, the key file and
 * the duplicates set, so the index runs without a full DBDatabase. Besides adding, removing and
 * updating, the tests cover marking surplus copies, rebuilding, deferred writes and the knowledge
 * of absent keys, which lets the index skip reading the tree. The last two are optimisations, so
 * they are checked by comparing with a written-through index and with a simple model.
 */
#include "database/index/duplicate_index.h"
#include "foundation/foundation_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "database/index/record_set_tree.h"
#include "database/record.h"
#include "database/record_set.h"
#include "foundation/tasks/progress.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "resources/strings_database.h"
#include "tests/database/fake_sorted_list_database.h"
#include "tests/database/record_set_helpers.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Members;

// Binds one index to one fake database and gives it the default key fields. Records made by a test
// live in the fixture, so references to them stay usable until the test ends.
class DuplicateIndexTest : public ::testing::Test {
protected:
    DuplicateIndexTest() : db(dir.File("dupes.qdx"))
    {
        index.Bind(&db);
        index.Options() = DuplicateOptions::Default();
    }
    ~DuplicateIndexTest() override
    {
        // The index is released from the database while both still exist. The progress slot is
        // shared by the whole program, so a handler installed by a test must not outlive it.
        index.Bind(nullptr);
        ProgressSlot().Install(FoundationHeadlessServices().progress);
    }

    // Stores a record; `extra` bytes of text in field 40 change its size but not its key.
    DBRecord& Make(int32_t number, const std::string& author, const std::string& title,
                   const std::string& date, size_t extra = 0, uint32_t created = 0)
    {
        // Allocated separately so that the returned reference stays valid when the vector grows;
        // tests hold several such references at once. Calling Make again with a number keeps the
        // earlier object too, which lets a test hold a record's old and new form.
        auto record = std::make_unique<DBRecord>();
        record->SetField(1, CStyledString(author));
        record->SetField(4, CStyledString(title));
        record->SetField(20, CStyledString(date));
        if (extra)
            record->SetField(40, CStyledString(std::string(extra, 'x')));
        db.Put(*record, number, created);
        records.push_back(std::move(record));
        return *records.back();
    }
    // Adds the records in the order they were made, which is also number order in the tests that
    // use it.
    void AddAll()
    {
        for (const auto& record : records)
            index.AddRecord(*record, db.GetDuplicatesSet());
    }

    // Declared before db because the constructor passes a path in this directory to db, and
    // members are initialised in the order of their declaration.
    test::TempDir dir;
    test::FakeSortedListDatabase db;
    DuplicateIndex index;
    std::vector<std::unique_ptr<DBRecord>> records;
};

TEST_F(DuplicateIndexTest, KeysOfRecordsFoldCaseAccentsAndPunctuation)
{
    const DBRecord& a = Make(1, "M\xFCller, K.", "The Cell", "1990");
    const DBRecord& b = Make(2, "MULLER K", "Cell", "1990");
    const DBRecord& c = Make(3, "Muller, K.", "Cell", "1990.");
    // The parts of the key are separated by \x01. The literal is split after each separator
    // because a hexadecimal escape takes in as many hex digits as follow, and both "CE" and "87C6"
    // would be read as part of it.
    EXPECT_EQ(index.MakeKey(a), std::string("MULLERK\x01"
                                            "CELL\x01"
                                            "87C6"));
    EXPECT_EQ(index.MakeKey(a), index.MakeKey(b));
    // The full stop after the year changes the last part of the key, so "1990." and "1990" are not
    // duplicates, although punctuation in the author's name is ignored.
    EXPECT_EQ(index.MakeKey(c), std::string("MULLERK\x01"
                                            "CELL\x01"
                                            "87C60"));
    index.AddRecord(a, db.GetDuplicatesSet());
    // Record b was not added. The question is whether its key is stored, and a's key is the same.
    EXPECT_TRUE(index.HasDuplicate(b));
    EXPECT_FALSE(index.HasDuplicate(c));
}

TEST_F(DuplicateIndexTest, DuplicatesSetFollowsAddsAndRemoves)
{
    RecordSet& d = db.GetDuplicatesSet();
    DBRecord& r1 = Make(1, "Smith, J.", "Cells", "1990");
    DBRecord& r2 = Make(2, "Smith, J.", "Cells", "1990");
    DBRecord& r3 = Make(3, "Smith, J.", "Cells", "1990");
    DBRecord& other = Make(4, "Jones, A.", "Cells", "1990");
    index.AddRecord(r1, d);
    EXPECT_TRUE(Members(d).empty());
    index.AddRecord(other, d);
    index.AddRecord(r2, d);
    // A single record under a key is not a duplicate. When the second arrives, both enter the set,
    // so the index must also add the one that was there before.
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 2}));
    index.AddRecord(r3, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 2, 3}));
    index.RemoveRecord(r1, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{2, 3}));
    index.RemoveRecord(r2, d);
    // The reverse of the step above: with r2 gone, r3 is alone under its key and has to leave the
    // set although it was not the record removed.
    EXPECT_TRUE(Members(d).empty());
    EXPECT_TRUE(index.HasDuplicate(r3)); // the key stays with its last record
    index.RemoveRecord(r3, d);
    EXPECT_FALSE(index.HasDuplicate(r3));
    EXPECT_TRUE(index.HasDuplicate(other));

    // An update moves the record to its new key.
    index.AddRecord(r1, d);
    // The same record number as r1 with another author, so the update takes it from the key of r1
    // to that of record 4, and those two become duplicates.
    DBRecord& changed = Make(1, "Jones, A.", "Cells", "1990");
    index.UpdateRecord(r1, changed, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 4}));
    EXPECT_FALSE(index.HasDuplicate(r1));
    // An update that does not change the key must not drop the record from its group or list it
    // twice.
    index.UpdateRecord(changed, changed, d);
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 4}));
}

TEST_F(DuplicateIndexTest, NoFieldsMeansNoDetection)
{
    // Options built without Default() name no key fields. Without this rule all records would have
    // the same empty key and count as duplicates of each other.
    index.Options() = DuplicateOptions();
    const DBRecord& a = Make(1, "Smith, J.", "Cells", "1990");
    const DBRecord& b = Make(2, "Smith, J.", "Cells", "1990");
    AddAll();
    EXPECT_FALSE(index.HasDuplicate(a));
    EXPECT_FALSE(index.HasDuplicate(b));
    EXPECT_EQ(index.Tree().Header().itemCount, 0u);
    EXPECT_EQ(db.GetDuplicatesSet().Count(), 0);
}

TEST_F(DuplicateIndexTest, MarkBySizeKeepsTheFirstLargestOfEveryGroup)
{
    // Author, title and date take 9 + 5 + 4 = 18 bytes, so 102 extra bytes give the size 120 and
    // 282 give 300.
    Make(1, "Smith, J.", "Cells", "1990", 102); // size 120
    Make(2, "Smith, J.", "Cells", "1990", 282); // 300
    Make(3, "Smith, J.", "Cells", "1990", 282); // 300
    Make(4, "", "", "");                        // a group of empty records keeps one too
    Make(5, "", "", "");
    Make(6, "Alone, A.", "", "");
    AddAll();
    RecordSet marked;
    ASSERT_TRUE(index.MarkBySize(marked));
    // Marked are the copies to give up. Records 2 and 3 tie at 300 and the lower number is kept,
    // so 1 and 3 are marked; of the empty pair 4 is kept and 5 marked. Record 6 has no partner and
    // is left out.
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1, 3, 5}));
}

TEST_F(DuplicateIndexTest, MarkByDateKeepsTheOldestFirstInNumberOrder)
{
    Make(1, "Smith, J.", "Cells", "1990", 0, 500);
    Make(2, "Smith, J.", "Cells", "1990", 0, 400);
    Make(3, "Smith, J.", "Cells", "1990", 0, 400);
    // As a signed number this value would be negative and so come out older than 7. Unsigned,
    // record 6 is the oldest and is kept.
    Make(4, "Jones, A.", "Cells", "1990", 0, 0x90000000u); // compared unsigned
    Make(5, "Jones, A.", "Cells", "1990", 0, 0x90000000u);
    Make(6, "Jones, A.", "Cells", "1990", 0, 7);
    AddAll();
    RecordSet marked;
    ASSERT_TRUE(index.MarkByDate(marked));
    // In the first group 2 and 3 share the earliest time, 400, and the lower number is kept, which
    // marks 1 and 3.
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{1, 3, 4, 5}));
}

TEST_F(DuplicateIndexTest, MarkingStopsOnStopAndOnAMissingRecord)
{
    Make(1, "Smith, J.", "Cells", "1990");
    Make(2, "Smith, J.", "Cells", "1990");
    AddAll();
    unsigned caption = 0;
    // Hands out a progress object that is stopped before the work begins, and notes the caption it
    // was asked to show.
    ProgressSlot().Install([&](int32_t low, int32_t high, unsigned id) {
        caption = id;
        auto progress = std::make_unique<SilentProgress>(low, high);
        progress->Stop();
        return progress;
    });
    RecordSet marked;
    EXPECT_FALSE(index.MarkBySize(marked));
    EXPECT_EQ(caption, IDS_MARKING_DUPLICATES);
    // Put back before the next check, so that the failure there comes from the missing record and
    // not from the stop.
    ProgressSlot().Install(FoundationHeadlessServices().progress);

    // The index still lists number 2 under its key, but the database can no longer supply the
    // record, so marking has to report failure.
    db.Erase(2);
    EXPECT_FALSE(index.MarkByDate(marked));
}

TEST_F(DuplicateIndexTest, RebuildFindsEveryGroupAndAStoppedOneTurnsDetectionOff)
{
    Make(1, "Smith, J.", "Cells", "1990");
    Make(2, "Jones, A.", "Cells", "1990");
    Make(3, "Smith, J.", "Cells", "1990");
    db.GetDuplicatesSet().Add(2); // stale
    // Starts from the records in the database, as none were added to the index. The stale member 2
    // must vanish and the two distinct keys must be in the tree.
    ASSERT_TRUE(DuplicateIndexRebuild(index));
    EXPECT_EQ(Members(db.GetDuplicatesSet()), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(index.Tree().ObjectCount(), 2u);
    EXPECT_EQ(db.flushes, 1);

    int calls = 0;
    ProgressSlot().Install([&](int32_t low, int32_t high, unsigned) {
        auto progress = std::make_unique<SilentProgress>(low, high);
        // Only the first progress object is stopped. Any asked for later in the same rebuild runs
        // normally, so the cleanup after the stop is not cut short as well.
        if (++calls == 1)
            progress->Stop();
        return progress;
    });
    EXPECT_FALSE(DuplicateIndexRebuild(index));
    // A half-built index would miss duplicates without notice, so stopping clears the key fields,
    // the tree and the set, and this state is flushed too.
    EXPECT_EQ(index.Options().fieldCount, 0);
    EXPECT_EQ(index.Tree().Header().itemCount, 0u);
    EXPECT_EQ(db.GetDuplicatesSet().Count(), 0);
    EXPECT_EQ(db.flushes, 2);
}

// Deferred, the index answers as written through and, once written, leaves the same sets.
TEST_F(DuplicateIndexTest, DeferredSetsAnswerAndEndAsWrittenThrough)
{
    // A second index on the same database, not deferred, with a duplicates set of its own. It
    // gives the expected answer after each change.
    DuplicateIndex direct;
    direct.Bind(&db);
    direct.Options() = DuplicateOptions::Default();
    index.SetDeferredWrites(true);
    RecordSet& deferredSet = db.GetDuplicatesSet(); // the one marking reads
    RecordSet directSet;
    // Applies one change to both indexes and compares their sets at once, so a difference shows at
    // the step that caused it.
    const auto both = [&](auto&& change) {
        change(index, deferredSet);
        change(direct, directSet);
        EXPECT_EQ(Members(deferredSet), Members(directSet));
    };

    DBRecord& a1 = Make(1, "Smith, J.", "Cells", "1990");
    DBRecord& a2 = Make(2, "Smith, J.", "Cells", "1990");
    DBRecord& a3 = Make(3, "Smith, J.", "Cells", "1990");
    DBRecord& b1 = Make(4, "Jones, A.", "Cells", "1990");
    DBRecord& c1 = Make(5, "Brown, K.", "Genes", "2001");
    // Number 2 again, now with the key of record 5; it serves as the new form of a2 in the update
    // below.
    DBRecord& moved = Make(2, "Brown, K.", "Genes", "2001");
    for (DBRecord* record : {&a1, &a2, &b1, &a3, &c1})
        both([&](DuplicateIndex& i, RecordSet& d) { i.AddRecord(*record, d); });
    EXPECT_TRUE(index.HasPending());
    EXPECT_TRUE(index.HasDuplicate(b1)); // an unwritten add
    EXPECT_EQ(Members(deferredSet), (std::vector<int32_t>{1, 2, 3}));
    both([&](DuplicateIndex& i, RecordSet& d) { i.UpdateRecord(a2, moved, d); });
    both([&](DuplicateIndex& i, RecordSet& d) { i.RemoveRecord(b1, d); });
    EXPECT_FALSE(index.HasDuplicate(b1)); // an unwritten removal of the last member
    both([&](DuplicateIndex& i, RecordSet& d) { i.RemoveRecord(a1, d); });
    EXPECT_TRUE(index.HasPending());
    RecordSet marked;
    ASSERT_TRUE(index.MarkBySize(marked)); // the walk writes the sets first
    EXPECT_FALSE(index.HasPending());
    // At this point record 3 is alone under its key, and 2 and 5 share one. Their sizes are equal,
    // so the lower number is kept and 5 is marked.
    EXPECT_EQ(Members(marked), (std::vector<int32_t>{5}));

    // Writes after a write change stored sets; discarded ones leave them as they were.
    both([&](DuplicateIndex& i, RecordSet& d) { i.AddRecord(a1, d); });
    index.WritePending();
    // Goes to the deferred index alone, because it is thrown away again by DiscardPending. The
    // WritePending before it makes sure that the add of a1 is not lost with it.
    index.AddRecord(b1, deferredSet);
    index.DiscardPending();
    EXPECT_FALSE(index.HasDuplicate(b1));
    ASSERT_EQ(index.Tree().ObjectCount(), direct.Tree().ObjectCount());
    for (const DBRecord* record : {&a1, &a2, &a3, &b1, &c1, &moved}) {
        RecordSet x, y;
        const std::string key = index.MakeKey(*record);
        // Both trees must agree on whether the key exists, which includes the key of b1, now
        // absent from both. The stored sets are then compared by their archived bytes and not just
        // by their members.
        ASSERT_EQ(index.Tree().ReadObject(x, key), direct.Tree().ReadObject(y, key));
        EXPECT_EQ(ChunkedObjectTree::ArchiveImage(x), ChunkedObjectTree::ArchiveImage(y));
    }
    direct.Bind(nullptr);
}

// Whatever the index knows of absent keys, it answers as a model of the key sets does: written
// through or deferred, with the tree written, changed behind it and emptied along the way.
TEST_F(DuplicateIndexTest, AnswersAsAModelWhateverItKnowsOfAbsentKeys)
{
    const std::vector<std::string> titles = {"Cells", "Genes", "Tides", "Rocks",  "Stars",
                                             "Birds", "Seeds", "Waves", "Clouds", "Roots"};
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred);
        index.SetDeferredWrites(deferred);
        RecordSet& d = db.GetDuplicatesSet();
        // Fixed seeds give the same steps at each run, so a failure can be repeated; the two
        // passes use different ones.
        std::mt19937 random(deferred ? 7 : 11);
        std::map<int32_t, std::string> titleOf; // the records in the index
        const auto record = [&](int32_t n, const std::string& title) -> DBRecord& {
            return Make(n, "Smith, J.", title, "1990");
        };
        // Works out the duplicates from scratch: groups numbers by title and collects the groups
        // of two or more. The std::set puts them in ascending order, to match Members.
        const auto expected = [&] {
            std::map<std::string, std::vector<int32_t>> groups;
            for (const auto& [n, title] : titleOf)
                groups[title].push_back(n);
            std::set<int32_t> dupes;
            for (const auto& [title, numbers] : groups)
                if (numbers.size() >= 2)
                    dupes.insert(numbers.begin(), numbers.end());
            return std::vector<int32_t>(dupes.begin(), dupes.end());
        };
        for (int step = 0; step < 600; ++step) {
            const int32_t n = static_cast<int32_t>(random() % 40);
            // The first 50 of each 200 steps draw from four titles only, which makes large groups;
            // afterwards all ten are used and single or absent keys become more common.
            const std::string& title = titles[random() % (step % 200 < 50 ? 4 : titles.size())];
            // At steps 0, 200 and 400 the index, the set and the model are emptied together. Step
            // 0 also clears what the previous pass left behind.
            if (step % 200 == 0) {
                index.RemoveAll(); // known empty
                d.Clear();
                titleOf.clear();
            } else if (step % 200 == 100) {
                (void)index.Tree(); // may change the tree: absent keys are read again
            }
            // Looked up after the block above, since clearing the map would invalidate an iterator
            // taken earlier.
            const auto held = titleOf.find(n);
            switch (random() % 16) {
            // About one step in sixteen writes the pending sets. The others add the record if its
            // number is free, and otherwise remove or update it with about equal chance.
            case 0:
                index.WritePending();
                break;
            default:
                if (held == titleOf.end()) {
                    index.AddRecord(record(n, title), d);
                    titleOf[n] = title;
                } else if (random() % 2) {
                    // The record is built with the title the model holds, because removal finds
                    // the group through the key. The model entry is erased afterwards, as its
                    // title is still needed here.
                    index.RemoveRecord(record(n, held->second), d);
                    titleOf.erase(held);
                } else {
                    index.UpdateRecord(record(n, held->second), record(n, title), d);
                    held->second = title;
                }
            }
            ASSERT_EQ(Members(d), expected()) << "step " << step;
        }
        for (const std::string& title : titles) {
            const bool stored = std::any_of(titleOf.begin(), titleOf.end(),
                                            [&](const auto& r) { return r.second == title; });
            // The numbers in the index run from 0 to 39, so 99 belongs to none of them and the
            // answer depends on the key alone.
            EXPECT_EQ(index.HasDuplicate(record(99, title)), stored) << title;
        }
    }
}

// The index knows absent keys while it has seen every key of the tree; it stops at anything
// that may change the tree behind it, and starts again from an empty tree.
TEST_F(DuplicateIndexTest, KnowsAbsentKeysOnlyWhileItHasSeenEveryKey)
{
    RecordSet& d = db.GetDuplicatesSet();
    index.SetDeferredWrites(true);
    EXPECT_TRUE(index.KnowsAbsentKeys()); // attached empty
    index.AddRecord(Make(1, "Smith, J.", "Cells", "1990"), d);
    index.WritePending();
    // Writing its own pending sets tells the index nothing new about the tree, so the knowledge
    // survives.
    EXPECT_TRUE(index.KnowsAbsentKeys());

    // Storing the header keeps it; loading one does not.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        index.SerializeHeader(ar, &db.GetKeyFile());
    }
    EXPECT_TRUE(index.KnowsAbsentKeys());
    // Storing left the position at the end, and loading has to start where the header begins.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        index.SerializeHeader(ar, &db.GetKeyFile());
    }
    EXPECT_FALSE(index.KnowsAbsentKeys());
    index.AddRecord(Make(2, "Smith, J.", "Cells", "1990"), d);
    // With its knowledge gone the index must look in the tree for the key, where it finds record
    // 1.
    EXPECT_EQ(Members(d), (std::vector<int32_t>{1, 2}));

    // A key written into the tree by someone else is found.
    index.RemoveAll();
    // RemoveAll is not given the duplicates set, so the test has to empty it separately.
    d.Clear();
    EXPECT_TRUE(index.KnowsAbsentKeys());
    const std::string key = index.MakeKey(Make(3, "Jones, A.", "Genes", "2001"));
    // Tree() hands out a tree the caller may change, so calling it is enough to end the knowledge;
    // here a set is in fact added without the index being told.
    AddToRecordSet(index.Tree(), key, 3);
    EXPECT_FALSE(index.KnowsAbsentKeys());
    index.AddRecord(Make(4, "Jones, A.", "Genes", "2001"), d);
    EXPECT_FALSE(index.KnowsAbsentKeys()); // the tree is not empty
    EXPECT_EQ(Members(d), (std::vector<int32_t>{3, 4}));

    // An empty tree with nothing pending holds no key.
    index.Tree().RemoveAll();
    d.Clear();
    index.AddRecord(Make(5, "Jones, A.", "Genes", "2001"), d);
    // The add found the tree empty and so could start again: the only key there is the one just
    // added, which the index has seen.
    EXPECT_TRUE(index.KnowsAbsentKeys());
    EXPECT_TRUE(Members(d).empty());
}

} // namespace
} // namespace qx
