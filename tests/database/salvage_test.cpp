/*
 * Tests salvaging objects that a tree stores as numbered chunks, when a chunk is missing,
 * renumbered or on a damaged leaf: the objects touched are reported lost and the rest come back
 * whole. SalvageAll walks a cursor from the first item to the end and keeps one outcome per key.
 * One test removes a chunk from a tree in memory; the fixture's tests build a file, close it,
 * patch its bytes and reopen it read-only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "database/storage/number_key_tree.h"
#include "tests/database/btree_test_support.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Blob;
using Bytes = std::vector<uint8_t>;

// Salvages object after object from the first; answers key -> whether it came back whole.
std::map<uint32_t, bool> SalvageAll(NumberKeyTree& tree,
                                    std::map<uint32_t, Bytes>* images = nullptr)
{
    std::map<uint32_t, bool> results;
    BTreeCursor cursor(&tree);
    if (!cursor.MoveFirst())
        return results;
    // Page 0 marks the end. The loop ends only because a salvage moves the cursor on even when it
    // returns false.
    while (cursor.Page() != 0) {
        Blob blob;
        uint32_t key = 0;
        const bool whole = tree.SalvageObjectAtCursor(blob, cursor, key);
        results[key] = whole;
        if (whole && images)
            (*images)[key] = blob.bytes;
    }
    return results;
}

TEST(Salvage, MissingChunkSkipsToTheNextObject)
{
    test::MemoryPageStore store;
    NumberKeyTree tree(&store);
    for (uint32_t key = 1; key <= 8; ++key) {
        Blob blob(450, static_cast<uint8_t>(key));
        tree.AddObject(blob, key);
    }
    // Chunks 0 and 2 of object 3 stay, so the gap is found only after its salvage has begun.
    ASSERT_EQ(tree.Remove(ChunkedObjectTree::MakeItem(NumberKeyTree::MainKey(3), 1, {}, false)), 0);

    BTreeCursor cursor(&tree);
    Blob blob;
    uint32_t key = 0;
    EXPECT_FALSE(tree.SalvageObjectAtCursor(blob, cursor, key)); // not on an item yet
    ASSERT_TRUE(
        tree.Seek(cursor, ChunkedObjectTree::MakeItem(NumberKeyTree::MainKey(3), 0, {}, false)));
    EXPECT_FALSE(tree.SalvageObjectAtCursor(blob, cursor, key));
    EXPECT_EQ(key, 3u);
    EXPECT_EQ(blob.bytes.size(), 0u); // untouched
    EXPECT_EQ(cursor.GetNumberKey(), 4u);
    // Four bytes of object number, low byte first, then two of chunk number: the cursor is on
    // chunk 0 of object 4, past the leftover chunk 2 of object 3.
    EXPECT_EQ(cursor.GetKey(), (Bytes{4, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(tree.SalvageObjectAtCursor(blob, cursor, key));
    EXPECT_EQ(key, 4u);
    EXPECT_EQ(blob.bytes, Blob(450, 4).bytes);
    EXPECT_EQ(cursor.GetNumberKey(), 5u);

    const std::map<uint32_t, bool> all = SalvageAll(tree);
    EXPECT_EQ(all.size(), 8u);
    for (const auto& [k, whole] : all)
        EXPECT_EQ(whole, k != 3) << k;
}

// Objects 1..12 of three chunks in a data file on disk, then bytes patched, then salvaged.
class SalvageFileTest : public ::testing::Test {
protected:
    // Also called by the damaged leaf test, to rebuild the file before each patch.
    void SetUp() override
    {
        test::BasicTreeFile<NumberKeyTree> file(0x8002, 1030);
        file.SetPath(m_path);
        file.Create();
        ASSERT_TRUE(file.Open(m_path, false));
        for (uint32_t key = 1; key <= 12; ++key) {
            Blob blob(450, static_cast<uint8_t>(key));
            file.tree.AddObject(blob, key);
        }
        // A byte offset in the file, not a page index; read while the tree is still open.
        m_firstLeaf = file.tree.Header().firstLeaf;
        file.Close();
    }
    // Offset in the file of the first item with the given start.
    size_t Find(const Bytes& start)
    {
        const Bytes bytes = test::ReadBytes(m_path);
        const auto at = std::search(bytes.begin() + 1024, bytes.end(), start.begin(), start.end());
        EXPECT_NE(at, bytes.end());
        return static_cast<size_t>(at - bytes.begin());
    }
    std::map<uint32_t, bool> Salvage(std::map<uint32_t, Bytes>& images)
    {
        test::BasicTreeFile<NumberKeyTree> file(0x8002, 1030);
        EXPECT_TRUE(file.Open(m_path, false, CFile::modeRead));
        return SalvageAll(file.tree, &images);
    }

    // Must stay declared before m_path, whose initializer uses it.
    test::TempDir m_dir;
    std::filesystem::path m_path = m_dir.File("refs.qdt");
    uint32_t m_firstLeaf = 0;
};

// The bytes searched for are object 5, chunk 1 and length 200, low byte first; adding 4 skips the
// object number and lands on the chunk number.
TEST_F(SalvageFileTest, PatchedChunkNumberLosesOnlyItsObject)
{
    // Object 5, chunk 1 (200 bytes) renumbered 7.
    test::Patch(m_path, Find({5, 0, 0, 0, 1, 0, 200, 0}) + 4, {7, 0});
    std::map<uint32_t, Bytes> images;
    const std::map<uint32_t, bool> results = Salvage(images);
    ASSERT_EQ(results.size(), 12u);
    for (const auto& [key, whole] : results) {
        EXPECT_EQ(whole, key != 5) << key;
        if (whole) {
            EXPECT_EQ(images[key], Blob(450, static_cast<uint8_t>(key)).bytes) << key;
        }
    }
}

// A damaged leaf loses the objects that have a chunk on it, and only those: the walk goes on
// with the leaf after it, which the branches know.
TEST_F(SalvageFileTest, DamagedLeafLosesOnlyItsObjects)
{
    // Each object's leaves, before the damage.
    std::map<uint32_t, std::set<uint32_t>> leavesOf;
    {
        test::BasicTreeFile<NumberKeyTree> file(0x8002, 1030);
        ASSERT_TRUE(file.Open(m_path, false, CFile::modeRead));
        BTreeCursor cursor(&file.tree);
        // Visits each chunk, so an object that straddles two leaves is listed under both.
        for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext())
            leavesOf[cursor.GetNumberKey()].insert(cursor.Page());
    }
    Bytes first(2048);
    {
        const Bytes bytes = test::ReadBytes(m_path);
        std::copy_n(bytes.begin() + m_firstLeaf, 2048, first.begin());
    }
    // The first leaf's link to the next one, zero if there is none. Damaging the second leaf makes
    // the walk meet the damage midway.
    const uint32_t second = LoadU32(first.data() + kNodeNextAt);
    ASSERT_NE(second, 0u);
    for (const Bytes& patch :
         {Bytes{0x01}, Bytes{0x02, 0x00, 0xFF, 0x7F}}) { // a branch; a count too large
        // The offset and leavesOf come from the first build; they still hold because the same
        // objects are added in the same order.
        SetUp();
        test::Patch(m_path, second, patch);
        std::map<uint32_t, Bytes> images;
        const std::map<uint32_t, bool> results = Salvage(images);
        int lost = 0;
        for (const auto& [key, leaves] : leavesOf) {
            const bool onDamaged = leaves.count(second) > 0;
            lost += onDamaged;
            // An object with no chunk outside the damaged leaf may never be reported, so a missing
            // key counts as lost too.
            const auto found = results.find(key);
            const bool whole = found != results.end() && found->second;
            EXPECT_EQ(whole, !onDamaged) << key;
            if (whole) {
                EXPECT_EQ(images[key], Blob(450, static_cast<uint8_t>(key)).bytes) << key;
            }
        }
        // Without these bounds the loop would also pass if the patch had hit no object or every
        // object.
        EXPECT_GT(lost, 0);
        EXPECT_LT(lost, 12);
        EXPECT_TRUE(results.count(12) && results.at(12)) << "the walk went on past the damage";
    }
}

} // namespace
} // namespace qx
