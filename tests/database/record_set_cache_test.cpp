#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/index/record_set_cache.h"
#include "database/index/record_set_tree.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/btree_node.h"
#include "database/storage/chunked_object_tree.h"
#include "tests/database/btree_check.h"
#include "tests/database/term_key_file.h"
#include "tests/database/tree_items.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using Model = std::map<std::string, std::set<int32_t>>;

std::set<int32_t> MemberSet(const RecordSet& set)
{
    std::set<int32_t> members;
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
        members.insert(n);
    return members;
}

RecordSet NamedSet(const std::string& name, const std::vector<int32_t>& members)
{
    RecordSet set(name);
    for (int32_t n : members)
        set.Add(n);
    return set;
}

struct RecordSetCacheTest : ::testing::Test {
    RecordSetCacheTest()
    {
        for (auto [file, name] :
             {std::pair{&deferredFile, "deferred.qdx"}, std::pair{&directFile, "direct.qdx"}}) {
            file->SetPath(dir.File(name));
            file->Create();
            CFileException error;
            EXPECT_TRUE(file->OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
        }
        cache.SetDeferred(true);
    }
    ~RecordSetCacheTest() override
    {
        deferredFile.Close();
        directFile.Close();
    }

    // Both trees hold the same sets, image for image, under every one of keys.
    void ExpectSameTrees(const std::vector<std::string>& keys)
    {
        ASSERT_EQ(deferredFile.terms.ObjectCount(), directFile.terms.ObjectCount());
        for (const auto& key : keys) {
            RecordSet a, b;
            ASSERT_EQ(deferredFile.terms.ReadObject(a, key), directFile.terms.ReadObject(b, key))
                << key;
            ASSERT_EQ(ChunkedObjectTree::ArchiveImage(a), ChunkedObjectTree::ArchiveImage(b))
                << key;
        }
    }

    // The set under key reads alike from both caches, members and name.
    bool SameSet(const std::string& key)
    {
        const RecordSet a = cache.Read(key), b = direct.Read(key);
        return MemberSet(a) == MemberSet(b) && a.GetName() == b.GetName();
    }

    // Writes the cache; the trees are the same, and again once the deferred file is reopened.
    void WriteAndExpectSameTreesAfterReopening(const std::vector<std::string>& keys)
    {
        cache.WritePending();
        ExpectSameTrees(keys);
        deferredFile.Close();
        CFileException error;
        ASSERT_TRUE(deferredFile.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
        ExpectSameTrees(keys);
    }

    // An image stored under key in both trees, as an earlier write left it.
    void StoreInBoth(const std::string& key, const ChunkedObjectTree::Bytes& image)
    {
        for (TextKeyTree* tree : {&deferredFile.terms, &directFile.terms}) {
            tree->StoreChunksFrom(TextKeyTree::MainKey(key), 0, image, true);
            tree->SetObjectCount(tree->ObjectCount() + 1);
        }
    }

    test::TempDir dir;
    test::TermKeyFile deferredFile, directFile;
    TextRecordSetCache cache{deferredFile.terms};
    TextRecordSetCache direct{directFile.terms}; // written through: what the tree must end as
};

TEST_F(RecordSetCacheTest, ReadsSeeUnwrittenChangesAndWritingStoresThem)
{
    const CStyledString name("Smith, J.");
    cache.Add("SMITH J", 5, &name);
    EXPECT_FALSE(deferredFile.terms.ObjectCount()); // nothing stored yet
    EXPECT_EQ(MemberSet(cache.Read("SMITH J")), (std::set<int32_t>{5}));
    EXPECT_EQ(cache.Read("SMITH J").GetName().GetText(), "Smith, J.");
    cache.WritePending();
    EXPECT_FALSE(cache.HasPending());
    EXPECT_EQ(deferredFile.terms.ObjectCount(), 1u);

    // The last member out: the key goes when written, and reads as missing before that.
    cache.Remove("SMITH J", 5);
    EXPECT_EQ(cache.Read("SMITH J").Count(), 0);
    EXPECT_TRUE(cache.Read("SMITH J").GetName().IsEmpty());
    cache.WritePending();
    EXPECT_EQ(deferredFile.terms.ObjectCount(), 0u);
    RecordSet stored;
    EXPECT_FALSE(deferredFile.terms.ReadObject(stored, "SMITH J"));

    // Discarded changes never reach the tree; turning deferral off writes what is pending.
    cache.Add("A", 1);
    cache.DiscardPending();
    EXPECT_EQ(cache.Read("A").Count(), 0);
    cache.Add("B", 2);
    cache.SetDeferred(false);
    EXPECT_TRUE(deferredFile.terms.ReadObject(stored, "B"));
}

// Removes as well as adds write the pending sets once they hold too many bytes.
TEST_F(RecordSetCacheTest, PendingBytesStayBounded)
{
    constexpr int32_t kFar = 200 * RecordSet::kChunkRecords; // sets of 201 chunks
    constexpr size_t kSetBytes = 201 * sizeof(RecordSet::Chunk);
    cache.SetPendingByteLimit(kSetBytes * 40);
    const size_t keys = 60;
    for (size_t k = 0; k < keys; ++k) {
        cache.Add("K" + std::to_string(k), 0);
        cache.Add("K" + std::to_string(k), kFar);
        EXPECT_LE(cache.PendingBytes(), cache.PendingByteLimit() + kSetBytes);
    }
    cache.WritePending();
    for (size_t k = 0; k < keys; ++k) {
        cache.Remove("K" + std::to_string(k), 0);
        EXPECT_LE(cache.PendingBytes(), cache.PendingByteLimit() + kSetBytes);
    }
    EXPECT_EQ(MemberSet(cache.Read("K0")), (std::set<int32_t>{kFar}));
    EXPECT_EQ(MemberSet(cache.Read("K" + std::to_string(keys - 1))), (std::set<int32_t>{kFar}));
}

// The bound near a file's end: removals add no chunks, so sets whose members lie far off count
// no leading empty chunks for them (a database deleting records near its size limit would
// otherwise write its pending sets at every change), while what they store stays within it.
TEST_F(RecordSetCacheTest, ImageBoundOfRemovalsLeavesOutLeadingChunks)
{
    constexpr int32_t K = RecordSet::kChunkRecords;
    constexpr int keys = 200;
    const auto key = [](int k) { return "K" + std::to_string(k); };
    for (int k = 0; k < keys; ++k) {
        for (int32_t n = 600 * K; n < 601 * K; ++n) // one full chunk: a short packed form
            cache.Add(key(k), n);
        cache.Add(key(k), 700 * K + k);
    }
    cache.WritePending();
    const auto itemBytes = [&] {
        size_t bytes = 0;
        for (const auto& item : test::StoredItems(deferredFile.terms))
            bytes += item.size();
        return bytes;
    };
    const size_t before = itemBytes();
    const size_t leading = 4 * 600; // a set's empty chunks before chunk 600

    for (int k = 0; k < keys; ++k)
        cache.Remove(key(k), 600 * K + 1 + k); // the full chunk's form grows
    const size_t bound = cache.PendingFileBound();
    EXPECT_LT(bound, keys * leading);
    cache.WritePending();
    EXPECT_LE(itemBytes(), before + bound);

    // An add far off counts them again.
    cache.Remove(key(0), 600 * K);
    cache.Add(key(1), 800 * K);
    EXPECT_GE(cache.PendingFileBound(), 2 * leading);
}

TEST_F(RecordSetCacheTest, AddAndReadAndHasKeyAnswerAsWrittenThrough)
{
    for (TextRecordSetCache* sets : {&cache, &direct}) {
        EXPECT_EQ(MemberSet(sets->AddAndRead("K", 3)), (std::set<int32_t>{3}));
        EXPECT_EQ(MemberSet(sets->AddAndRead("K", 7)), (std::set<int32_t>{3, 7}));
        EXPECT_EQ(MemberSet(sets->AddAndRead("K", 7)), (std::set<int32_t>{3, 7}));
        EXPECT_TRUE(sets->HasKey("K"));
        sets->Remove("K", 3);
        sets->Remove("K", 7);
        EXPECT_FALSE(sets->HasKey("K"));
        EXPECT_EQ(MemberSet(sets->AddAndRead("L", 1)), (std::set<int32_t>{1}));
        sets->WritePending();
        // A key the tree already holds, changed again.
        EXPECT_EQ(MemberSet(sets->AddAndRead("L", 2)), (std::set<int32_t>{1, 2}));
        sets->WritePending();
    }
    for (const char* key : {"K", "L"}) {
        RecordSet a, b;
        ASSERT_EQ(deferredFile.terms.ReadObject(a, key), directFile.terms.ReadObject(b, key))
            << key;
        EXPECT_EQ(ChunkedObjectTree::ArchiveImage(a), ChunkedObjectTree::ArchiveImage(b)) << key;
    }
    EXPECT_EQ(deferredFile.terms.ObjectCount(), 1u);
}

// The stored set AddAndRead reads is the one written back: the write does not read it again
// (the tree is changed behind the cache's back to show which set was written).
TEST_F(RecordSetCacheTest, AddAndReadKeepsTheSetItRead)
{
    AddToRecordSet(deferredFile.terms, "L", 1);
    cache.Add("M", 5);
    EXPECT_EQ(MemberSet(cache.AddAndRead("L", 2)), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(MemberSet(cache.AddAndRead("M", 6)), (std::set<int32_t>{5, 6}));
    // Sets stored under the deferred tree once the cache has read them.
    RecordSet stale;
    stale.Add(9);
    deferredFile.terms.StoreObject(stale, "L");
    deferredFile.terms.StoreObject(stale, "M");
    cache.WritePending();
    EXPECT_EQ(MemberSet(ReadRecordSet(deferredFile.terms, "L")), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(MemberSet(ReadRecordSet(deferredFile.terms, "M")), (std::set<int32_t>{5, 6}));
}

// The tree keys a text by what precedes its first NUL: so does the cache.
TEST_F(RecordSetCacheTest, TextsAreCutAtTheirFirstNul)
{
    cache.Add(std::string("A\0B", 3), 1);
    cache.Add(std::string("A\0C", 3), 2);
    cache.Add("A", 3);
    EXPECT_EQ(MemberSet(cache.Read(std::string("A\0Z", 3))), (std::set<int32_t>{1, 2, 3}));
    cache.WritePending();
    RecordSet stored;
    ASSERT_TRUE(deferredFile.terms.ReadObject(stored, "A"));
    EXPECT_EQ(MemberSet(stored), (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(deferredFile.terms.ObjectCount(), 1u);
}

// Random adds, removes and writes against a model, and against the same calls written
// through: after every write both trees hold the same images.
TEST_F(RecordSetCacheTest, MatchesAModelAndTheWrittenThroughTree)
{
    std::mt19937 random(20261214);
    const std::vector<std::string> keys{"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA"};
    const std::vector<CStyledString> names{CStyledString(""), CStyledString("Alpha"),
                                           CStyledString("Other")};
    Model model;
    for (int step = 0; step < 4000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        // Numbers over three chunks, often repeated, so that adds and removes of members and
        // of non-members both happen.
        const int32_t n = static_cast<int32_t>(random() % 3000) - (random() % 50 == 0 ? 3000 : 0);
        const unsigned op = random() % 100;
        if (op < 55) {
            const CStyledString& name = names[random() % names.size()];
            cache.Add(key, n, &name);
            direct.Add(key, n, &name);
            if (n >= 0)
                model[key].insert(n);
        } else if (op < 97) {
            cache.Remove(key, n);
            direct.Remove(key, n);
            model[key].erase(n);
        } else {
            cache.WritePending();
            ExpectSameTrees(keys);
        }
        const std::string& probe = keys[random() % keys.size()];
        const RecordSet read = cache.Read(probe);
        ASSERT_EQ(MemberSet(read), model[probe]) << "step " << step;
        EXPECT_EQ(read.GetName().GetText(), direct.Read(probe).GetName().GetText());
    }
    cache.WritePending();
    ExpectSameTrees(keys);

    // What was written is what a reopened file finds.
    deferredFile.Close();
    CFileException error;
    ASSERT_TRUE(deferredFile.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
    for (const auto& key : keys) {
        RecordSet stored;
        deferredFile.terms.ReadObject(stored, key);
        EXPECT_EQ(MemberSet(stored), model[key]) << key;
    }
}

// Two keys whose hashes are equal, so that they share a probe sequence to the last bit.
std::pair<std::string, std::string> CollidingKeys()
{
    std::unordered_map<uint32_t, std::string> seen;
    for (uint32_t i = 0;; ++i) {
        std::string key = "C" + std::to_string(i);
        const auto [it, fresh] = seen.try_emplace(HashSetKey(key), key);
        if (!fresh)
            return {it->second, key};
    }
}

// Every call against the same calls written through, over thousands of keys (short and
// long, bytes above 0x7F, two with equal hashes, a few hot ones that get decoded), with the
// table growing past several sizes between writes: reads, AddAndRead and HasKey answer alike,
// and after each write both trees hold the same images. A discard returns the cache to the
// last write; the written-through tree is then set back to the same sets.
TEST_F(RecordSetCacheTest, ManyKeysMatchTheWrittenThroughTree)
{
    std::mt19937 random(7041);
    std::vector<std::string> keys;
    const auto [collidingA, collidingB] = CollidingKeys();
    ASSERT_EQ(HashSetKey(collidingA), HashSetKey(collidingB));
    keys.push_back(collidingA);
    keys.push_back(collidingB);
    for (int i = 0; keys.size() < 3000; ++i) {
        std::string key;
        const size_t length = i % 3 == 0 ? 1 + random() % 4 : 5 + random() % 40;
        for (size_t c = 0; c < length; ++c)
            key += static_cast<char>(i % 7 == 0 ? 0x80 + random() % 0x7F : 'A' + random() % 26);
        keys.push_back(key);
    }
    CStyledString bold;
    bold.AppendRun("Alpha", 5, FormatRun(FormatRun::kBold, 0, "", 5));
    const std::vector<CStyledString> names{CStyledString(""), CStyledString("Alpha"), bold,
                                           CStyledString("Other")};
    const auto pickKey = [&]() -> const std::string& {
        // A tenth of the calls go to eight hot keys, which pass the queued-change limit.
        return random() % 10 == 0 ? keys[random() % 8] : keys[random() % keys.size()];
    };
    const auto sameSet = [](const RecordSet& a, const RecordSet& b) {
        return MemberSet(a) == MemberSet(b) && a.GetName() == b.GetName();
    };
    for (int step = 0; step < 60000; ++step) {
        const std::string& key = pickKey();
        const int32_t n = static_cast<int32_t>(random() % 2500) - (random() % 100 == 0 ? 2500 : 0);
        const unsigned op = random() % 10000;
        if (op < 4500) {
            const CStyledString& name = names[random() % names.size()];
            cache.Add(key, n, &name);
            direct.Add(key, n, &name);
        } else if (op < 7000) {
            cache.Remove(key, n);
            direct.Remove(key, n);
        } else if (op < 8200) {
            ASSERT_TRUE(sameSet(cache.Read(key), direct.Read(key))) << "step " << step;
        } else if (op < 9200) {
            ASSERT_TRUE(sameSet(cache.AddAndRead(key, n), direct.AddAndRead(key, n)))
                << "step " << step;
        } else if (op < 9997) {
            ASSERT_EQ(cache.HasKey(key), direct.HasKey(key)) << "step " << step;
        } else if (op < 9999) {
            cache.WritePending();
            EXPECT_FALSE(cache.HasPending());
            ExpectSameTrees(keys);
        } else {
            cache.DiscardPending();
            for (const auto& k : keys) {
                RecordSet stored;
                if (deferredFile.terms.ReadObject(stored, k))
                    directFile.terms.StoreObject(stored, k);
                else
                    directFile.terms.RemoveObject(k);
            }
            ExpectSameTrees(keys);
        }
    }
    cache.WritePending();
    ExpectSameTrees(keys);
}

// Long runs of adds, each key starting from a stored named set and ending with one more call:
// dense adds under one name are held as the numbers added and merged when written, thin adds
// stay a list, anything else decodes. Reads between the calls, the images written and a
// reopened file all match the same calls written through.
TEST_F(RecordSetCacheTest, LongRunsOfAddsMatchTheWrittenThroughTree)
{
    const CStyledString oldName("Old"), newName("New"), otherName("Other");
    enum class Then {
        Nothing,
        RemoveStored,
        RemoveAdded,
        AddOtherName,
        AddUnnamed,
        Read,
        AddAndRead
    };
    struct Case {
        const char* key;
        int32_t from, step, count; // the run of adds: from, from + step, ...
        const CStyledString* name;
        Then then;
    };
    constexpr int32_t kFar = 300 * RecordSet::kChunkRecords;
    const Case cases[] = {
        {"DENSE", kFar, 3, 300, &newName, Then::Nothing},
        {"DENSE UNNAMED", kFar, 3, 300, nullptr, Then::Nothing},
        {"REMOVE STORED", kFar, 3, 300, &newName, Then::RemoveStored},
        {"REMOVE ADDED", kFar, 3, 300, &newName, Then::RemoveAdded},
        {"RENAMED", kFar, 3, 300, &newName, Then::AddOtherName},
        {"UNNAMED LAST", kFar, 3, 300, &newName, Then::AddUnnamed},
        {"READ", kFar, 3, 300, &newName, Then::Read},
        {"ADD AND READ", kFar, 3, 300, &newName, Then::AddAndRead},
        // Every number already stored: nothing changes, the old name stays.
        {"ALL STORED", 0, 7, 100, &newName, Then::Nothing},
        // Thinly spread: one add every three chunks.
        {"SPARSE", 0, 3 * RecordSet::kChunkRecords, 200, &newName, Then::RemoveAdded},
    };
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        keys.push_back(c.key);
        for (TextRecordSetCache* sets : {&cache, &direct})
            for (int32_t n = 0; n < 700; n += 7)
                sets->Add(c.key, n, &oldName);
    }
    cache.WritePending();
    ExpectSameTrees(keys);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int32_t i = 0; i < c.count; ++i) {
            // Every tenth number comes twice.
            const int32_t n = c.from + (i - (i % 10 == 9 ? 1 : 0)) * c.step;
            cache.Add(c.key, n, c.name);
            direct.Add(c.key, n, c.name);
            if (i % 97 == 0) {
                ASSERT_TRUE(SameSet(c.key)) << i;
            }
        }
        for (TextRecordSetCache* sets : {&cache, &direct}) {
            switch (c.then) {
            case Then::RemoveStored:
                sets->Remove(c.key, 70);
                break;
            case Then::RemoveAdded:
                sets->Remove(c.key, c.from + c.step);
                break;
            case Then::AddOtherName:
                sets->Add(c.key, kFar + 1, &otherName);
                break;
            case Then::AddUnnamed:
                sets->Add(c.key, kFar + 1, nullptr);
                break;
            case Then::Read:
                sets->Read(c.key);
                break;
            case Then::AddAndRead:
                sets->AddAndRead(c.key, kFar + 2);
                break;
            case Then::Nothing:
                break;
            }
        }
        ASSERT_TRUE(SameSet(c.key));
        EXPECT_EQ(cache.HasKey(c.key), direct.HasKey(c.key));
    }
    WriteAndExpectSameTreesAfterReopening(keys);
    EXPECT_EQ(cache.Read("ALL STORED").GetName().GetText(), "Old");
}

// Long runs of removals (deleting many records), dense or sparse, of members or not, leave the
// sets as the same removals written through, whatever comes after the run.
TEST_F(RecordSetCacheTest, LongRunsOfRemovalsMatchTheWrittenThroughTree)
{
    const CStyledString name("Name");
    enum class Then {
        Nothing,
        RemoveRest,
        RemoveRestAndAdd,
        Add,
        AddOtherName,
        Read,
        AddAndRead,
        WriteAndRemoveAgain
    };
    struct Case {
        const char* key;
        int32_t storedStep;        // the stored set: 0, storedStep, ... below kStoredEnd
        int32_t from, step, count; // the run of removals: from, from + step, ...
        Then then;
    };
    constexpr int32_t kStoredEnd = 6 * RecordSet::kChunkRecords;
    const Case cases[] = {
        {"EVERY TENTH", 1, 0, 10, 600, Then::Nothing},
        {"EVERY MEMBER", 2, 0, 2, kStoredEnd / 2, Then::RemoveRest},
        {"EVERY MEMBER, THEN ADDED", 2, 0, 2, kStoredEnd / 2, Then::RemoveRestAndAdd},
        {"THEN ADD", 1, 0, 10, 600, Then::Add},
        {"THEN OTHER NAME", 1, 0, 10, 600, Then::AddOtherName},
        {"THEN READ", 1, 5, 10, 600, Then::Read},
        {"THEN ADD AND READ", 1, 5, 10, 600, Then::AddAndRead},
        {"WRITTEN BETWEEN", 1, 3, 10, 600, Then::WriteAndRemoveAgain},
        // One removal every two chunks: kept as the list.
        {"SPARSE", 1, 7, 2 * RecordSet::kChunkRecords, 40, Then::Nothing},
        // Numbers the stored set lacks, and a key the tree lacks.
        {"NOT MEMBERS", 2, 1, 2, 600, Then::Nothing},
        {"PAST THE END", 1, kStoredEnd, 3, 600, Then::Nothing},
        {"ABSENT KEY", 0, 0, 3, 600, Then::Nothing},
    };
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        keys.push_back(c.key);
        for (TextRecordSetCache* sets : {&cache, &direct})
            for (int32_t n = 0; c.storedStep > 0 && n < kStoredEnd; n += c.storedStep)
                sets->Add(c.key, n, &name);
    }
    cache.WritePending();
    ExpectSameTrees(keys);

    const CStyledString otherName("Other");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int32_t i = 0; i < c.count; ++i) {
            // Every tenth number is removed twice.
            const int32_t n = c.from + (i - (i % 10 == 9 ? 1 : 0)) * c.step;
            cache.Remove(c.key, n);
            direct.Remove(c.key, n);
            if (i % 97 == 0) {
                ASSERT_TRUE(SameSet(c.key)) << i;
            }
        }
        for (TextRecordSetCache* sets : {&cache, &direct}) {
            switch (c.then) {
            case Then::RemoveRest:
            case Then::RemoveRestAndAdd:
                for (int32_t n = 0; n < kStoredEnd; n += c.storedStep)
                    sets->Remove(c.key, n);
                if (c.then == Then::RemoveRestAndAdd)
                    sets->Add(c.key, c.from, nullptr);
                break;
            case Then::Add:
                sets->Add(c.key, c.from, &name);
                break;
            case Then::AddOtherName:
                sets->Add(c.key, c.from, &otherName);
                break;
            case Then::Read:
                sets->Read(c.key);
                break;
            case Then::AddAndRead:
                sets->AddAndRead(c.key, c.from);
                break;
            case Then::WriteAndRemoveAgain:
                sets->WritePending();
                for (int32_t n = c.from + 1; n < kStoredEnd; n += c.step)
                    sets->Remove(c.key, n);
                break;
            case Then::Nothing:
                break;
            }
        }
        ASSERT_TRUE(SameSet(c.key));
        EXPECT_EQ(cache.HasKey(c.key), direct.HasKey(c.key));
    }
    WriteAndExpectSameTreesAfterReopening(keys);
    EXPECT_FALSE(cache.HasKey("EVERY MEMBER"));
    EXPECT_FALSE(cache.HasKey("ABSENT KEY"));
}

// Plain names and names with runs (a style, a size, a face, face bytes after its NUL, two plain
// runs, a plain name longer than the pools' blocks) end in the sets,
// read and written, as the same calls written through leave them: alone, after a plain name of
// the same text, and repeated past the queued-change limit.
TEST_F(RecordSetCacheTest, NamesKeepTheirRuns)
{
    const auto withRun = [](const FormatRun& run) {
        CStyledString name;
        name.AppendRun("Alpha", 5, run);
        return name;
    };
    CStyledString hiddenFace("Alpha");
    hiddenFace.Runs()[0].faceName[3] = 'x';
    CStyledString twoRuns("Al");
    twoRuns.Text() += "pha";
    twoRuns.Runs().Add(FormatRun(0, 0, "", 3));
    const CStyledString plain("Alpha");
    const std::vector<CStyledString> names{
        plain,
        CStyledString("Beta"),
        CStyledString(std::string(40000, 'n')),
        withRun(FormatRun(FormatRun::kItalic, 0, "", 5)),
        withRun(FormatRun(0, 12, "", 5)),
        withRun(FormatRun(0, 0, "Times", 5)),
        withRun(FormatRun(0, 0, "", 5, FormatRun::kSymbolCharset)),
        hiddenFace,
        twoRuns,
    };
    std::vector<std::string> keys;
    const auto add = [&](const std::string& key, int32_t n, const CStyledString& name) {
        cache.Add(key, n, &name);
        direct.Add(key, n, &name);
    };
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string alone = "ALONE " + std::to_string(i);
        const std::string afterPlain = "AFTER PLAIN " + std::to_string(i);
        const std::string repeated = "REPEATED " + std::to_string(i);
        add(alone, 1, names[i]);
        add(afterPlain, 1, plain);
        add(afterPlain, 2, names[i]);
        add(afterPlain, 3, plain);
        add(afterPlain, 4, names[i]);
        for (int32_t n = 0; n < 200; ++n)
            add(repeated, 5000 + n, names[i]);
        keys.insert(keys.end(), {alone, afterPlain, repeated});
    }
    // Every name in turn under one key.
    keys.push_back("MIXED");
    for (int32_t n = 0; n < 100; ++n)
        add("MIXED", n * 3, names[static_cast<size_t>(n) % names.size()]);
    for (const auto& key : keys) {
        const RecordSet read = cache.Read(key), readDirect = direct.Read(key);
        ASSERT_EQ(MemberSet(read), MemberSet(readDirect)) << key;
        ASSERT_TRUE(read.GetName() == readDirect.GetName()) << key;
    }
    cache.WritePending();
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    ExpectSameTrees(keys);
}

// Sets that grow at their end, as adding records grows them, written again and again (the
// cache then rewrites only the end of a stored image), with now and then a number added or
// removed below the end, a name changed, or the tree changed behind the cache's back (what the
// cache remembers of the images then no longer holds). After every write the tree holds the
// same items, byte for byte, as the same calls written through.
TEST_F(RecordSetCacheTest, SetsGrowingAtTheirEndStoreTheSameItems)
{
    enum class Behind { MoveMiddle, AddMiddle, FillMiddle, RemoveKey };
    std::mt19937 random(5150);
    std::vector<std::string> keys;
    for (int k = 0; k < 24; ++k)
        keys.push_back("K" + std::to_string(k));
    CStyledString bold;
    bold.AppendRun("Alpha", 5, FormatRun(FormatRun::kBold, 0, "", 5));
    // A name that fills the image's first item and more.
    const std::vector<CStyledString> names{CStyledString(""), CStyledString("Alpha"), bold,
                                           CStyledString(std::string(230, 'n'))};
    // Leading empty chunks make every image longer than a few items.
    int32_t next = 520 * RecordSet::kChunkRecords;
    const auto member = [&](const std::string& key) {
        const RecordSet set = direct.Read(key);
        int32_t n = set.NextMember(static_cast<int32_t>(random() % static_cast<uint32_t>(next)));
        return n >= 0 ? n : set.NextMember(-1);
    };
    for (int step = 0; step < 30000; ++step) {
        // Low keys are picked more often: some sets grow dense, others stay sparse.
        const std::string& key = keys[std::min(random() % keys.size(), random() % keys.size())];
        const unsigned op = random() % 1000;
        if (op < 700) {
            next += static_cast<int32_t>(random() % 40);
            const CStyledString* name = random() % 200 == 0 ? &names[random() % names.size()]
                                                            : &names[1 + (key.size() % 2)];
            cache.Add(key, next, name);
            direct.Add(key, next, name);
        } else if (op < 760) {
            const int32_t n = static_cast<int32_t>(random() % static_cast<uint32_t>(next));
            cache.Add(key, n);
            direct.Add(key, n);
        } else if (op < 800) {
            const int32_t n = member(key);
            cache.Remove(key, n);
            direct.Remove(key, n);
        } else if (op < 830) {
            cache.Add(key, next);
            direct.Add(key, next);
        } else if (op < 850) {
            ASSERT_EQ(MemberSet(cache.Read(key)), MemberSet(direct.Read(key))) << "step " << step;
        } else if (op < 855) {
            cache.WritePending();
            RecordSet set = direct.Read(key);
            const int32_t n = member(key);
            switch (static_cast<Behind>(random() % 4)) {
            case Behind::MoveMiddle: // same count and chunk count
                if (n >= 0 && !set.Contains(n + 1)) {
                    set.Remove(n);
                    set.Add(n + 1);
                }
                break;
            case Behind::AddMiddle: // in a member's byte: often the same image length
                set.Add(n >= 0 ? n ^ 1 : next / 2);
                break;
            case Behind::FillMiddle: // a chunk stored raw: what follows moves
                for (int32_t i = 0; i < 128; ++i)
                    set.Add(next / 3 / RecordSet::kChunkRecords * RecordSet::kChunkRecords + i * 7);
                break;
            case Behind::RemoveKey:
                set = RecordSet();
                break;
            }
            for (TextKeyTree* tree : {&deferredFile.terms, &directFile.terms})
                StoreRecordSet(*tree, key, set);
        } else if (op < 870) {
            cache.WritePending();
            ASSERT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms))
                << "step " << step;
        }
    }
    EXPECT_GT(cache.RememberedTails(), 0u);
    cache.WritePending();
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    ExpectSameTrees(keys);
}

// Stored images that are not what Serialize writes today (a damaged count, a chunk kept raw
// that packs, bytes after the last chunk), and one whose count lies past its first item, are
// rewritten whole, as written through.
TEST_F(RecordSetCacheTest, ImagesNotAsSerializeWritesThemAreRewrittenWhole)
{
    RecordSet set(std::string("Name"));
    for (int32_t n : {5, 3000, 9000})
        set.Add(n);
    const ChunkedObjectTree::Bytes image = ChunkedObjectTree::ArchiveImage(set);
    // The name, count and chunk count come before the chunks.
    RecordSet nameOnly(std::string("Name"));
    const size_t chunks = ChunkedObjectTree::ArchiveImage(nameOnly).size();
    const size_t countAt = chunks - 6;
    struct Case {
        const char* key;
        std::function<void(ChunkedObjectTree::Bytes&)> change;
    };
    const Case cases[] = {
        {"AS WRITTEN", [](ChunkedObjectTree::Bytes&) {}},
        {"COUNT", [&](ChunkedObjectTree::Bytes& b) { b[countAt] = 99; }},
        {"RAW CHUNK",
         [&](ChunkedObjectTree::Bytes& b) {
             // Chunk 0 (member 5) stored raw although it packs.
             const size_t packed = 1 + b[chunks];
             RecordSet::Chunk raw{};
             raw[0] = 1 << 5;
             b.erase(b.begin() + static_cast<ptrdiff_t>(chunks),
                     b.begin() + static_cast<ptrdiff_t>(chunks + packed));
             b.insert(b.begin() + static_cast<ptrdiff_t>(chunks), raw.begin(), raw.end());
             b.insert(b.begin() + static_cast<ptrdiff_t>(chunks), uint8_t{0});
         }},
        {"TRAILING BYTES",
         [](ChunkedObjectTree::Bytes& b) {
             b.insert(b.end(), {1, 2});
         }},
    };
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        keys.push_back(c.key);
        ChunkedObjectTree::Bytes stored = image;
        c.change(stored);
        for (TextKeyTree* tree : {&deferredFile.terms, &directFile.terms}) {
            tree->StoreChunksFrom(TextKeyTree::MainKey(c.key), 0, stored, true);
            tree->SetObjectCount(tree->ObjectCount() + 1);
        }
        for (TextRecordSetCache* sets : {&cache, &direct}) {
            sets->Add(c.key, 9001);
            sets->Add(c.key, 12000);
        }
    }
    // A name so long that the count and chunk count lie past the first item.
    const CStyledString longName(std::string(230, 'n'));
    keys.push_back("LONG NAME");
    for (TextRecordSetCache* sets : {&cache, &direct})
        sets->Add("LONG NAME", 700 * RecordSet::kChunkRecords, &longName);
    cache.WritePending();
    for (TextRecordSetCache* sets : {&cache, &direct})
        sets->Add("LONG NAME", 700 * RecordSet::kChunkRecords + 1, &longName);
    cache.WritePending();
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    ExpectSameTrees(keys);
}

// Removals alone from stored sets (the changed chunks rewritten, the other chunks' bytes kept):
// sparse sets of high numbers, chunks that empty or pack shorter (the image loses items), every
// chunk changed, numbers that are not members, a set emptied, a name that fills most of the
// first item or runs past it, and stored images not as Serialize writes them: the items are those
// the same removals written through leave, also after reopening and after adds that follow.
TEST_F(RecordSetCacheTest, RemovalsFromStoredSetsStoreTheSameItems)
{
    constexpr int32_t K = RecordSet::kChunkRecords;
    const auto run = [](int32_t from, int32_t step, int32_t count) {
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < count; ++i)
            numbers.push_back(from + i * step);
        return numbers;
    };
    const auto noDamage = [](ChunkedObjectTree::Bytes&, size_t) {};
    struct Case {
        const char* key;
        std::vector<int32_t> stored, removed;
        std::string name;
        // Changes the stored image; the second argument is where its chunks start.
        std::function<void(ChunkedObjectTree::Bytes&, size_t)> damage;
    };
    const Case cases[] = {
        {"LAST CHUNK EMPTIED",
         {600 * K + 5, 600 * K + 9, 700 * K + 3},
         {700 * K + 3},
         "A",
         noDamage},
        {"MIDDLE CHUNK",
         {300 * K + 1, 600 * K + 9, 600 * K + 10, 700 * K + 3},
         {600 * K + 9},
         "",
         noDamage},
        {"FIRST CHUNK", {1, 2, 3, 500 * K}, {2}, "B", noDamage},
        {"EVERY CHUNK", run(0, 1, 6 * K), run(0, 10, 6 * K / 10), "C", noDamage},
        // Chunk 0 stored raw, then packed short once most of it is removed.
        {"RAW TO PACKED", run(0, 3, K / 3), run(0, 3, K / 3 - 4), "", noDamage},
        {"MANY SPARSE", run(7, 3 * K, 200), run(7, 6 * K, 100), "D", noDamage},
        {"NOT MEMBERS", {5, 900 * K}, {6, 7, 899 * K, 2000 * K}, "E", noDamage},
        {"EMPTIED", {5, 800 * K}, {5, 800 * K}, "F", noDamage},
        {"NAME FILLS FIRST ITEM",
         {3, 400 * K + 1, 400 * K + 2},
         {400 * K + 1},
         std::string(185, 'n'),
         noDamage},
        {"NAME PAST FIRST ITEM",
         {3, 400 * K + 1, 400 * K + 2},
         {400 * K + 1},
         std::string(230, 'n'),
         noDamage},
        {"DAMAGED COUNT",
         {3, 300 * K + 1, 300 * K + 2},
         {300 * K + 1},
         "G",
         [](ChunkedObjectTree::Bytes& b, size_t chunks) { b[chunks - 6] = 99; }},
        {"TRAILING BYTES",
         {3, 300 * K + 1, 300 * K + 2},
         {300 * K + 1},
         "H",
         [](ChunkedObjectTree::Bytes& b, size_t) {
             b.insert(b.end(), {1, 2});
         }},
    };
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        keys.push_back(c.key);
        RecordSet set = NamedSet(c.name, c.stored);
        ChunkedObjectTree::Bytes image = ChunkedObjectTree::ArchiveImage(set);
        RecordSet named(c.name);
        c.damage(image, ChunkedObjectTree::ArchiveImage(named).size());
        StoreInBoth(c.key, image);
        for (int32_t n : c.removed) {
            cache.Remove(c.key, n);
            direct.Remove(c.key, n);
        }
    }
    WriteAndExpectSameTreesAfterReopening(keys);
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    EXPECT_FALSE(cache.HasKey("EMPTIED"));
    // Adds above the sets' ends, written from what the removals' writes remembered.
    for (const Case& c : cases)
        for (TextRecordSetCache* sets : {&cache, &direct})
            sets->Add(c.key, 2100 * K + 1);
    cache.WritePending();
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    ExpectSameTrees(keys);
}

// Sets emptied by removals (one or a few high numbers, as most titles' and rare authors' sets
// are), between neighbours that keep theirs, and sets that only look emptied (a number removed
// that is not a member, a member before the others, a trailing empty chunk): the items are
// those the same removals written through leave, the tree checks clean with its leaf counts,
// and the pages freed (inner leaves unread) take the sets added back, also after reopening.
TEST_F(RecordSetCacheTest, SetsEmptiedByRemovalsStoreTheSameItems)
{
    constexpr int32_t K = RecordSet::kChunkRecords;
    struct Case {
        std::string key, name;
        std::vector<int32_t> stored, removed;
        int32_t trailing = 0; // a member added and removed again: an empty last chunk
    };
    std::vector<Case> cases;
    for (int i = 0; i < 72; ++i) {
        Case c;
        c.key = "T" + std::to_string(100 + i);
        c.name = i % 4 == 0 ? "" : i % 9 == 0 ? std::string(185, 'n') : "Title " + c.key;
        const int32_t n = (300 + i * 37 % 1700) * K + i; // images of 1.2 to 8 KB
        switch (i % 8) {
        case 0: // a neighbour that keeps its set
        case 5:
            c.stored = {n};
            break;
        case 1:
        case 6:
            c.stored = c.removed = {n};
            break;
        case 2:
            c.stored = {n - 40 * K, n, n + 1};
            c.removed = {n + 1, n - 40 * K, n, n};
            break;
        case 3:
            c.stored = {n};
            c.removed = {n + 1};
            break;
        case 4:
            c.stored = {7, n};
            c.removed = {n, n + 3};
            break;
        case 7:
            c.stored = c.removed = {n};
            c.trailing = n + 2 * K;
            break;
        }
        cases.push_back(std::move(c));
    }
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        keys.push_back(c.key);
        RecordSet set = NamedSet(c.name, c.stored);
        if (c.trailing) {
            set.Add(c.trailing);
            set.Remove(c.trailing);
        }
        StoreInBoth(c.key, ChunkedObjectTree::ArchiveImage(set));
    }
    deferredFile.GetLeafCountIndex(0).Rebuild();
    ASSERT_GE(deferredFile.terms.Header().height, 2);
    const uint32_t freeBefore = deferredFile.Slots().FreeCount();
    for (const Case& c : cases)
        for (int32_t n : c.removed) {
            cache.Remove(c.key, n);
            direct.Remove(c.key, n);
        }
    WriteAndExpectSameTreesAfterReopening(keys);
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    EXPECT_EQ(CheckBTree(deferredFile.terms), "");
    EXPECT_FALSE(cache.HasKey("T101"));
    EXPECT_TRUE(cache.HasKey("T103"));
    const uint32_t freed = deferredFile.Slots().FreeCount();
    EXPECT_GT(freed, freeBefore);
    for (const Case& c : cases)
        for (TextRecordSetCache* sets : {&cache, &direct})
            for (int32_t n : c.removed)
                sets->Add(c.key, n + 3 * K);
    cache.WritePending();
    EXPECT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms));
    EXPECT_EQ(CheckBTree(deferredFile.terms), "");
    EXPECT_LT(deferredFile.Slots().FreeCount(), freed);
}

// Passes over keys that are mostly stored, then mostly new, with renames, removals and sets
// emptied behind the cache: whichever way a pass writes (reading first or inserting first), the
// items stored are those the same calls written through store.
TEST_F(RecordSetCacheTest, PassesOfStoredOrNewKeysStoreTheSameItems)
{
    struct Phase {
        const char* what;
        int passes;
        unsigned storedShare; // in 100: calls on keys written before
        unsigned otherShare;  // in 100: a removal, a rename or a number far below
        bool emptyBehind;     // sets emptied in both trees between passes
        bool readFirstAfter;  // how the cache writes after the phase
    };
    const Phase phases[] = {
        {"new keys", 2, 0, 0, false, false},
        {"stored keys", 3, 90, 0, false, true},
        {"stored keys changed otherwise", 2, 90, 20, false, true},
        {"stored keys emptied behind", 2, 90, 0, true, true},
        {"mostly new keys", 3, 10, 5, false, false},
    };
    std::mt19937 random(2207);
    const std::vector<CStyledString> names{CStyledString("Alpha"), CStyledString("Beta")};
    std::vector<std::string> keys, written;
    // Images of some 1,600 bytes: too short for their tails to be remembered, so every stored
    // key is read or collides.
    int32_t next = 400 * RecordSet::kChunkRecords;
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.what);
        for (int pass = 0; pass < phase.passes; ++pass) {
            for (int call = 0; call < 400; ++call) {
                std::string key;
                if (!written.empty() && random() % 100 < phase.storedShare) {
                    key = written[random() % written.size()];
                } else {
                    key = "N" + std::to_string(keys.size());
                    keys.push_back(key);
                }
                next += static_cast<int32_t>(random() % 30);
                const unsigned other = random() % 100 < phase.otherShare ? random() % 3 : 3;
                for (TextRecordSetCache* sets : {&cache, &direct}) {
                    if (other == 0)
                        sets->Remove(key, std::max(0, direct.Read(key).NextMember(-1)));
                    else if (other == 1)
                        sets->Add(key, next, &names[1]);
                    else if (other == 2)
                        sets->Add(key, next / 7, &names[0]);
                    else
                        sets->Add(key, next, &names[0]);
                }
            }
            cache.WritePending();
            ASSERT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms))
                << "pass " << pass;
            written = keys;
            if (phase.emptyBehind)
                for (size_t i = random() % 5; i < written.size(); i += 5)
                    for (TextKeyTree* tree : {&deferredFile.terms, &directFile.terms}) {
                        RecordSet empty;
                        StoreRecordSet(*tree, written[i], empty);
                    }
        }
        EXPECT_EQ(cache.ReadsStoredSetsFirst(), phase.readFirstAfter);
    }
    ExpectSameTrees(keys);
}

// A last chunk stored raw (no byte repeats) packs to three bytes once full: the image shrinks,
// and where it then ends an item earlier, the item after is removed, as written through. The
// leading chunks move the end across the places in an item; the longer images have their
// tails remembered.
TEST_F(RecordSetCacheTest, ImagesThatShrinkAtTheirEndLoseTheirLastItem)
{
    constexpr int32_t kChunk = RecordSet::kChunkRecords;
    std::vector<std::string> keys;
    for (int32_t lead = 490; lead < 540; lead += 5) {
        const std::string key = "S" + std::to_string(lead);
        keys.push_back(key);
        for (int32_t byte = 0; byte < kChunk / 8; ++byte)
            for (TextRecordSetCache* sets : {&cache, &direct})
                sets->Add(key, lead * kChunk + byte * 8 + byte % 2);
    }
    cache.WritePending();
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& key : keys) {
            const int32_t from = std::stoi(key.substr(1)) * kChunk;
            for (int32_t n = from; n < from + kChunk; n += pass == 0 ? 2 : 1)
                for (TextRecordSetCache* sets : {&cache, &direct})
                    sets->Add(key, n);
        }
        cache.WritePending();
        ASSERT_EQ(test::StoredItems(deferredFile.terms), test::StoredItems(directFile.terms))
            << pass;
    }
    EXPECT_GT(cache.RememberedTails(), 0u);
    ExpectSameTrees(keys);
}

// Two caches on two files share a budget: it never holds more than its limit, the cache that
// holds the most is written first, and once both write the rest, a reopened file reads back
// every key's set.
TEST_F(RecordSetCacheTest, SharedBudgetWritesTheLargestAndLosesNothing)
{
    test::TermKeyFile otherFile;
    otherFile.SetPath(dir.File("other.qdx"));
    otherFile.Create();
    CFileException error;
    ASSERT_TRUE(otherFile.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
    TextRecordSetCache other{otherFile.terms};
    other.SetDeferred(true);

    PendingSetBudget budget(256 << 10);
    cache.JoinBudget(budget);
    other.JoinBudget(budget);
    // Wide sets in the first cache (dense enough to be held as chunks past the queued-change
    // limit), a few one-member sets in the other: the first is always the larger.
    Model wide, narrow;
    constexpr int32_t kRecords = 40 * RecordSet::kChunkRecords;
    for (int32_t n = 0; n < kRecords; ++n) {
        const std::string key = "W" + std::to_string(n % 60);
        cache.Add(key, n);
        wide[key].insert(n);
        if (n % 192 == 0) {
            const std::string single = "S" + std::to_string(n) + std::string(40, 'x');
            other.Add(single, n);
            narrow[single].insert(n);
        }
        ASSERT_LE(budget.Used(), budget.Limit()) << n;
    }
    EXPECT_GT(deferredFile.terms.ObjectCount(), 0u); // written while adding
    EXPECT_EQ(otherFile.terms.ObjectCount(), 0u);
    EXPECT_TRUE(other.HasPending());

    cache.WritePending();
    other.WritePending();
    EXPECT_EQ(budget.Used(), 0u);
    // Written caches give their room back: one key later they hold little.
    other.Add("T", 1);
    EXPECT_LT(other.PendingBytes(), 2048u);
    other.WritePending();
    narrow["T"].insert(1);
    for (test::TermKeyFile* file : {&deferredFile, &otherFile}) {
        file->Close();
        ASSERT_TRUE(file->OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
    }
    for (const Model* model : {&wide, &narrow}) {
        TextKeyTree& tree = model == &wide ? deferredFile.terms : otherFile.terms;
        EXPECT_EQ(tree.ObjectCount(), model->size());
        for (const auto& [key, members] : *model)
            ASSERT_EQ(MemberSet(ReadRecordSet(tree, key)), members) << key;
    }
    otherFile.Close();
}

} // namespace
} // namespace qx
