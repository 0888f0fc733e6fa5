// Leaf counts read from copies of the leaves on worker threads must be the ones a walk along
// the leaf chain reads through the tree: for stored and in-memory indexes, over files
// compressed or not and a memory store, for trees whose items are all objects (counted from
// the leaf header) and trees of chunked objects (counted item by item).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/storage/btree_cursor.h"
#include "database/storage/leaf_count_index.h"
#include "database/storage/storage_damage.h"
#include "tests/database/btree_test_support.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::MemoryPageStore;
using test::TextTree;
using Entries = std::vector<LeafCountIndex::Entry>;

// A text-keyed tree holding tie value 0 only: every item is an object.
class ObjectTree : public TextTree {
public:
    using TextTree::TextTree;
    bool EveryItemIsAnObject() const override { return true; }
};

// The counts along the leaf chain, read through the tree.
Entries ChainCounts(BTree& tree)
{
    Entries entries;
    for (uint32_t leaf = tree.Header().firstLeaf; leaf != 0;) {
        PageRef page = tree.GetNode(leaf);
        const NodeView node(page.Image());
        entries.push_back({leaf, tree.CountObjectsInLeaf(node)});
        leaf = node.Next();
    }
    return entries;
}

// Long keys keep the branches narrow, so the larger trees get a level between root and
// branches above the leaves.
std::string KeyText(int k)
{
    char text[80];
    std::snprintf(text, sizeof text, "%06d-%s", k, std::string(50, 'k').c_str());
    return text;
}

// Adds `objects` objects in random order (chunks of 1 to 3 items unless every item is an
// object), then removes about a third of them; answers the keys left, in order.
std::vector<std::string> Fill(BTree& tree, int objects, bool chunks, std::mt19937& random,
                              const std::function<void()>& between)
{
    std::vector<int> order(static_cast<size_t>(objects));
    for (int k = 0; k < objects; ++k)
        order[static_cast<size_t>(k)] = k;
    std::shuffle(order.begin(), order.end(), random);
    std::map<std::string, int> model;
    for (int k : order) {
        const int items = chunks ? 1 + static_cast<int>(random() % 3) : 1;
        for (int tie = 0; tie < items; ++tie)
            EXPECT_EQ(tree.Insert(TextTree::Item(KeyText(k), static_cast<uint16_t>(tie),
                                                 std::string(20 + random() % 150, 'p'))),
                      0);
        model[KeyText(k)] = items;
    }
    between();
    for (int k : order) {
        if (random() % 3 != 0)
            continue;
        for (int tie = 0; tie < model[KeyText(k)]; ++tie)
            EXPECT_EQ(tree.Remove(TextTree::Key(KeyText(k), static_cast<uint16_t>(tie))), 0);
        model.erase(KeyText(k));
    }
    tree.SetObjectCount(static_cast<uint32_t>(model.size()));
    std::vector<std::string> keys;
    for (const auto& entry : model)
        keys.push_back(entry.first);
    return keys;
}

std::string KeyAt(BTree& tree, const BTreeCursor& cursor)
{
    PageRef page = tree.GetNode(cursor.Page());
    const ItemBytes item = NodeView(page.Image()).Item(cursor.Index());
    return std::string(reinterpret_cast<const char*>(item.data()));
}

// A stored index rebuilt, and an in-memory one grown by lookups at random rows and then past
// the end, against the chain and the keys.
void ExpectCountsOfChain(BTree& tree, const std::vector<std::string>& keys, std::mt19937& random,
                         const std::string& name)
{
    LeafCountIndex stored;
    tree.SetLeafCountIndex(&stored);
    stored.Rebuild();
    const Entries built = stored.Entries();

    LeafCountIndex grown;
    grown.SetInMemory(true);
    tree.SetLeafCountIndex(&grown);
    for (int probe = 0; probe < 12; ++probe) {
        // Rows near the start first, then anywhere: growth in small and large steps.
        const uint32_t range = probe < 4 ? 40 : static_cast<uint32_t>(keys.size());
        const uint32_t n = static_cast<uint32_t>(random() % std::min<uint32_t>(range, keys.size()));
        BTreeCursor cursor(&tree);
        ASSERT_TRUE(cursor.MoveToIndex(n)) << name << " row " << n;
        EXPECT_EQ(KeyAt(tree, cursor), keys[n]) << name << " row " << n;
        uint32_t before = 0;
        ASSERT_TRUE(grown.IndexOf(cursor.Page(), cursor.Index(), before)) << name;
        EXPECT_EQ(before, n) << name;
    }
    const Entries partial = grown.Entries();
    BTreeCursor past(&tree);
    EXPECT_FALSE(past.MoveToIndex(static_cast<uint32_t>(keys.size()))) << name;
    tree.SetLeafCountIndex(nullptr);

    const Entries chain = ChainCounts(tree);
    EXPECT_EQ(built, chain) << name;
    ASSERT_LE(partial.size(), chain.size()) << name;
    EXPECT_TRUE(std::equal(partial.begin(), partial.end(), chain.begin())) << name;
    EXPECT_EQ(grown.Entries(), chain) << name;
}

struct Case {
    int objects;
    bool chunks;
};
const Case kCases[] = {{4, false},  {4, true},     {150, false},
                       {150, true}, {2500, false}, {2500, true}};

std::string CaseName(const char* store, const Case& c)
{
    return std::string(store) + " " + std::to_string(c.objects) + (c.chunks ? " chunked" : "");
}

template <typename Tree> void MemoryCase(const Case& c, uint32_t seed)
{
    std::mt19937 random(seed);
    MemoryPageStore store;
    Tree tree(&store);
    const auto keys = Fill(tree, c.objects, c.chunks, random, [] {});
    ExpectCountsOfChain(tree, keys, random, CaseName("memory", c));
    // Every page read through the tree gives the same counts.
    store.SetCopies(false);
    LeafCountIndex plain;
    tree.SetLeafCountIndex(&plain);
    plain.Rebuild();
    EXPECT_EQ(plain.Entries(), ChainCounts(tree)) << CaseName("memory", c);
    tree.SetLeafCountIndex(nullptr);
}

// Pages written, the file reopened, then a third of the objects removed: the copies come
// from the file and from changed pages in the cache.
template <typename Tree> void FileCase(const Case& c, bool compressed, uint32_t seed)
{
    std::mt19937 random(seed);
    test::TempDir dir;
    const auto path = dir.File("tree.qdx");
    test::BasicTreeFile<Tree> file;
    file.SetPath(path);
    file.SetCompressed(compressed);
    file.Create();
    ASSERT_TRUE(file.Open(path, compressed));
    const auto keys = Fill(file.tree, c.objects, c.chunks, random, [&] {
        file.Close();
        ASSERT_TRUE(file.Open(path, compressed));
    });
    ExpectCountsOfChain(file.tree, keys, random,
                        CaseName(compressed ? "compressed file" : "file", c));
    file.Abort();
}

TEST(LeafCountBuild, CountsFromCopiesEqualTheChainWalk)
{
    uint32_t seed = 1;
    for (const Case& c : kCases) {
        if (c.chunks) {
            MemoryCase<TextTree>(c, ++seed);
            FileCase<TextTree>(c, false, ++seed);
            FileCase<TextTree>(c, true, ++seed);
        } else {
            MemoryCase<ObjectTree>(c, ++seed);
            FileCase<ObjectTree>(c, false, ++seed);
            FileCase<ObjectTree>(c, true, ++seed);
        }
    }
}

// Rows near the end of a tree whose items are all objects are counted from the end: lookups
// there answer as the model does without counting the leaves from the front, before and
// after the tree changes.
TEST(LeafCountBuild, RowsNearTheEndCountFromTheEnd)
{
    std::mt19937 random(31);
    MemoryPageStore store;
    ObjectTree tree(&store);
    std::vector<std::string> keys = Fill(tree, 2500, false, random, [] {});
    LeafCountIndex index;
    index.SetInMemory(true);
    tree.SetLeafCountIndex(&index);
    const size_t leaves = ChainCounts(tree).size();
    auto expectRows = [&](const std::vector<uint32_t>& rows, const char* when) {
        for (uint32_t n : rows) {
            BTreeCursor seek(&tree);
            ASSERT_TRUE(tree.Seek(seek, TextTree::Key(keys[n], 0))) << when << " row " << n;
            uint32_t before = 0;
            ASSERT_TRUE(index.IndexOf(seek.Page(), seek.Index(), before)) << when << " row " << n;
            EXPECT_EQ(before, n) << when;
            BTreeCursor nth(&tree);
            ASSERT_TRUE(nth.MoveToIndex(n)) << when << " row " << n;
            EXPECT_EQ(KeyAt(tree, nth), keys[n]) << when << " row " << n;
        }
        EXPECT_LT(index.Entries().size(), leaves / 2) << when;
    };
    auto last = [&] { return static_cast<uint32_t>(keys.size() - 1); };
    expectRows({last() - 300, last(), last() - 1, last() - 900, last() - 301}, "first");

    // Objects removed and added, near the end and near the start.
    for (const size_t at : {keys.size() - 5, keys.size() - 400, size_t{3}}) {
        ASSERT_EQ(tree.Remove(TextTree::Key(keys[at], 0)), 0);
        keys.erase(keys.begin() + static_cast<ptrdiff_t>(at));
    }
    for (const std::string& key : {KeyText(2400) + "+", KeyText(5) + "+"}) {
        ASSERT_EQ(tree.Insert(TextTree::Item(key, 0, std::string(90, 'q'))), 0);
        keys.insert(std::upper_bound(keys.begin(), keys.end(), key), key);
    }
    tree.SetObjectCount(static_cast<uint32_t>(keys.size()));
    expectRows({last() - 2, last() - 450, last(), last() - 100}, "after changes");

    // Header counts that disagree leave the rows to the entries, counted from the front.
    tree.SetObjectCount(static_cast<uint32_t>(keys.size() + 1));
    BTreeCursor seek(&tree);
    ASSERT_TRUE(tree.Seek(seek, TextTree::Key(keys[last()], 0)));
    uint32_t before = 0;
    ASSERT_TRUE(index.IndexOf(seek.Page(), seek.Index(), before));
    EXPECT_EQ(before, last());
    EXPECT_EQ(index.Entries().size(), ChainCounts(tree).size());
    tree.SetObjectCount(static_cast<uint32_t>(keys.size()));

    // Past the end, the entries answer.
    BTreeCursor past(&tree);
    EXPECT_FALSE(past.MoveToIndex(last() + 1));
    tree.SetLeafCountIndex(nullptr);
}

// A damaged node gives the same answer, damage or counts, whether the leaves are copied on
// workers or read through the tree: leaf links that disagree with the branches above them, a
// count no leaf can hold, a branch in the chain, a root that is no node or lists a leaf twice.
TEST(LeafCountBuild, DamagedLeavesAnswerAsTheChainWalkDoes)
{
    struct Damage {
        const char* name;
        bool root; // else a leaf in the chain
        void (*apply)(uint8_t* image, uint32_t other);
    };
    const Damage damages[] = {
        {"next skips a leaf", false,
         [](uint8_t* image, uint32_t other) { NodeView(image).SetNext(other); }},
        {"prev names another leaf", false,
         [](uint8_t* image, uint32_t other) { NodeView(image).SetPrev(other); }},
        {"next ends the chain", false,
         [](uint8_t* image, uint32_t) { NodeView(image).SetNext(0); }},
        {"count past the page", false,
         [](uint8_t* image, uint32_t) { image[kNodeCountAt + 1] = 0x7F; }},
        {"negative count", false, [](uint8_t* image, uint32_t) { image[kNodeCountAt + 1] = 0x80; }},
        {"branch in the chain", false,
         [](uint8_t* image, uint32_t) { image[kNodeTypeAt] = kBranchNode; }},
        {"root of no known type", true, [](uint8_t* image, uint32_t) { image[kNodeTypeAt] = 9; }},
        {"root leads to a leaf twice", true,
         [](uint8_t* image, uint32_t other) {
             StoreU32(image + NodeView(image).Slot(1) - kChildLength, other);
         }},
    };
    for (const bool chunks : {false, true}) {
        for (const Damage& damage : damages) {
            std::map<bool, std::string> outcome;
            for (const bool copies : {true, false}) {
                std::mt19937 random(7);
                MemoryPageStore store;
                ObjectTree objects(&store);
                TextTree chunked(&store);
                BTree& tree = chunks ? static_cast<BTree&>(chunked) : objects;
                Fill(tree, 400, chunks, random, [] {});
                const Entries chain = ChainCounts(tree);
                ASSERT_GT(chain.size(), 30u);
                // A leaf near the end, which lookups of rows near the end count from there.
                const size_t damaged = chain.size() - 3;
                const uint32_t node = damage.root ? tree.Header().root : chain[damaged].page;
                damage.apply(store.Image(node), chain[damaged + 2].page);
                tree.GetPage(node).Buffer()->checked = false;
                store.SetCopies(copies);
                LeafCountIndex index;
                tree.SetLeafCountIndex(&index);
                try {
                    index.Rebuild();
                    for (const auto& entry : index.Entries())
                        outcome[copies] +=
                            std::to_string(entry.page) + ":" + std::to_string(entry.count) + " ";
                } catch (const CDatabaseDamageException&) {
                    outcome[copies] = "damage";
                }
                // The first objects of a leaf before the damaged one and of the last leaf,
                // looked up both ways.
                LeafCountIndex memory;
                memory.SetInMemory(true);
                tree.SetLeafCountIndex(&memory);
                uint32_t n = 0;
                for (size_t k = 0; k < damaged - 3; ++k)
                    n += chain[k].count;
                uint32_t last = n;
                for (size_t k = damaged - 3; k + 1 < chain.size(); ++k)
                    last += chain[k].count;
                try {
                    uint32_t before = 0;
                    const bool counted = memory.IndexOf(chain[damaged - 3].page, 0, before);
                    outcome[copies] +=
                        " row " + std::to_string(counted) + ":" + std::to_string(before);
                    for (const uint32_t nth : {n, last}) {
                        uint32_t page = 0;
                        int32_t item = -1;
                        const bool found = memory.FindNth(nth, page, item);
                        outcome[copies] += " nth " + std::to_string(found) + ":" +
                                           std::to_string(page) + ":" + std::to_string(item);
                    }
                } catch (const CDatabaseDamageException&) {
                    outcome[copies] += " lookup damage";
                }
                tree.SetLeafCountIndex(nullptr);
            }
            EXPECT_EQ(outcome[true], outcome[false]) << damage.name << (chunks ? " chunked" : "");
        }
    }
}

} // namespace
} // namespace qx
