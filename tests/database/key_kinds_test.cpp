#include <gtest/gtest.h>

#include <random>
#include <set>

#include "database/record_set.h"
#include "database/storage/leaf_count_index.h"
#include "database/storage/named_object_tree.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/storage_damage.h"
#include "database/storage/stream_file.h"
#include "database/storage/text_key_tree.h"
#include "foundation/files/file_services.h"
#include "tests/database/btree_check.h"
#include "tests/database/btree_test_support.h"
#include "tests/database/chunked_objects_test_support.h"

namespace qx {
namespace {

using test::Blob;
using test::MemoryPageStore;
using test::Note;
using Bytes = std::vector<uint8_t>;

// The items of a tree in key order.
std::vector<Bytes> AllItems(BTree& tree)
{
    std::vector<Bytes> items;
    BTreeCursor cursor(&tree);
    if (!cursor.MoveFirst())
        return items;
    do {
        PageRef page = tree.GetNode(cursor.Page());
        const ItemBytes item = NodeView(page.Image()).Item(cursor.Index());
        items.emplace_back(item.begin(), item.end());
    } while (tree.Advance(cursor));
    return items;
}

TEST(KeyKinds, ObjectOf450BytesIsChunked200_200_50)
{
    MemoryPageStore store;
    NumberKeyTree tree(&store);
    Blob blob(450);
    tree.AddObject(blob, 0x01020304);
    const std::vector<Bytes> items = AllItems(tree);
    ASSERT_EQ(items.size(), 3u);
    const size_t sizes[] = {200, 200, 50};
    for (uint16_t i = 0; i < 3; ++i) {
        Bytes expected = {
            0x04, 0x03, 0x02, 0x01, static_cast<uint8_t>(i), 0, static_cast<uint8_t>(sizes[i]), 0};
        expected.insert(expected.end(), blob.bytes.begin() + 200 * i,
                        blob.bytes.begin() + 200 * i + sizes[i]);
        EXPECT_EQ(items[i], expected) << "chunk " << i;
        EXPECT_EQ(tree.GetTieValue(items[i]), i);
        EXPECT_EQ(tree.GetKeyLength(items[i]), 6u);
        EXPECT_EQ(tree.GetItemLength(items[i]), sizes[i] + 8);
    }
    EXPECT_EQ(tree.ObjectCount(), 1u);
    Blob back;
    ASSERT_TRUE(tree.ReadObject(back, 0x01020304));
    EXPECT_EQ(back.bytes, blob.bytes);
    EXPECT_FALSE(tree.ReadObject(back, 7));
    EXPECT_EQ(back.bytes, blob.bytes); // untouched
}

// Stores a few bytes, then fails.
struct Failing : CObject {
    void Serialize(CArchive& ar) override
    {
        ar << uint32_t{7};
        ar.ThrowException(CArchiveException::genericException);
    }
};

RecordSet SetOf(const std::string& name, std::initializer_list<int32_t> members)
{
    RecordSet set(name);
    for (int32_t n : members)
        set.Add(n);
    return set;
}

TEST(KeyKinds, ArchiveImageIsWhatSerializeWritesThroughAStream)
{
    RecordSet dense;
    for (int32_t n = 0; n < 20000; n += 3)
        dense.Add(n);
    RecordSet high = SetOf("", {99998}), named = SetOf("Smith, J.", {98001, 99990}), empty,
              low = SetOf("", {3});
    Blob big(5000), one(1), none(0);
    Note note("a note");
    CObject* objects[] = {&dense, &big, &high, &note, &named, &empty, &low, &one, &none};
    Bytes reused;
    for (CObject* object : objects) {
        CStreamFile stream;
        SerializeToFile(*object, stream, false);
        Bytes expected(static_cast<size_t>(stream.GetLength()));
        if (!expected.empty())
            stream.Read(expected.data(), static_cast<unsigned>(expected.size()));
        ChunkedObjectTree::ArchiveImage(*object, reused);
        EXPECT_EQ(reused, expected)
            << object->GetRuntimeClass()->m_lpszClassName << " " << expected.size();
        EXPECT_EQ(ChunkedObjectTree::ArchiveImage(*object), expected);
    }
    Failing failing;
    EXPECT_THROW(ChunkedObjectTree::ArchiveImage(failing, reused), CArchiveException);
    EXPECT_TRUE(reused.empty());
}

TEST(KeyKinds, SetsStoredOneAfterAnotherKeepTheirChunks)
{
    // A long image, then shorter ones, through the tree's reused image and item buffers.
    MemoryPageStore store;
    NumberKeyTree tree(&store);
    RecordSet dense;
    for (int32_t n = 0; n < 20000; n += 3)
        dense.Add(n);
    RecordSet sets[] = {dense, SetOf("", {99998}), SetOf("Smith, J.", {98001, 99990}),
                        SetOf("", {3})};
    for (uint32_t key = 0; key < std::size(sets); ++key) {
        ASSERT_TRUE(tree.AddChunksIfNew(sets[key], NumberKeyTree::MainKey(key)));
        tree.StoreChunks(sets[key], NumberKeyTree::MainKey(key + 100)); // new key: inserted
    }
    EXPECT_EQ(tree.ObjectCount(), 2 * std::size(sets));
    EXPECT_FALSE(tree.AddChunksIfNew(sets[1], NumberKeyTree::MainKey(3))); // chunk 0 is there
    for (uint32_t key = 0; key < std::size(sets); ++key) {
        for (const uint32_t stored : {key, key + 100}) {
            RecordSet back;
            ASSERT_TRUE(tree.ReadObject(back, stored));
            EXPECT_TRUE(back.IsEqual(sets[key])) << stored;
            EXPECT_EQ(back.GetName().GetText(), sets[key].GetName().GetText());
        }
    }
    size_t chunks = 0;
    for (RecordSet& set : sets)
        chunks += (ChunkedObjectTree::ArchiveImage(set).size() + kMaxChunkData - 1) / kMaxChunkData;
    EXPECT_EQ(AllItems(tree).size(), 2 * chunks);
    EXPECT_EQ(CheckBTree(tree), "");
}

TEST(KeyKinds, CachItemOfAnEmptyIndex)
{
    MemoryPageStore store;
    NamedObjectTree tree(&store);
    LeafCountIndex index;
    tree.AddObject(index, 0x43414348, 0);
    EXPECT_EQ(AllItems(tree),
              std::vector<Bytes>({{0x48, 0x43, 0x41, 0x43, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}}));
    EXPECT_EQ(tree.GetKeyLength(AllItems(tree)[0]), 10u);
}

TEST(KeyKinds, ReplaceAndRemoveKeepTheObjectCount)
{
    MemoryPageStore store;
    NumberKeyTree tree(&store);
    Blob big(450), other(10, 5);
    tree.AddObject(big, 9);
    tree.AddObject(other, 10);
    Blob small(150, 7);
    tree.ReplaceObject(small, 9);
    EXPECT_EQ(AllItems(tree).size(), 2u);
    EXPECT_EQ(tree.ObjectCount(), 2u);
    Blob back;
    ASSERT_TRUE(tree.ReadObject(back, 9));
    EXPECT_EQ(back.bytes, small.bytes);
    EXPECT_TRUE(tree.RemoveObject(9));
    EXPECT_FALSE(tree.RemoveObject(9));
    EXPECT_EQ(tree.ObjectCount(), 1u);
    tree.ReplaceObject(small, 11); // absent before: just added
    EXPECT_EQ(tree.ObjectCount(), 2u);
    EXPECT_EQ(CheckBTree(tree), "");
}

TEST(KeyKinds, AddOverAStrayChunkIsDamageAndLeavesNothing)
{
    MemoryPageStore store;
    NumberKeyTree tree(&store);
    const Bytes data(10, 1);
    ASSERT_EQ(tree.Insert(ChunkedObjectTree::MakeItem(NumberKeyTree::MainKey(5), 1, data)), 0);
    Blob blob(300);
    EXPECT_THROW(tree.AddObject(blob, 5), CDatabaseDamageException);
    EXPECT_EQ(AllItems(tree).size(), 1u); // chunk 0 taken out again
    EXPECT_EQ(tree.ObjectCount(), 0u);

    NamedObjectTree named(&store);
    Note note("x");
    named.AddObject(note, 0x52534554, 0);
    EXPECT_THROW(named.AddObject(note, 0x52534554, 0), CDatabaseDamageException);
    EXPECT_EQ(named.ObjectCount(), 1u);
}

TEST(KeyKinds, FailedLoadIsDamageAndLeavesTheObjectUntouched)
{
    MemoryPageStore store;
    NamedObjectTree tree(&store);
    const Bytes bad = {0xFF, 0xFF, 0xFF}; // a string prefix promising more than is there
    ASSERT_EQ(
        tree.Insert(ChunkedObjectTree::MakeItem(NamedObjectTree::MainKey(0x52534554, 0), 0, bad)),
        0);
    Note note("kept");
    EXPECT_THROW(tree.ReadObject(note, 0x52534554, 0), CDatabaseDamageException);
    EXPECT_EQ(note.text, "kept");
}

TEST(TextKeys, AddStoreAndRemove)
{
    MemoryPageStore store;
    TextKeyTree tree(&store);
    Blob first(450, 1);
    ASSERT_TRUE(tree.AddObject(first, "SMITH"));
    const std::vector<Bytes> before = AllItems(tree);
    Blob second(30, 2);
    EXPECT_FALSE(tree.AddObject(second, "SMITH"));
    EXPECT_EQ(AllItems(tree), before);
    EXPECT_EQ(tree.ObjectCount(), 1u);

    // A stray chunk 1 under a new text: nothing of the new object may stay behind.
    ASSERT_EQ(
        tree.Insert(ChunkedObjectTree::MakeItem(TextKeyTree::MainKey("JONES"), 1, Bytes(5, 9))), 0);
    EXPECT_FALSE(tree.AddObject(first, "JONES"));
    EXPECT_EQ(AllItems(tree).size(), before.size() + 1);
    EXPECT_EQ(tree.RemoveObject("JONES"), false); // no chunk 0
    tree.Remove(TextKeyTree::SetItemText("JONES", 1));

    Blob shorter(150, 3);
    EXPECT_TRUE(tree.StoreObject(shorter, "SMITH"));
    EXPECT_EQ(AllItems(tree).size(), 1u); // chunks 1 and 2 of the longer image are gone
    EXPECT_EQ(tree.ObjectCount(), 1u);
    Blob back;
    ASSERT_TRUE(tree.ReadObject(back, "SMITH"));
    EXPECT_EQ(back.bytes, shorter.bytes);
    EXPECT_TRUE(tree.StoreObject(second, "ADAMS"));
    EXPECT_EQ(tree.ObjectCount(), 2u);
    EXPECT_TRUE(tree.RemoveObject("SMITH"));
    EXPECT_EQ(tree.ObjectCount(), 1u);
    Blob empty;
    EXPECT_TRUE(tree.StoreObject(empty, "ADAMS")); // an empty image changes nothing
    ASSERT_TRUE(tree.ReadObject(back, "ADAMS"));
    EXPECT_EQ(back.bytes, second.bytes);
}

// Objects of many chunks go a leaf's run at a time: the items left are those that removing
// each chunk in turn leaves, a missing chunk still ends the object, and the tree stays sound.
TEST(TextKeys, RemovingManyChunksLeavesWhatRemovingEachLeaves)
{
    MemoryPageStore runStore, singleStore;
    TextKeyTree runs(&runStore), singles(&singleStore);
    const auto key = [](int i) { return "K" + std::to_string(1000 + i); };
    constexpr int kObjects = 120;
    for (TextKeyTree* tree : {&runs, &singles})
        for (int i = 0; i < kObjects; ++i) {
            Blob blob(static_cast<size_t>(i * 7919 % 9000 + 1), static_cast<uint8_t>(i));
            ASSERT_TRUE(tree->AddObject(blob, key(i)));
        }
    // A stray chunk past a gap stays: removal ends at the first missing chunk.
    const Bytes stray(30, 7);
    for (TextKeyTree* tree : {&runs, &singles})
        ASSERT_EQ(
            tree->Insert(ChunkedObjectTree::MakeItem(TextKeyTree::MainKey(key(0)), 60, stray)), 0);
    const auto removeEachChunk = [&](const std::string& text) {
        for (uint16_t chunk = 0; singles.Remove(TextKeyTree::SetItemText(text, chunk)) == 0;)
            ++chunk;
    };
    int removed = 0;
    for (int i = 0; i < kObjects; ++i) {
        // Every third, and a stretch whose leaves all empty.
        if (i % 3 != 0 && (i < 40 || i >= 70))
            continue;
        ++removed;
        EXPECT_TRUE(runs.RemoveObject(key(i)));
        removeEachChunk(key(i));
        ASSERT_EQ(CheckBTree(runs), "") << key(i);
    }
    // A long image cut to a short one loses its later chunks.
    Blob shorter(150, 3);
    runs.StoreObject(shorter, key(1));
    removeEachChunk(key(1));
    singles.AddObject(shorter, key(1));
    removeEachChunk(key(2)); // then the whole of another through the same path
    EXPECT_TRUE(runs.RemoveObject(key(2)));
    ++removed;

    EXPECT_EQ(AllItems(runs), AllItems(singles));
    EXPECT_EQ(runs.Header().itemCount, AllItems(runs).size());
    EXPECT_EQ(runs.ObjectCount(), static_cast<uint32_t>(kObjects - removed));
    EXPECT_EQ(CheckBTree(runs), "");
}

// A store that tells which pages were read and which were freed unread.
struct WatchedStore : MemoryPageStore {
    PageRef GetPage(uint32_t offset, PageOwner* owner, bool read) override
    {
        if (read)
            readPages.insert(offset);
        return MemoryPageStore::GetPage(offset, owner, read);
    }
    void FreeUnreadPage(uint32_t offset) override
    {
        freedUnread.push_back(offset);
        FreePage(offset);
    }
    std::set<uint32_t> readPages;
    std::vector<uint32_t> freedUnread;
};

// An object whose chunks are known goes with the leaves that hold nothing else left unread,
// whatever the neighbours, the tree's height or where in the tree it lies: the items, counts,
// leaf counts and links are those that removing each chunk leaves, also once objects are
// added again.
TEST(TextKeys, RemovingAKnownObjectFreesItsInnerLeavesUnread)
{
    for (const int objects : {12, 400}) {
        SCOPED_TRACE(objects);
        WatchedStore knownStore;
        MemoryPageStore singleStore;
        TextKeyTree known(&knownStore), singles(&singleStore);
        LeafCountIndex counts;
        known.SetLeafCountIndex(&counts);
        const auto key = [](int i) { return "K" + std::to_string(1000 + i); };
        const auto size = [](int i) {
            return static_cast<size_t>(i % 5 == 0 ? 9000 : i * 37 % 900 + 1);
        };
        for (TextKeyTree* tree : {&known, &singles})
            for (int i = 0; i < objects; ++i) {
                Blob blob(size(i), static_cast<uint8_t>(i));
                ASSERT_TRUE(tree->AddObject(blob, key(i)));
            }
        counts.Rebuild();
        ASSERT_GE(known.Header().height, objects > 100 ? 3 : 2);
        size_t freed = 0;
        // The first and last objects, long ones among short neighbours, and a stretch of them.
        for (int i = 0; i < objects; ++i) {
            if (i % 5 != 0 && i != objects - 1 && (i < 20 || i >= 30))
                continue;
            const uint32_t chunks =
                static_cast<uint32_t>((size(i) + kMaxChunkData - 1) / kMaxChunkData);
            knownStore.readPages.clear();
            knownStore.freedUnread.clear();
            EXPECT_TRUE(known.RemoveChunks(TextKeyTree::MainKey(key(i)), chunks));
            for (uint32_t page : knownStore.freedUnread)
                EXPECT_EQ(knownStore.readPages.count(page), 0u) << key(i);
            freed += knownStore.freedUnread.size();
            for (uint16_t chunk = 0; chunk < chunks; ++chunk)
                ASSERT_EQ(singles.Remove(TextKeyTree::SetItemText(key(i), chunk)), 0);
            singles.SetObjectCount(singles.ObjectCount() - 1);
            ASSERT_EQ(CheckBTree(known), "") << key(i);
            EXPECT_FALSE(known.RemoveChunks(TextKeyTree::MainKey(key(i)), chunks));
        }
        EXPECT_GT(freed, 0u);
        EXPECT_EQ(AllItems(known), AllItems(singles));
        EXPECT_EQ(known.ObjectCount(), singles.ObjectCount());
        EXPECT_TRUE(knownStore.NothingPinned());
        // Objects added again go in over the leaves freed.
        for (int i = 0; i < objects; i += 5)
            for (TextKeyTree* tree : {&known, &singles}) {
                Blob blob(size(i), static_cast<uint8_t>(i));
                ASSERT_TRUE(tree->AddObject(blob, key(i)));
            }
        EXPECT_EQ(AllItems(known), AllItems(singles));
        EXPECT_EQ(CheckBTree(known), "");
        known.SetLeafCountIndex(nullptr);
    }
}

TEST(TextKeys, StaleTailsOfOlderFilesAreTolerated)
{
    MemoryPageStore store;
    TextKeyTree tree(&store);
    Note note(std::string(150, 'n'));
    tree.AddObject(note, "K");
    // An older file kept chunk 1 of a longer image after a shorter one replaced it.
    ASSERT_EQ(
        tree.Insert(ChunkedObjectTree::MakeItem(TextKeyTree::MainKey("K"), 1, Bytes(40, 'x'))), 0);
    Note back;
    ASSERT_TRUE(tree.ReadObject(back, "K"));
    EXPECT_EQ(back.text, note.text);
}

TEST(TextKeys, ByteOrder)
{
    MemoryPageStore store;
    TextKeyTree tree(&store);
    const Bytes ab = TextKeyTree::SetItemText("AB", 0);
    EXPECT_LT(tree.CompareKeys(ab, TextKeyTree::SetItemText("ABC", 0)), 0);
    EXPECT_LT(tree.CompareKeys(ab, TextKeyTree::SetItemText("ab", 0)), 0);
    EXPECT_LT(tree.CompareKeys(ab, TextKeyTree::SetItemText("AB", 1)), 0);
    EXPECT_LT(
        tree.CompareKeys(TextKeyTree::SetItemText("\x7F", 0), TextKeyTree::SetItemText("\xC9", 0)),
        0);
    EXPECT_EQ(tree.ComparePrimaryKeys(ab, TextKeyTree::SetItemText("AB", 3)), 0);
    // Damaged spans are read within their extent.
    EXPECT_GT(tree.CompareKeys(Bytes{'A', 'B', 'C'}, ab), 0);
    EXPECT_EQ(tree.GetTieValue(Bytes{'A', 0, 7}), 0);
    EXPECT_TRUE(tree.ChunkData(Bytes{'A', 0, 1, 0, 50, 0, 1}).size() == 1);
}

TEST(TextKeys, CompareKeysMatchesTextsThenChunkNumbers)
{
    // The text kind's own comparison against the general one, over whole, short and damaged
    // spans (no NUL, a cut chunk number) of a small alphabet so that texts often tie.
    MemoryPageStore store;
    TextKeyTree tree(&store);
    std::mt19937 random(7);
    const auto span = [&] {
        Bytes bytes(random() % 7);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>("\0\0\1AB\xFF"[random() % 6]);
        return bytes;
    };
    for (int i = 0; i < 20000; ++i) {
        const Bytes a = span(), b = span();
        ASSERT_EQ(tree.CompareKeys(a, b), tree.ChunkedObjectTree::CompareKeys(a, b))
            << testing::PrintToString(a) << " " << testing::PrintToString(b);
    }
}

TEST(NamedObjects, TagsOrderAsNumbers)
{
    MemoryPageStore store;
    NamedObjectTree tree(&store);
    Note a("a"), b("b"), c("c");
    tree.AddObject(a, 0x54455352, 2); // bytes "RSET"
    tree.AddObject(b, 0x43414348, 7); // bytes "HCAC"
    tree.AddObject(c, 0x43414348, 1);
    const std::vector<Bytes> items = AllItems(tree);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(LoadU32(items[0].data() + 4), 1u);
    EXPECT_EQ(LoadU32(items[1].data() + 4), 7u);
    EXPECT_EQ(Bytes(items[2].begin(), items[2].begin() + 4), (Bytes{'R', 'S', 'E', 'T'}));
    Note back;
    ASSERT_TRUE(tree.ReadObject(back, 0x43414348, 7));
    EXPECT_EQ(back.text, "b");
    EXPECT_FALSE(tree.ReadObject(back, 0x43414348, 3));
}

} // namespace
} // namespace qx
