// The union of the sets of a key range read on worker threads from copies of the leaves must
// be the union of the stored sets the range holds: sets of a few members and sets whose images
// run over several leaves, ranges that begin and end anywhere, over files compressed or not,
// read back from the file and changed in the cache. Damage the copies cannot pass over leaves
// the read to the walk along the chain.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "database/index/stored_set_range.h"
#include "database/record_set.h"
#include "database/storage/btree_node.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"
#include "platform/parallel_for.h"
#include "tests/database/btree_test_support.h"
#include "tests/database/record_set_helpers.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Keys of varied length keep the branches narrow: the trees get two levels of branches.
std::string Text(int k)
{
    char text[16];
    std::snprintf(text, sizeof text, "k%05d", k);
    return text + std::string(static_cast<size_t>(20 + k % 40), 'x');
}

int NumberOf(const std::string& text)
{
    return std::atoi(text.c_str() + 1);
}

using Model = std::map<std::string, std::vector<int32_t>>;

// Stores the set of key k, named "n<k>": a few members far apart, or (one in 25) thousands,
// whose image runs over several leaves.
void StoreSet(TextKeyTree& tree, Model& model, int k, std::mt19937& random)
{
    const int members =
        k % 25 == 7 ? 2000 + static_cast<int>(random() % 2000) : 1 + static_cast<int>(random() % 3);
    RecordSet set;
    set.SetName(CStyledString("n" + std::to_string(k)));
    std::vector<int32_t>& stored = model[Text(k)];
    stored.clear();
    for (int i = 0; i < members; ++i)
        set.Add(static_cast<int32_t>(random() % 60000));
    for (int32_t n = set.NextMember(-1); n >= 0; n = set.NextMember(n))
        stored.push_back(n);
    tree.StoreObject(set, Text(k));
}

void Fill(TextKeyTree& tree, Model& model, int sets, std::mt19937& random)
{
    std::vector<int> order(static_cast<size_t>(sets));
    for (int k = 0; k < sets; ++k)
        order[static_cast<size_t>(k)] = k;
    std::shuffle(order.begin(), order.end(), random);
    for (const int k : order)
        StoreSet(tree, model, k, random);
}

using test::Members;

struct RangeCase {
    const char* first;
    const char* end;
};
const RangeCase kRanges[] = {
    {"", ""},              // every key
    {"k00200", "k00400"},  // keys between
    {"k00200x", "k00201"}, // between two keys: none
    {"k0050", "k0051"},    // the keys k0050...
    {"k00333", ""},        // to the last key
    {"a", "b"},            // before every key
    {"z", ""},             // past every key
};

// Whether the set of the text is wanted, and whether its name is taken.
struct Choice {
    const char* name;
    bool (*wanted)(int k);
    bool (*takes)(int k);
};
const Choice kChoices[] = {
    {"all", [](int) { return true; }, [](int) { return true; }},
    {"some texts", [](int k) { return k % 3 != 0; }, [](int) { return true; }},
    {"some names", [](int) { return true; }, [](int k) { return k % 4 != 1; }},
};

StoredSetRange MakeRange(const RangeCase& r, const Choice& c)
{
    return TextRange(
        r.first, r.end,
        [wanted = c.wanted](const std::string& text) { return wanted(NumberOf(text)); },
        [takes = c.takes](const std::string& name) { return takes(std::atoi(name.c_str() + 1)); });
}

// One union read into, as the text ranges are.
bool Unite(ChunkedObjectTree& tree, const StoredSetRange& range, StoredSetUnion& sets)
{
    return UniteRangeFromLeafCopies(tree, range, 0, std::span(&sets, 1));
}

std::vector<int32_t> Expected(const Model& model, const RangeCase& r, const Choice& c)
{
    RecordSet expected;
    for (const auto& [text, members] : model) {
        if (text < r.first || (*r.end && text >= r.end))
            continue;
        if (!c.wanted(NumberOf(text)) || !c.takes(NumberOf(text)))
            continue;
        for (const int32_t n : members)
            expected.Add(n);
    }
    return Members(expected);
}

void ExpectRangesAsModel(TextKeyTree& tree, const Model& model, const std::string& name)
{
    ASSERT_GE(tree.Header().height, 3) << name;
    for (const RangeCase& r : kRanges)
        for (const Choice& c : kChoices) {
            StoredSetUnion sets;
            ASSERT_TRUE(Unite(tree, MakeRange(r, c), sets))
                << name << " " << r.first << ".." << r.end << " " << c.name;
            EXPECT_EQ(Members(sets.Take()), Expected(model, r, c))
                << name << " " << r.first << ".." << r.end << " " << c.name;
        }
}

class StoredSetRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (ParallelThreadCount() < 2)
            GTEST_SKIP() << "one core: the ranges are read along the chain";
    }
};

// Copies from the file (reopened) and from pages changed in the cache, compressed or not.
TEST_F(StoredSetRangeTest, UnionEqualsTheStoredSets)
{
    for (const bool compressed : {false, true}) {
        const std::string name = compressed ? "compressed" : "plain";
        std::mt19937 random(compressed ? 5 : 4);
        test::TempDir dir;
        const auto path = dir.File("sets.qdx");
        test::BasicTreeFile<TextKeyTree> file;
        file.SetPath(path);
        file.SetCompressed(compressed);
        file.Create();
        ASSERT_TRUE(file.Open(path, compressed));
        Model model;
        Fill(file.tree, model, 1200, random);
        file.Close();
        ASSERT_TRUE(file.Open(path, compressed));
        ExpectRangesAsModel(file.tree, model, name + " reopened");

        // Sets removed and stored again, bigger or smaller, unwritten.
        for (int k = 0; k < 1200; k += 1 + static_cast<int>(random() % 9)) {
            if (k % 2 == 0) {
                ASSERT_TRUE(file.tree.RemoveObject(Text(k)));
                model.erase(Text(k));
            } else {
                StoreSet(file.tree, model, k, random);
            }
        }
        ExpectRangesAsModel(file.tree, model, name + " changed");
        file.Abort();
    }
}

// Damage in a leaf or a branch: the read answers false and adds nothing, so the caller walks
// the chain and meets the damage there (or reads the sets by their keys as it does).
TEST_F(StoredSetRangeTest, DamageLeavesTheReadToTheWalk)
{
    std::mt19937 random(9);
    test::MemoryPageStore store;
    TextKeyTree tree(&store);
    Model model;
    Fill(tree, model, 1200, random);
    ASSERT_GE(tree.Header().height, 3);
    // A leaf in the middle of the chain and one holding the start of a large set's image.
    std::vector<uint32_t> chain;
    for (uint32_t leaf = tree.Header().firstLeaf; leaf != 0;)
        chain.push_back(leaf), leaf = NodeView(store.Image(leaf)).Next();
    // From the middle on, a leaf whose next two leaves begin with a set's first item: a link
    // past the next one loses whole sets only, which only the check of the links can notice.
    const auto beginsSet = [&](uint32_t leaf) {
        return tree.GetTieValue(NodeView(store.Image(leaf)).Item(0)) == 0;
    };
    size_t at = chain.size() / 2;
    while (at + 3 < chain.size() && !(beginsSet(chain[at + 1]) && beginsSet(chain[at + 2])))
        ++at;
    ASSERT_LT(at + 3, chain.size());
    const uint32_t middle = chain[at];
    uint32_t large = 0;
    int largeItem = 0;
    for (size_t i = 0; i < chain.size() && large == 0; ++i) {
        const NodeView node(store.Image(chain[i]));
        for (int j = 0; j < node.Count(); ++j)
            if (TextKeyTree::ItemText(node.Item(j)) == Text(107) &&
                tree.GetTieValue(node.Item(j)) == 0)
                large = chain[i], largeItem = j;
    }
    ASSERT_NE(large, 0u);
    // A set's second chunk.
    uint32_t second = 0;
    int secondItem = 0;
    for (size_t i = 0; i < chain.size() && second == 0; ++i) {
        const NodeView node(store.Image(chain[i]));
        for (int j = 0; j < node.Count() && second == 0; ++j)
            if (tree.GetTieValue(node.Item(j)) == 1)
                second = chain[i], secondItem = j;
    }
    ASSERT_NE(second, 0u);

    struct Damage {
        const char* name;
        uint32_t page;
        int item;
        void (*damage)(uint8_t* image, int item, uint32_t skip);
    };
    const uint32_t skip = chain[at + 2];
    const Damage kDamage[] = {
        {"a link past the next leaf", middle, 0,
         [](uint8_t* image, int, uint32_t to) { NodeView(image).SetNext(to); }},
        {"an item count the slots do not hold", middle, 0,
         [](uint8_t* image, int, uint32_t) { image[kNodeCountAt] += 3; }},
        {"an item out of order", middle, 0,
         [](uint8_t* image, int, uint32_t) { image[NodeView(image).Slot(0) + 1] = '9'; }},
        {"a set image that does not load", large, largeItem,
         [](uint8_t* image, int item, uint32_t) {
             const NodeView node(image);
             std::fill(image + node.Slot(item + 1) - 180, image + node.Slot(item + 1), 0xFF);
         }},
        {"a set's second chunk numbered 2", second, secondItem,
         [](uint8_t* image, int item, uint32_t) {
             const uint32_t at = NodeView(image).Slot(item);
             image[at + std::strlen(reinterpret_cast<const char*>(image + at)) + 1] = 2;
         }},
        {"a branch without its last child", tree.Header().root, 0,
         [](uint8_t* image, int, uint32_t) { NodeView(image).SetRightChild(0); }},
    };
    for (const Damage& d : kDamage) {
        std::vector<uint8_t> kept(store.Image(d.page), store.Image(d.page) + kPageSize);
        d.damage(store.Image(d.page), d.item, skip);
        StoredSetUnion sets;
        EXPECT_FALSE(Unite(tree, MakeRange(kRanges[0], kChoices[0]), sets)) << d.name;
        EXPECT_TRUE(Members(sets.Take()).empty()) << d.name;
        std::copy(kept.begin(), kept.end(), store.Image(d.page));
    }
    StoredSetUnion sets;
    ASSERT_TRUE(Unite(tree, MakeRange(kRanges[0], kChoices[0]), sets));
    EXPECT_EQ(Members(sets.Take()), Expected(model, kRanges[0], kChoices[0]));
}

// Number keys, as the date index keeps them, each set going to one of two unions or to none
// by its key.
TEST_F(StoredSetRangeTest, NumberKeysIntoSeveralUnions)
{
    std::mt19937 random(12);
    test::MemoryPageStore store;
    NumberKeyTree tree(&store);
    std::map<uint32_t, std::vector<int32_t>> model;
    for (int k = 0; k < 3000; ++k) {
        const uint32_t key = static_cast<uint32_t>(random());
        RecordSet set;
        const int members = k % 40 == 3 ? 3000 : 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < members; ++i)
            set.Add(static_cast<int32_t>(random() % 50000));
        model[key] = Members(set);
        tree.ReplaceObject(set, key);
    }
    ASSERT_GE(tree.Header().height, 3);
    const auto unionOf = [](uint32_t key) { return static_cast<int>(key % 3) - 1; };
    const std::pair<uint32_t, uint32_t> kBounds[] = {
        {0, 0}, {0x40000000u, 0x80010000u}, {0x80000000u, 0}, {0x12345678u, 0x12345679u}};
    for (const auto& [first, end] : kBounds) {
        StoredSetRange range;
        range.first = NumberKeyTree::MainKey(first);
        if (end != 0)
            range.end = NumberKeyTree::MainKey(end);
        range.into = [&](ItemBytes key) { return unionOf(LoadNumberKey(key)); };
        StoredSetUnion unions[2];
        ASSERT_TRUE(UniteRangeFromLeafCopies(tree, range, 0, unions)) << first;
        RecordSet expected[2];
        for (const auto& [key, members] : model)
            if (key >= first && (end == 0 || key < end) && unionOf(key) >= 0)
                for (const int32_t n : members)
                    expected[unionOf(key)].Add(n);
        for (int u = 0; u < 2; ++u)
            EXPECT_EQ(Members(unions[u].Take()), Members(expected[u])) << first << " union " << u;
    }
}

} // namespace
} // namespace qx
