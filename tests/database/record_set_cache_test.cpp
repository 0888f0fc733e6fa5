#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "database/index/record_set_cache.h"
#include "database/storage/chunked_object_tree.h"
#include "tests/database/term_key_file.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using Model = std::map<std::string, std::set<int32_t>>;

struct RecordSetCacheTest : ::testing::Test {
    RecordSetCacheTest()
    {
        for (auto [file, name] : {std::pair{&deferredFile, "deferred.qdx"}, std::pair{&directFile, "direct.qdx"}}) {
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

    test::TempDir dir;
    test::TermKeyFile deferredFile, directFile;
    TextRecordSetCache cache{deferredFile.terms};
    TextRecordSetCache direct{directFile.terms};  // written through: what the tree must end as
};

std::set<int32_t> Members(const RecordSet& set)
{
    std::set<int32_t> members;
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
        members.insert(n);
    return members;
}

TEST_F(RecordSetCacheTest, ReadsSeeUnwrittenChangesAndWritingStoresThem)
{
    const CStyledString name("Smith, J.");
    cache.Add("SMITH J", 5, &name);
    EXPECT_FALSE(deferredFile.terms.ObjectCount());  // nothing stored yet
    EXPECT_EQ(Members(cache.Read("SMITH J")), (std::set<int32_t>{5}));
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

// Removes as well as adds write the pending sets once they hold too many chunks.
TEST_F(RecordSetCacheTest, PendingChunksStayBounded)
{
    constexpr int32_t kFar = 200 * RecordSet::kChunkRecords;  // sets of 201 chunks
    const size_t keys = TextRecordSetCache::kMaxPendingChunks / 201 + 20;
    for (size_t k = 0; k < keys; ++k) {
        cache.Add("K" + std::to_string(k), 0);
        cache.Add("K" + std::to_string(k), kFar);
        EXPECT_LE(cache.PendingChunks(), TextRecordSetCache::kMaxPendingChunks + 201);
    }
    cache.WritePending();
    for (size_t k = 0; k < keys; ++k) {
        cache.Remove("K" + std::to_string(k), 0);
        EXPECT_LE(cache.PendingChunks(), TextRecordSetCache::kMaxPendingChunks + 201);
    }
    EXPECT_EQ(Members(cache.Read("K0")), (std::set<int32_t>{kFar}));
    EXPECT_EQ(Members(cache.Read("K" + std::to_string(keys - 1))), (std::set<int32_t>{kFar}));
}

TEST_F(RecordSetCacheTest, AddAndReadAndHasKeyAnswerAsWrittenThrough)
{
    for (TextRecordSetCache* sets : {&cache, &direct}) {
        EXPECT_EQ(Members(sets->AddAndRead("K", 3)), (std::set<int32_t>{3}));
        EXPECT_EQ(Members(sets->AddAndRead("K", 7)), (std::set<int32_t>{3, 7}));
        EXPECT_EQ(Members(sets->AddAndRead("K", 7)), (std::set<int32_t>{3, 7}));
        EXPECT_TRUE(sets->HasKey("K"));
        sets->Remove("K", 3);
        sets->Remove("K", 7);
        EXPECT_FALSE(sets->HasKey("K"));
        EXPECT_EQ(Members(sets->AddAndRead("L", 1)), (std::set<int32_t>{1}));
        sets->WritePending();
        // A key the tree already holds, changed again.
        EXPECT_EQ(Members(sets->AddAndRead("L", 2)), (std::set<int32_t>{1, 2}));
        sets->WritePending();
    }
    for (const char* key : {"K", "L"}) {
        RecordSet a, b;
        ASSERT_EQ(deferredFile.terms.ReadObject(a, key), directFile.terms.ReadObject(b, key)) << key;
        EXPECT_EQ(ChunkedObjectTree::ArchiveImage(a), ChunkedObjectTree::ArchiveImage(b)) << key;
    }
    EXPECT_EQ(deferredFile.terms.ObjectCount(), 1u);
}

// The tree keys a text by what precedes its first NUL: so does the cache.
TEST_F(RecordSetCacheTest, TextsAreCutAtTheirFirstNul)
{
    cache.Add(std::string("A\0B", 3), 1);
    cache.Add(std::string("A\0C", 3), 2);
    cache.Add("A", 3);
    EXPECT_EQ(Members(cache.Read(std::string("A\0Z", 3))), (std::set<int32_t>{1, 2, 3}));
    cache.WritePending();
    RecordSet stored;
    ASSERT_TRUE(deferredFile.terms.ReadObject(stored, "A"));
    EXPECT_EQ(Members(stored), (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(deferredFile.terms.ObjectCount(), 1u);
}

// Random adds, removes and writes against a model, and against the same calls written
// through: after every write both trees hold the same images.
TEST_F(RecordSetCacheTest, MatchesAModelAndTheWrittenThroughTree)
{
    std::mt19937 random(20261214);
    const std::vector<std::string> keys{"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON", "ZETA"};
    const std::vector<CStyledString> names{CStyledString(""), CStyledString("Alpha"), CStyledString("Other")};
    Model model;
    const auto compareTrees = [&] {
        ASSERT_EQ(deferredFile.terms.ObjectCount(), directFile.terms.ObjectCount());
        for (const auto& key : keys) {
            RecordSet a, b;
            ASSERT_EQ(deferredFile.terms.ReadObject(a, key), directFile.terms.ReadObject(b, key)) << key;
            EXPECT_EQ(ChunkedObjectTree::ArchiveImage(a), ChunkedObjectTree::ArchiveImage(b)) << key;
        }
    };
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
            compareTrees();
        }
        const std::string& probe = keys[random() % keys.size()];
        const RecordSet read = cache.Read(probe);
        ASSERT_EQ(Members(read), model[probe]) << "step " << step;
        EXPECT_EQ(read.GetName().GetText(), direct.Read(probe).GetName().GetText());
    }
    cache.WritePending();
    compareTrees();

    // What was written is what a reopened file finds.
    deferredFile.Close();
    CFileException error;
    ASSERT_TRUE(deferredFile.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
    for (const auto& key : keys) {
        RecordSet stored;
        deferredFile.terms.ReadObject(stored, key);
        EXPECT_EQ(Members(stored), model[key]) << key;
    }
}

}  // namespace
}  // namespace qx
