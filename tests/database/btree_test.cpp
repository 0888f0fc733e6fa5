#include "database/storage/btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "database/storage/btree_split.h"
#include "database/storage/leaf_count_index.h"
#include "tests/database/btree_check.h"
#include "tests/database/btree_test_support.h"

namespace qx::test {
namespace {

using Model = std::map<std::pair<std::string, uint16_t>, std::string>;

// Items of the tree in order, read with the cursor moves.
Model ReadAll(TextTree& tree)
{
    Model items;
    if (tree.Header().root == 0)
        return items;
    BTreeCursor cursor(&tree);
    cursor.SetPosition(tree.Header().firstLeaf, 0, BTreeCursor::onItem);
    do {
        PageRef page = tree.GetNode(cursor.Page());
        const ItemBytes item = NodeView(page.Image()).Item(cursor.Index());
        const std::string text(reinterpret_cast<const char*>(item.data()));
        const size_t at = text.size() + 5;
        items[{text, tree.GetTieValue(item)}] =
            std::string(item.begin() + static_cast<long>(at), item.end());
    } while (tree.Advance(cursor));
    return items;
}

struct Fixture {
    MemoryPageStore store;
    LeafCountIndex counts;
    TextTree tree{&store};
    Fixture() { tree.SetLeafCountIndex(&counts); }
    int Insert(const std::string& key, const std::string& payload, uint16_t tie = 0)
    {
        return tree.Insert(TextTree::Item(key, tie, payload));
    }
    int Remove(const std::string& key, uint16_t tie = 0)
    {
        return tree.Remove(TextTree::Key(key, tie));
    }
};

#define EXPECT_TREE_OK(tree) EXPECT_EQ(CheckBTree(tree), "")

std::string Key(int n, size_t width = 6)
{
    std::string text = std::to_string(n);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

TEST(BTree, FirstInsertMakesOneLeafRootAndDuplicateIsRefused)
{
    Fixture f;
    EXPECT_EQ(f.Insert("m", "x"), 0);
    const BTreeHeader& h = f.tree.Header();
    EXPECT_EQ(h.height, 1);
    EXPECT_EQ(h.root, h.firstLeaf);
    EXPECT_EQ(h.root, h.lastLeaf);
    EXPECT_EQ(f.Insert("m", "other"), kKeyExists);
    EXPECT_EQ(f.tree.Header().itemCount, 1u);
    EXPECT_EQ(f.Remove("n"), kKeyMissing);
    EXPECT_EQ(f.Remove("m"), 0);
    EXPECT_EQ(f.tree.Header(), BTreeHeader{});
    EXPECT_EQ(f.store.PagesInUse(), 0u);
    EXPECT_EQ(f.store.Image(1024)[0], 0x80); // the leaf went to the free list
    EXPECT_TRUE(f.counts.IsEmpty());
}

TEST(BTree, OneItemLeafHasTheDocumentedBytes)
{
    // A number-keyed tree: u32 key, u16 chunk, u16 length, data.
    struct NumberTree : TextTree {
        using TextTree::TextTree;
        uint32_t GetKeyLength(ItemBytes) const override { return 6; }
        uint32_t GetItemLength(ItemBytes item) const override
        {
            return 8u + (item[6] | (item[7] << 8));
        }
    };
    MemoryPageStore store;
    NumberTree tree(&store);
    const std::vector<uint8_t> item{0x05, 0, 0, 0, 0, 0, 0x03, 0, 0xAA, 0xBB, 0xCC};
    ASSERT_EQ(tree.Insert(item), 0);
    const uint8_t* page = store.Image(tree.Header().root);
    const std::vector<uint8_t> header{0x02, 0, 0x01, 0, 0xE3, 0x07, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(page, page + 14), header);
    EXPECT_EQ(std::vector<uint8_t>(page + 14, page + 25), item);
    EXPECT_EQ(LoadU16(page + 2046), 0x0E);
    EXPECT_EQ(LoadU16(page + 2044), 0x19);
}

TEST(BTree, HeaderArchivesAs22Bytes)
{
    Fixture f;
    f.tree.SetHeader({0x0400, 0x0C00, 0x1400, 7, 3, 2});
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        f.tree.Serialize(ar);
        ar.Close();
    }
    const std::vector<uint8_t> expected{0x00, 0x04, 0, 0, 0x00, 0x0C, 0, 0, 0x00, 0x14, 0,
                                        0,    7,    0, 0, 0,    3,    0, 0, 0,    2,    0};
    EXPECT_EQ(file.Bytes(), expected);
    CMemFile stored(file.Bytes());
    CArchive ar(&stored, CArchive::load);
    TextTree copy;
    copy.Serialize(ar);
    EXPECT_EQ(copy.Header(), f.tree.Header());
    // A height past the limit, or a root without height, is damage.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0},
          std::vector<uint8_t>{0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}) {
        CMemFile damaged(bad);
        CArchive in(&damaged, CArchive::load);
        EXPECT_THROW(copy.Serialize(in), CDatabaseDamageException);
    }
}

TEST(BTree, OverflowMovesItemsIntoTheNextLeafBeforeSplitting)
{
    Fixture f;
    const std::string payload(180, 'p');
    int n = 0;
    while (f.tree.Header().height < 2)
        f.Insert(Key(n += 10), payload);
    // Fill the first leaf up while the second still has room.
    const uint32_t firstLeaf = f.tree.Header().firstLeaf;
    PageRef second = f.tree.GetNode(NodeView(f.tree.GetNode(firstLeaf).Image()).Next());
    for (int k = 1; NodeView(f.tree.GetNode(firstLeaf).Image()).Free() >= 200; ++k)
        f.Insert(Key(k), payload);
    const size_t pages = f.store.PagesInUse();
    const int secondCount = NodeView(second.Image()).Count();
    f.Insert(Key(5, 5), payload); // sorts first
    EXPECT_EQ(f.store.PagesInUse(), pages);
    EXPECT_GT(NodeView(second.Image()).Count(), secondCount);
    EXPECT_TREE_OK(f.tree);
}

TEST(BTree, AscendingInsertsSplitTheLastLeafThreeWays)
{
    Fixture f;
    const std::string payload(95, 'p'); // items of 108 bytes, fill 110
    int n = 0;
    while (f.tree.Header().height < 2)
        f.Insert(Key(n++), payload);
    // Rising keys always land in the last leaf; after its three-way split the left leaf is
    // packed and the middle one stays near two thirds.
    uint32_t leaves = 2;
    while (leaves < 3) {
        f.Insert(Key(n++), payload);
        leaves = 0;
        for (uint32_t at = f.tree.Header().firstLeaf; at;
             at = NodeView(f.tree.GetNode(at).Image()).Next())
            ++leaves;
    }
    PageRef left = f.tree.GetNode(f.tree.Header().firstLeaf);
    PageRef middle = f.tree.GetNode(NodeView(left.Image()).Next());
    EXPECT_GT(NodeView(left.Image()).Fill(), kLeafCapacity - 110);
    EXPECT_LE(NodeView(middle.Image()).Fill(), 1355);
    EXPECT_GT(NodeView(middle.Image()).Fill(), 1355 - 110);
    EXPECT_TREE_OK(f.tree);
}

// Objects of ten chunks at random keys, as the sets of new terms go into an index: a run per
// object descends once and splits once where one by one splits again and again.
TEST(BTree, RunsOfObjectChunksLeaveFewerLeaves)
{
    std::array<Fixture, 2> trees;
    std::mt19937 random(11);
    for (int object = 0; object < 300; ++object) {
        std::vector<std::vector<uint8_t>> bytes;
        const std::string key = Key(static_cast<int>(random() % 100000));
        for (uint16_t tie = 0; tie < 10; ++tie)
            bytes.push_back(TextTree::Item(key, tie, std::string(200, 'p')));
        const std::vector<ItemBytes> items(bytes.begin(), bytes.end());
        bool collided = false;
        const size_t inserted = trees[0].tree.InsertRun(items, collided);
        size_t oneByOne = 0;
        while (oneByOne < items.size() && trees[1].tree.Insert(items[oneByOne]) == 0)
            ++oneByOne;
        ASSERT_EQ(inserted, oneByOne);
        ASSERT_EQ(collided, inserted < items.size());
    }
    const auto leaves = [](TextTree& tree) {
        size_t count = 0;
        for (uint32_t at = tree.Header().firstLeaf; at;
             at = NodeView(tree.GetNode(at).Image()).Next())
            ++count;
        return count;
    };
    // A third of the page fetches for a tree of the same size.
    EXPECT_LT(trees[0].store.Fetches() * 2, trees[1].store.Fetches());
    EXPECT_LT(leaves(trees[0].tree), leaves(trees[1].tree) * 11 / 10);
    EXPECT_EQ(ReadAll(trees[0].tree), ReadAll(trees[1].tree));
    EXPECT_TREE_OK(trees[0].tree);
}

TEST(BTree, RemovingALeafsLargestKeyReplacesItsSeparator)
{
    Fixture f;
    const std::string payload(150, 'p');
    for (int n = 0; f.tree.Header().height < 2 || n < 40; ++n)
        f.Insert(Key(n), payload);
    PageRef root = f.tree.GetNode(f.tree.Header().root);
    const NodeView branch(root.Image());
    const ItemBytes key = branch.Key(0);
    const std::string largest(reinterpret_cast<const char*>(key.data()));
    ASSERT_EQ(f.Remove(largest), 0);
    const std::string now(reinterpret_cast<const char*>(NodeView(root.Image()).Key(0).data()));
    EXPECT_LT(now, largest);
    EXPECT_TREE_OK(f.tree);
}

TEST(BTree, TwoSmallLeavesCollapseIntoALeafRoot)
{
    Fixture f;
    const std::string payload(300, 'p');
    int n = 0;
    while (f.tree.Header().height < 2)
        f.Insert(Key(n++), payload);
    const uint32_t oldRoot = f.tree.Header().root;
    while (f.tree.Header().height == 2)
        ASSERT_EQ(f.Remove(Key(--n)), 0);
    EXPECT_EQ(f.tree.Header().height, 1);
    EXPECT_EQ(f.store.Image(oldRoot)[0], 0x80);
    EXPECT_EQ(f.tree.Header().firstLeaf, f.tree.Header().root);
    EXPECT_TREE_OK(f.tree);
}

TEST(BTree, InsertOrReplaceGrowsAnItemInAFullLeaf)
{
    Fixture f;
    for (int n = 0; n < 12; ++n)
        f.Insert(Key(n), std::string(150, 'a'));
    EXPECT_EQ(f.tree.InsertOrReplace(TextTree::Item(Key(3), 0, std::string(700, 'b'))), 0);
    EXPECT_EQ(f.tree.InsertOrReplace(TextTree::Item(Key(4), 0, "short")), 0);
    EXPECT_EQ(f.tree.InsertOrReplace(TextTree::Item(Key(99), 0, "new")), 1);
    Model model = ReadAll(f.tree);
    EXPECT_EQ(model[std::make_pair(Key(3), uint16_t{0})], std::string(700, 'b'));
    EXPECT_EQ(model[std::make_pair(Key(4), uint16_t{0})], "short");
    EXPECT_EQ(model.size(), 13u);
    EXPECT_TREE_OK(f.tree);
}

TEST(BTree, ItemsPastTheLimitAreRefused)
{
    Fixture f;
    EXPECT_THROW(f.Insert(std::string(760, 'k'), std::string(20, 'p')), CArchiveException);
    EXPECT_THROW(f.tree.Insert({}), CArchiveException);
    EXPECT_EQ(f.tree.Header(), BTreeHeader{});
    EXPECT_EQ(f.Insert(std::string(700, 'k'), std::string(71, 'p')), 0); // 776 bytes
}

TEST(BTree, GrowthPastNineLevelsIsRefusedAndLeavesTheTreeSound)
{
    Fixture f;
    int n = 0;
    bool refused = false;
    while (!refused && n < 100000) {
        try {
            f.Insert(Key(n++, 769), "");
        } catch (const CArchiveException&) {
            refused = true;
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_LE(f.tree.Header().height, kMaxLevels);
    EXPECT_TREE_OK(f.tree);
}

// Randomised model test: every change checked against std::map and the invariant checker.
struct ModelCase {
    const char* name;
    unsigned seed;
    int operations;
    size_t maxKey;      // longest key text
    size_t maxPayload;  // longest payload (item limit permitting)
    int ascendingRuns;  // percent of inserts that continue a rising run
    int minHeight;      // the run must reach this many levels to mean anything
    int objectRuns = 0; // percent of operations that insert a key's ties 0, 1, ... as one run
};

class BTreeModel : public ::testing::TestWithParam<ModelCase> {};

// A branch root without separators is a level too many: its only child is alone on its level,
// and the next split there is taken for damage.
bool RootHasSeparators(BTree& tree)
{
    if (tree.Header().height <= 1)
        return true;
    PageRef root = tree.GetNode(tree.Header().root);
    return NodeView(root.Image()).Count() > 0;
}

TEST_P(BTreeModel, MatchesAMap)
{
    const ModelCase& c = GetParam();
    std::mt19937 random(c.seed);
    auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
    Fixture f;
    Model model;
    int rising = 0;
    int height = 0;
    for (int op = 0; op < c.operations; ++op) {
        if (c.objectRuns > 0 && below(100) < static_cast<size_t>(c.objectRuns)) {
            // As an object's chunks go in: Insert on each in turn, stopping at one that exists.
            const std::string key =
                Key(static_cast<int>(below(5000))) + std::string(below(c.maxKey), 'k');
            const std::string payload(
                std::min(kMaxItemLength - key.size() - 5, below(c.maxPayload + 1)), 'o');
            std::vector<std::vector<uint8_t>> bytes;
            for (uint16_t tie = 0, n = static_cast<uint16_t>(1 + below(12)); tie < n; ++tie)
                bytes.push_back(TextTree::Item(key, tie, payload));
            size_t expected = 0;
            while (expected < bytes.size() && !model.count({key, static_cast<uint16_t>(expected)}))
                model[{key, static_cast<uint16_t>(expected++)}] = payload;
            const std::vector<ItemBytes> items(bytes.begin(), bytes.end());
            bool collided = false;
            ASSERT_EQ(f.tree.InsertRun(items, collided), expected);
            ASSERT_EQ(collided, expected < items.size());
            ASSERT_EQ(CheckBTree(f.tree), "") << "after operation " << op;
            ASSERT_EQ(f.tree.Header().itemCount, model.size());
            continue;
        }
        const size_t kind = below(100);
        std::string key;
        if (below(100) < static_cast<size_t>(c.ascendingRuns))
            key = "r" + Key(rising++, 8);
        else
            key = Key(static_cast<int>(below(5000))) + std::string(below(c.maxKey), 'k');
        const uint16_t tie = static_cast<uint16_t>(below(3));
        const size_t room = kMaxItemLength - key.size() - 5;
        const std::string payload(std::min(room, below(c.maxPayload + 1)),
                                  static_cast<char>('a' + below(26)));
        if (kind < 55) {
            const bool fresh = !model.count({key, tie});
            ASSERT_EQ(f.Insert(key, payload, tie), fresh ? 0 : kKeyExists);
            if (fresh)
                model[{key, tie}] = payload;
        } else if (kind < 70) {
            const bool fresh = !model.count({key, tie});
            ASSERT_EQ(f.tree.InsertOrReplace(TextTree::Item(key, tie, payload)), fresh ? 1 : 0);
            model[{key, tie}] = payload;
        } else if (!model.empty()) {
            // Mostly remove an existing item, sometimes a missing one.
            auto it = model.begin();
            std::advance(it, static_cast<long>(below(model.size())));
            if (below(10) == 0) {
                ASSERT_EQ(f.Remove(key + "~", tie), kKeyMissing);
            } else {
                ASSERT_EQ(f.Remove(it->first.first, it->first.second), 0);
                model.erase(it);
            }
        }
        ASSERT_EQ(CheckBTree(f.tree), "") << "after operation " << op;
        ASSERT_TRUE(RootHasSeparators(f.tree)) << "after operation " << op;
        ASSERT_EQ(f.tree.Header().itemCount, model.size());
        height = std::max<int>(height, f.tree.Header().height);
        if (op % 97 == 0) {
            ASSERT_EQ(ReadAll(f.tree), model) << "after operation " << op;
        }
    }
    ASSERT_EQ(ReadAll(f.tree), model);
    EXPECT_GE(height, c.minHeight);
    EXPECT_TRUE(f.store.NothingPinned());
    // Seek lands on every key, then everything is removed again.
    BTreeCursor cursor(&f.tree);
    for (const auto& [key, payload] : model)
        ASSERT_TRUE(f.tree.Seek(cursor, TextTree::Key(key.first, key.second)));
    for (const auto& [key, payload] : model) {
        ASSERT_EQ(f.Remove(key.first, key.second), 0);
        ASSERT_EQ(CheckBTree(f.tree), "");
    }
    EXPECT_EQ(f.tree.Header(), BTreeHeader{});
    EXPECT_EQ(f.store.PagesInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, BTreeModel,
                         ::testing::Values(ModelCase{"small", 1, 4000, 8, 40, 10, 2},
                                           ModelCase{"large", 2, 2500, 300, 700, 10, 4},
                                           ModelCase{"ascending", 3, 3000, 20, 200, 70, 3},
                                           ModelCase{"mixed", 4, 3000, 120, 400, 30, 3},
                                           ModelCase{"huge keys", 5, 2500, 760, 100, 20, 4},
                                           ModelCase{"object runs", 6, 1500, 20, 220, 10, 3, 40},
                                           ModelCase{"long runs", 7, 500, 300, 500, 0, 3, 60}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Runs against the same items inserted one at a time into a twin tree: sizes from one item to
// several leaves, into sparse and packed trees, in the middle and at the end, with runs that
// collide with stored items.
struct RunCase {
    const char* name;
    unsigned seed;
    int prefill;        // items stored first, at random keys
    size_t prefillSize; // their payload
    bool packed;        // stored in rising order, leaving full leaves
    size_t minRun, maxRun;
    size_t maxPayload;
    int rising; // percent of runs past every stored key
};

class BTreeRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(BTreeRuns, MatchInsertingOneByOne)
{
    const RunCase& c = GetParam();
    std::mt19937 random(c.seed);
    auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
    std::array<Fixture, 2> trees;
    std::vector<int> keys(static_cast<size_t>(c.prefill));
    for (int& key : keys)
        key = static_cast<int>(below(4000)) * 2;
    if (c.packed)
        std::sort(keys.begin(), keys.end());
    for (int key : keys)
        for (Fixture& f : trees)
            f.Insert(Key(key), std::string(c.prefillSize, 's'));
    int end = 100000;
    for (int op = 0; op < 300; ++op) {
        const std::string key = below(100) < static_cast<size_t>(c.rising)
                                    ? Key(end++)
                                    : Key(static_cast<int>(below(4000)) * 2 + (below(8) != 0));
        const size_t length = c.minRun + below(c.maxRun - c.minRun + 1);
        // Some runs start past tie 0, so a later run of the key collides halfway.
        const size_t base = below(4) == 0 ? below(10) : 0;
        std::vector<std::vector<uint8_t>> bytes;
        for (size_t tie = base; tie < base + length; ++tie)
            bytes.push_back(TextTree::Item(key, static_cast<uint16_t>(tie),
                                           std::string(1 + below(c.maxPayload), 'r')));
        const std::vector<ItemBytes> items(bytes.begin(), bytes.end());
        bool collided = false;
        const size_t inserted = trees[0].tree.InsertRun(items, collided);
        size_t oneByOne = 0;
        while (oneByOne < items.size() && trees[1].tree.Insert(items[oneByOne]) == 0)
            ++oneByOne;
        ASSERT_EQ(inserted, oneByOne) << "run " << op;
        ASSERT_EQ(collided, inserted < items.size()) << "run " << op;
        ASSERT_EQ(CheckBTree(trees[0].tree), "") << "after run " << op;
        ASSERT_TRUE(RootHasSeparators(trees[0].tree)) << "after run " << op;
        if (op % 50 == 0) {
            ASSERT_EQ(ReadAll(trees[0].tree), ReadAll(trees[1].tree)) << "after run " << op;
        }
    }
    EXPECT_EQ(ReadAll(trees[0].tree), ReadAll(trees[1].tree));
    EXPECT_EQ(trees[0].tree.Header().itemCount, trees[1].tree.Header().itemCount);
    uint64_t objects[2] = {0, 0};
    for (size_t t = 0; t < 2; ++t)
        for (const LeafCountIndex::Entry& entry : trees[t].counts.Entries())
            objects[t] += entry.count;
    EXPECT_EQ(objects[0], objects[1]);
    EXPECT_TRUE(trees[0].store.NothingPinned());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BTreeRuns,
    ::testing::Values(RunCase{"sets of new keys", 21, 600, 150, false, 8, 14, 200, 5},
                      RunCase{"short runs", 22, 600, 150, false, 1, 3, 200, 5},
                      RunCase{"packed leaves", 23, 900, 180, true, 6, 12, 200, 5},
                      RunCase{"runs past three leaves", 24, 300, 100, false, 15, 40, 700, 10},
                      RunCase{"rising at the end", 25, 200, 150, false, 2, 14, 300, 70},
                      RunCase{"mixed sizes", 26, 400, 400, false, 1, 12, 500, 20}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Long keys in random order: shrinking separators can merge the root's last two children
// during an insert; the root must not be left with a single child.
TEST(BTree, InsertsOfLongKeysKeepTheRootAboveTwoChildren)
{
    MemoryPageStore store;
    TextTree tree(&store);
    std::mt19937 rng(100);
    std::vector<std::string> keys;
    for (int i = 0; i < 16000; ++i) {
        const int length = 20 + static_cast<int>(rng() % 80);
        std::string key;
        for (int j = 0; j < length; ++j)
            key += static_cast<char>('A' + rng() % 26);
        if (tree.Insert(TextTree::Item(key, 0, "")) == 0)
            keys.push_back(key);
    }
    EXPECT_EQ(CheckBTree(tree), "");
    EXPECT_GE(tree.Header().height, 4);
    for (size_t i = 0; i < keys.size(); i += 97) {
        BTreeCursor cursor(&tree);
        EXPECT_TRUE(tree.Seek(cursor, TextTree::Key(keys[i], 0))) << i;
    }
}

// Inserts that skip the descent from the root (the leaf of the previous insert) must build
// the very tree a full descent builds: the same operations, same answers, same page bytes.
TEST(BTree, InsertsIntoThePreviousLeafBuildTheSameTree)
{
    Fixture hinted, plain;
    plain.tree.UseInsertHint(false);
    std::mt19937 random(7);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    size_t checkFetches = 0; // the same for both trees
    const auto compare = [&](int op) {
        const size_t before = plain.store.Fetches();
        ASSERT_EQ(hinted.tree.Header(), plain.tree.Header()) << "after operation " << op;
        ASSERT_EQ(hinted.store.PageCount(), plain.store.PageCount());
        for (size_t i = 0; i < hinted.store.PageCount(); ++i) {
            const uint32_t offset = 1024 + kPageSize * static_cast<uint32_t>(i);
            ASSERT_TRUE(std::equal(hinted.store.Image(offset),
                                   hinted.store.Image(offset) + kPageSize,
                                   plain.store.Image(offset)))
                << "page " << offset << " after operation " << op;
        }
        ASSERT_EQ(CheckBTree(hinted.tree), "") << "after operation " << op;
        ASSERT_EQ(CheckBTree(plain.tree), "") << "after operation " << op;
        checkFetches += plain.store.Fetches() - before;
    };
    // Rising runs in a few key ranges (an object's chunks under one key, appended numbers),
    // interleaved with random inserts and replacements between and inside them, and removes.
    std::array<int, 3> next{};
    int run = 0;
    for (int op = 0; op < 6000; ++op) {
        const int kind = below(100);
        std::string key;
        if (below(8) == 0)
            run = below(3);
        if (kind < 50) {
            key = std::string(1, static_cast<char>('b' + 8 * run)) +
                  Key(next[static_cast<size_t>(run)]++, 7);
        } else {
            // Near or inside a run, or between runs.
            key = std::string(1, static_cast<char>('a' + below(20))) + Key(below(9000), 7) +
                  std::string(static_cast<size_t>(below(3)), 'z');
        }
        const std::string payload(static_cast<size_t>(below(200)),
                                  static_cast<char>('a' + below(26)));
        const int chunks = 1 + below(4);
        for (uint16_t tie = 0; tie < chunks; ++tie) {
            if (kind < 75) {
                ASSERT_EQ(hinted.Insert(key, payload, tie), plain.Insert(key, payload, tie));
                if (below(10) == 0) { // the item just inserted
                    ASSERT_EQ(hinted.Insert(key, payload, tie), kKeyExists);
                }
            } else if (kind < 85) {
                const std::vector<uint8_t> item = TextTree::Item(key, tie, payload + payload);
                ASSERT_EQ(hinted.tree.InsertOrReplace(item), plain.tree.InsertOrReplace(item));
            } else {
                ASSERT_EQ(hinted.Remove(key, tie), plain.Remove(key, tie));
            }
        }
        if (op % 500 == 0)
            compare(op);
        if (op == 3000) {
            hinted.tree.RemoveAll();
            plain.tree.RemoveAll();
        }
    }
    compare(6000);
    EXPECT_GE(hinted.tree.Header().height, 3);
    EXPECT_TRUE(hinted.store.NothingPinned());
    // The descents skipped show in fewer page fetches.
    EXPECT_LT((hinted.store.Fetches() - checkFetches) * 10,
              (plain.store.Fetches() - checkFetches) * 9);
}

TEST(BTree, RemoveAllFreesEveryPage)
{
    Fixture f;
    for (int n = 0; n < 400; ++n)
        f.Insert(Key(n), std::string(100, 'x'));
    ASSERT_GE(f.tree.Header().height, 2);
    f.tree.RemoveAll();
    EXPECT_EQ(f.tree.Header(), BTreeHeader{});
    EXPECT_EQ(f.store.PagesInUse(), 0u);
    EXPECT_TRUE(f.counts.IsEmpty());
}

TEST(BTree, CursorMovesStopAtBothEnds)
{
    Fixture f;
    BTreeCursor cursor(&f.tree);
    EXPECT_FALSE(f.tree.Seek(cursor, TextTree::Key("a", 0)));
    EXPECT_EQ(cursor.State(), BTreeCursor::beforeFirst);
    for (int n = 0; n < 100; ++n)
        f.Insert(Key(n), std::string(60, 'x'));
    EXPECT_TRUE(f.tree.Seek(cursor, TextTree::Key(Key(0), 0)));
    EXPECT_FALSE(f.tree.StepBack(cursor));
    EXPECT_EQ(cursor.State(), BTreeCursor::beforeFirst);
    EXPECT_FALSE(f.tree.Seek(cursor, TextTree::Key(Key(99) + "z", 0)));
    EXPECT_EQ(cursor.State(), BTreeCursor::afterLast);
    EXPECT_TRUE(f.tree.Seek(cursor, TextTree::Key(Key(99), 0)));
    EXPECT_FALSE(f.tree.Advance(cursor));
    EXPECT_EQ(cursor.Page(), 0u);
    EXPECT_FALSE(f.tree.StepBack(cursor));
    int steps = 0;
    f.tree.Seek(cursor, TextTree::Key(Key(99), 0));
    while (f.tree.StepBack(cursor))
        ++steps;
    EXPECT_EQ(steps, 99);
}

// Distributions: table of fills and the counts each node takes.
struct SplitCase {
    const char* name;
    std::vector<int> fills;
    int freeLeft, freeRight;
    bool rightIsLast;
    std::vector<size_t> leaf;
};

TEST(BTreeSplit, LeafDistributions)
{
    const std::vector<SplitCase> cases = {
        {"two balanced", std::vector<int>(19, 110), 12, 1042, false, {13, 6}},
        {"three balanced", std::vector<int>(37, 110), 52, 52, false, {12, 12, 13}},
        {"three at the end of the tree", std::vector<int>(37, 110), 52, 52, true, {18, 12, 7}},
        // Near the item limit the two-thirds middle leaf leaves too much for the last one;
        // the packed fallback still fits every node.
        {"fallback", {700, 556, 778, 776, 778, 778, 476}, 0, 0, true, {2, 2, 3}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitLeafItems(c.fills, c.freeLeft, c.freeRight, c.rightIsLast), c.leaf)
            << c.name;
}

// The item list of a split: copies of a node's items that survive the page being rewritten,
// edits in place, separators built from key and child, items taken from the list itself.
TEST(BTreeItemList, KeepsItemsInOrderThroughEdits)
{
    const auto bytes = [](const std::string& s) {
        return ItemBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    std::array<uint8_t, kPageSize> image{};
    NodeView node(image.data());
    node.Format(kLeafNode, 0, 0);
    const std::vector<std::string> stored = {"apple", "fig", "kiwi"};
    std::vector<ItemBytes> spans;
    for (const std::string& s : stored)
        spans.push_back(bytes(s));
    node.SetItems(spans);

    BTreeItemList list(node);
    node.Format(kLeafNode, 0, 0); // the page is rewritten; the list holds its own bytes
    const std::string date = "date", key = "key", plum = "plum";
    list.Insert(1, bytes(date));
    list.Erase(3); // kiwi
    list.PushBack(bytes(key), 0x04030201);
    list.PushBack(list[0]);
    BTreeItemList more;
    more.PushBack(bytes(plum));
    list.Append(more);

    const auto text = [](ItemBytes item) { return std::string(item.begin(), item.end()); };
    std::vector<std::string> got;
    for (size_t i = 0; i < list.size(); ++i)
        got.push_back(text(list[i]));
    const std::vector<std::string> want = {
        "apple", "date", "fig", std::string("key\x01\x02\x03\x04"), "apple", "plum"};
    EXPECT_EQ(got, want);
}

// Damage: patched node bytes are reported as database damage, never read blindly.
struct PatchCase {
    const char* name;
    uint32_t at;
    std::vector<uint8_t> bytes;
};

TEST(BTree, DamagedNodesRaiseDamage)
{
    const std::vector<PatchCase> cases = {
        {"type", 0, {0x07}},
        {"count too large", 2, {0xFF, 0x7F}},
        {"negative count", 2, {0xFF, 0xFF}},
        {"free bytes", 4, {0x00, 0x00}},
        {"first slot", 2046, {0x00, 0x00}},
        {"slot past the directory", 2044, {0xF0, 0x07}},
        {"slots falling", 2042, {0x0F, 0x00}},
    };
    for (const PatchCase& c : cases) {
        Fixture f;
        for (int n = 0; n < 60; ++n)
            f.Insert(Key(n), std::string(100, 'x'));
        // Patch a leaf that a search reaches, and make the tree read it afresh.
        const uint32_t leaf = f.tree.Header().firstLeaf;
        uint8_t* image = f.store.Image(leaf);
        std::copy(c.bytes.begin(), c.bytes.end(), image + c.at);
        f.tree.GetPage(leaf).Buffer()->checked = false;
        BTreeCursor cursor(&f.tree);
        EXPECT_THROW(f.tree.Seek(cursor, TextTree::Key(Key(0), 0)), CDatabaseDamageException)
            << c.name;
        EXPECT_THROW(f.Insert(Key(0) + "a", "x"), CDatabaseDamageException) << c.name;
    }
}

TEST(BTree, DestroyedTreeLeavesNoOwnerBehind)
{
    MemoryPageStore store;
    PageBuffer* page = nullptr;
    {
        TextTree tree(&store);
        tree.Insert(TextTree::Item("a", 0, "x"));
        page = tree.GetPage(tree.Header().root).Buffer();
        EXPECT_EQ(page->owner, &tree);
    }
    EXPECT_EQ(page->owner, nullptr);
}

} // namespace
} // namespace qx::test
