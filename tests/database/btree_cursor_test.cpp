#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "database/storage/leaf_count_index.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"
#include "platform/archive.h"
#include "tests/database/btree_check.h"
#include "tests/database/btree_test_support.h"
#include "tests/database/chunked_objects_test_support.h"

namespace qx {
namespace {

using test::Blob;
using test::MemoryPageStore;
using Bytes = std::vector<uint8_t>;

std::string Key(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "K%02d", i);
    return text;
}

uint16_t TieAt(BTree& tree, const BTreeCursor& cursor)
{
    PageRef page = tree.GetNode(cursor.Page());
    return tree.GetTieValue(NodeView(page.Image()).Item(cursor.Index()));
}

// Thirty objects "K00".."K29" of three chunks each, spread over several leaves.
class CursorTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam())
            m_tree.SetLeafCountIndex(&m_index);
        for (int i = 0; i < 30; ++i) {
            Blob blob(450, static_cast<uint8_t>(i));
            ASSERT_TRUE(m_tree.AddObject(blob, Key(i)));
        }
        ASSERT_NE(m_tree.Header().firstLeaf, m_tree.Header().lastLeaf);
    }

    MemoryPageStore m_store;
    TextKeyTree m_tree{&m_store};
    LeafCountIndex m_index;
};

TEST(Cursor, EmptyTreeAndNoTree)
{
    MemoryPageStore store;
    TextKeyTree tree(&store);
    BTreeCursor cursor(&tree);
    EXPECT_FALSE(cursor.MoveFirst());
    EXPECT_EQ(cursor.State(), BTreeCursor::beforeFirst);
    EXPECT_FALSE(cursor.MoveLast());
    EXPECT_EQ(cursor.State(), BTreeCursor::afterLast);
    EXPECT_FALSE(cursor.MoveToIndex(0));
    EXPECT_EQ(cursor.IndexOfText("A"), -1);
    EXPECT_FALSE(cursor.SeekText("A"));

    BTreeCursor none;
    EXPECT_FALSE(none.MoveFirst() || none.MoveLast() || none.MoveNext() || none.MovePrev() ||
                 none.MoveToIndex(0));
    EXPECT_EQ(none.GetKeyText(), "");
    EXPECT_EQ(none.GetNumberKey(), 0u);
    Blob blob;
    EXPECT_FALSE(none.ReadObject(blob));
}

TEST_P(CursorTest, EndsOfTheWalk)
{
    BTreeCursor cursor(&m_tree);
    ASSERT_TRUE(cursor.MoveLast());
    EXPECT_EQ(cursor.GetKeyText(), "K29");
    EXPECT_EQ(TieAt(m_tree, cursor), 0);

    EXPECT_FALSE(cursor.MoveNext());
    EXPECT_EQ(cursor.Page(), 0u);
    EXPECT_EQ(cursor.State(), BTreeCursor::afterLast);
    EXPECT_FALSE(cursor.MovePrev());
    EXPECT_EQ(cursor.Page(), 0u);

    ASSERT_TRUE(cursor.MoveFirst());
    EXPECT_FALSE(cursor.MovePrev());
    EXPECT_EQ(cursor.State(), BTreeCursor::beforeFirst);
    EXPECT_EQ(cursor.Page(), m_tree.Header().firstLeaf);
    EXPECT_EQ(cursor.Index(), 0);
    ASSERT_TRUE(cursor.MoveNext());
    EXPECT_EQ(cursor.GetKeyText(), "K01");
    EXPECT_EQ(cursor.State(), BTreeCursor::onItem);

    // Walking backward from the end visits every object once, on its chunk 0.
    ASSERT_TRUE(cursor.MoveLast());
    int seen = 1;
    while (cursor.MovePrev()) {
        EXPECT_EQ(cursor.GetKeyText(), Key(29 - seen));
        EXPECT_EQ(TieAt(m_tree, cursor), 0);
        ++seen;
    }
    EXPECT_EQ(seen, 30);
}

TEST_P(CursorTest, NthObjectAndPositions)
{
    BTreeCursor cursor(&m_tree);
    EXPECT_FALSE(cursor.MoveToIndex(30));
    for (uint32_t n : {0u, 1u, 17u, 29u}) {
        ASSERT_TRUE(cursor.MoveToIndex(n));
        EXPECT_EQ(cursor.GetKeyText(), Key(static_cast<int>(n)));
        EXPECT_EQ(cursor.CountObjectsBefore(), n);
        Blob blob;
        ASSERT_TRUE(cursor.ReadObject(blob));
        EXPECT_EQ(blob.bytes, Blob(450, static_cast<uint8_t>(n)).bytes);
    }
    EXPECT_EQ(cursor.IndexOfText("k07"), 7);
    EXPECT_EQ(cursor.GetKeyText(), "K07");
    EXPECT_EQ(cursor.IndexOfText("K07A"), 8);
    EXPECT_EQ(cursor.IndexOfText("zzz"), 30);
    EXPECT_EQ(cursor.IndexOfText(""), 0);
    EXPECT_TRUE(cursor.SeekText("K12"));
    EXPECT_FALSE(cursor.SeekText("K12A"));
    EXPECT_EQ(cursor.GetKeyText(), "K13");

    // The first object of the second leaf has as many objects before it as the first leaf holds.
    const uint32_t second = NodeView(m_store.Image(m_tree.Header().firstLeaf)).Next();
    cursor.SetPosition(second, 0, BTreeCursor::onItem);
    while (TieAt(m_tree, cursor) != 0)
        ASSERT_TRUE(m_tree.Advance(cursor));
    const uint32_t firstCount =
        m_tree.CountObjectsInLeaf(NodeView(m_store.Image(m_tree.Header().firstLeaf)));
    uint32_t before = 0;
    if (GetParam()) {
        ASSERT_TRUE(m_index.IndexOf(cursor.Page(), cursor.Index(), before));
        EXPECT_EQ(before, firstCount);
    }
    EXPECT_EQ(cursor.CountObjectsBefore(), firstCount);
}

TEST(Cursor, IndexOfTextUpperCasesWithTheFixedTable)
{
    MemoryPageStore store;
    TextKeyTree tree(&store);
    for (const char* key : {"ADAMS", "\xC9TIENNE", "SMITH"}) {
        Blob blob(5);
        tree.AddObject(blob, key);
    }
    BTreeCursor cursor(&tree);
    // Byte order: ADAMS, SMITH, then the accented capital.
    EXPECT_EQ(cursor.IndexOfText("\xE9tienne"), 2);
    EXPECT_EQ(cursor.IndexOfText("smith"), 1);
    EXPECT_EQ(cursor.IndexOfText(std::string(400, 'z')), 2);
    EXPECT_EQ(cursor.IndexOfText(std::string(400, '\xFE')), 3);
}

INSTANTIATE_TEST_SUITE_P(Storage, CursorTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "WithLeafCounts" : "Counting";
});

TEST(LeafCountIndex, BigEndianArchiveForm)
{
    LeafCountIndex index;
    index.MutableEntries() = {{3072, 12}, {5120, 7}};
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        index.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(file.Bytes(), (Bytes{0x02, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00,
                                   0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x07}));
    LeafCountIndex loaded;
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    loaded.Serialize(in);
    EXPECT_EQ(loaded.Entries(), index.Entries());

    // A count word that promises more than the archive holds.
    CMemFile shortFile(Bytes{0x03, 0x00, 0, 0, 0x0C, 0, 0, 0, 0, 1});
    CArchive bad(&shortFile, CArchive::load);
    EXPECT_THROW(loaded.Serialize(bad), CArchiveException);
}

// Objects of 1 to 4 chunks under random numbers, added and removed at random; the tree with a
// leaf-count index and the tree without must agree with a model and with each other. An index
// kept in memory (the parameter) covers only the leaves that lookups have reached, and is kept
// right through the changes between lookups.
class LeafCountLookups : public ::testing::TestWithParam<bool> {};

TEST_P(LeafCountLookups, NthLookupsMatchLinearCountsInRandomTrees)
{
    const bool inMemory = GetParam();
    std::mt19937 random(20261214);
    MemoryPageStore store;
    NumberKeyTree indexed(&store), plain(&store);
    LeafCountIndex index;
    index.SetInMemory(inMemory);
    indexed.SetLeafCountIndex(&index);
    std::map<uint32_t, size_t> model;
    for (int round = 0; round < 1500; ++round) {
        const uint32_t key = random() % 400;
        if (model.count(key) && random() % 3 == 0) {
            ASSERT_TRUE(indexed.RemoveObject(key));
            ASSERT_TRUE(plain.RemoveObject(key));
            model.erase(key);
        } else if (!model.count(key)) {
            Blob blob(1 + random() % 700, static_cast<uint8_t>(key));
            indexed.AddObject(blob, key);
            plain.AddObject(blob, key);
            model[key] = blob.bytes.size();
        }
        if (round % 100 != 99)
            continue;
        ASSERT_EQ(CheckBTree(indexed), "");
        ASSERT_EQ(indexed.ObjectCount(), model.size());
        // The index kept by the tree equals one built from the leaves.
        LeafCountIndex rebuilt;
        BTreeCursor scratch(&indexed);
        const auto kept = index.Entries();
        indexed.SetLeafCountIndex(&rebuilt);
        rebuilt.Rebuild();
        indexed.SetLeafCountIndex(&index);
        const auto& all = rebuilt.Entries();
        if (inMemory) {
            ASSERT_LE(kept.size(), all.size());
            ASSERT_TRUE(std::equal(kept.begin(), kept.end(), all.begin()));
        } else {
            ASSERT_EQ(kept, all);
        }

        std::vector<uint32_t> keys;
        for (const auto& entry : model)
            keys.push_back(entry.first);
        for (int probe = 0; probe < 20; ++probe) {
            const uint32_t n = static_cast<uint32_t>(random() % (keys.size() + 2));
            BTreeCursor a(&indexed), b(&plain);
            const bool found = n < keys.size();
            ASSERT_EQ(a.MoveToIndex(n), found);
            ASSERT_EQ(b.MoveToIndex(n), found);
            if (!found)
                continue;
            EXPECT_EQ(a.GetNumberKey(), keys[n]);
            EXPECT_EQ(b.GetNumberKey(), keys[n]);
            uint32_t before = 0;
            ASSERT_TRUE(index.IndexOf(a.Page(), a.Index(), before));
            EXPECT_EQ(before, n);
            EXPECT_EQ(a.CountObjectsBefore(), n);
            Blob blob;
            ASSERT_TRUE(a.ReadNumberObject(blob, keys[n]));
            EXPECT_EQ(blob.bytes.size(), model[keys[n]]);
        }
    }
    // A replaced header empties an index in memory; a stored one keeps its entries (checked
    // against the header before its next use).
    ASSERT_FALSE(index.Entries().empty());
    indexed.SetHeader(indexed.Header());
    EXPECT_EQ(index.Entries().empty(), inMemory);
    BTreeCursor last(&indexed);
    ASSERT_TRUE(last.MoveToIndex(static_cast<uint32_t>(model.size() - 1)));
    EXPECT_EQ(last.GetNumberKey(), model.rbegin()->first);
}

INSTANTIATE_TEST_SUITE_P(Kept, LeafCountLookups, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "Stored"; });

// Upkeep of the entries against one applied call by call: leaves added after entries, after
// leaves added since, at the front, after leaves without an entry, removed (and their pages
// used again), counts given to leaves with and without entries; read back at random moments
// and after long runs that pass the number of changes kept aside.
TEST(LeafCountIndex, UpkeepKeptAsideMatchesChangesAppliedOneByOne)
{
    using Entry = LeafCountIndex::Entry;
    std::mt19937 random(29);
    LeafCountIndex index;
    std::vector<Entry> model;
    std::map<uint32_t, uint32_t> counts; // as SetCount keeps them until the entries are read
    std::vector<uint32_t> freed;
    uint32_t nextPage = 1024;
    const auto at = [&](uint32_t page) {
        return std::find_if(model.begin(), model.end(),
                            [page](const Entry& e) { return e.page == page; });
    };
    const auto pageOf = [&](int kind) -> uint32_t {
        if (kind == 0 && !model.empty())
            return model[random() % model.size()].page;
        if (kind == 1 && !freed.empty())
            return freed[random() % freed.size()];
        return 1024 + 2048 * (random() % 4000); // mostly no entry
    };
    for (int step = 0; step < 60000; ++step) {
        const unsigned op = random() % 4000; // a read every 4000 changes or so
        if (op < 1800) {
            const uint32_t previous = random() % 50 == 0 ? 0 : pageOf(random() % 8 == 0 ? 2 : 0);
            uint32_t leaf = nextPage;
            if (!freed.empty() && random() % 3 == 0) {
                leaf = freed.back();
                freed.pop_back();
            } else {
                nextPage += 2048;
            }
            index.InsertAfter(previous, leaf);
            counts.erase(leaf);
            if (previous == 0)
                model.insert(model.begin(), Entry{leaf, 0});
            else if (const auto it = at(previous); it != model.end())
                model.insert(it + 1, Entry{leaf, 0});
        } else if (op < 2800) {
            const uint32_t leaf = pageOf(random() % 6 == 0 ? 2 : 0);
            index.RemoveEntry(leaf);
            counts.erase(leaf);
            if (const auto it = at(leaf); it != model.end()) {
                model.erase(it);
                freed.push_back(leaf);
            }
        } else if (op < 3999) {
            const uint32_t leaf = pageOf(static_cast<int>(random() % 3));
            const uint32_t count = random() % 60;
            index.SetCount(leaf, count);
            if (!model.empty())
                counts[leaf] = count;
        } else {
            for (Entry& entry : model)
                if (const auto it = counts.find(entry.page); it != counts.end())
                    entry.count = it->second;
            counts.clear();
            ASSERT_EQ(index.Entries(), model) << step;
            if (!model.empty()) {
                const size_t k = random() % model.size();
                ASSERT_EQ(index.Find(model[k].page), static_cast<int>(k));
            }
        }
    }
    for (Entry& entry : model)
        if (const auto it = counts.find(entry.page); it != counts.end())
            entry.count = it->second;
    EXPECT_EQ(index.Entries(), model);
    EXPECT_GT(model.size(), 2000u);

    // A page freed and used again for a new leaf: its count goes to the new entry, not to the
    // entry the last search found for the old leaf.
    LeafCountIndex reused;
    reused.InsertAfter(0, 1024);
    reused.InsertAfter(1024, 3072);
    reused.InsertAfter(3072, 5120);
    ASSERT_EQ(reused.Find(3072), 1);
    reused.RemoveEntry(3072);
    reused.InsertAfter(5120, 3072);
    reused.SetCount(3072, 9);
    EXPECT_EQ(reused.Entries(), (std::vector<Entry>{{1024, 0}, {5120, 0}, {3072, 9}}));
}

// A saved index that no longer matches its tree is rebuilt before it answers.
TEST(LeafCountIndex, StaleSavedIndexIsRebuilt)
{
    MemoryPageStore store;
    NumberKeyTree tree(&store);
    for (uint32_t key = 0; key < 60; ++key) {
        Blob blob(300);
        tree.AddObject(blob, key);
    }
    LeafCountIndex truth;
    tree.SetLeafCountIndex(&truth);
    truth.Rebuild();
    const auto entries = truth.Entries();
    ASSERT_GE(entries.size(), 3u);

    auto load = [](LeafCountIndex& index, const std::vector<LeafCountIndex::Entry>& saved) {
        LeafCountIndex source;
        source.MutableEntries() = saved;
        CMemFile file;
        CArchive out(&file, CArchive::store);
        source.Serialize(out);
        out.Close();
        file.SeekToBegin();
        CArchive in(&file, CArchive::load);
        index.Serialize(in);
    };
    auto shifted = entries; // same ends and total, counts moved between two leaves
    shifted[0].count -= 1;
    shifted[1].count += 1;
    auto reordered = entries; // same ends and total, middle leaves swapped
    std::swap(reordered[1], reordered[2]);
    auto shortTotal = entries;
    shortTotal.back().count -= 1;
    for (const auto& saved : {shifted, reordered, shortTotal}) {
        LeafCountIndex index;
        load(index, saved);
        tree.SetLeafCountIndex(&index);
        BTreeCursor cursor(&tree);
        for (uint32_t n : {0u, 20u, 21u, 59u}) {
            ASSERT_TRUE(cursor.MoveToIndex(n));
            EXPECT_EQ(cursor.GetNumberKey(), n);
        }
        EXPECT_FALSE(cursor.MoveToIndex(60));
        EXPECT_EQ(index.Entries(), entries);
        tree.SetLeafCountIndex(nullptr);
    }
}

} // namespace
} // namespace qx

namespace qx {
namespace {

// A damaged file whose leaf chain runs back to its start: walks end with damage.
TEST(Cursor, LoopingLeafChainEndsWithDamage)
{
    MemoryPageStore store;
    NumberKeyTree tree(&store);
    for (uint32_t key = 0; key < 40; ++key) {
        Blob blob(450);
        tree.AddObject(blob, key);
    }
    const BTreeHeader header = tree.Header();
    ASSERT_NE(header.firstLeaf, header.lastLeaf);
    NodeView(store.Image(header.lastLeaf)).SetNext(header.firstLeaf);
    NodeView(store.Image(header.firstLeaf)).SetPrev(header.lastLeaf);

    BTreeCursor cursor(&tree);
    EXPECT_THROW(cursor.MoveToIndex(100), CDatabaseDamageException);
    ASSERT_TRUE(cursor.MoveFirst());
    EXPECT_THROW(
        {
            for (int steps = 0; steps < 1000 && cursor.MoveNext(); ++steps) {
            }
        },
        CDatabaseDamageException);
    ASSERT_TRUE(cursor.MoveFirst());
    EXPECT_THROW(cursor.MovePrev(), CDatabaseDamageException);
}

} // namespace
} // namespace qx
