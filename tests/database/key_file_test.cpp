/*
 * Checks what a key file writes to disk and how its leaf count indexes behave over its life. The
 * first test compares a new file byte by byte, uncompressing its one page. The others use a key
 * file with a term tree: they fill it, close or abort it, open it again and compare the saved
 * counts or look up terms by position. Damaged counts and a file of an earlier version must still
 * open and find their terms.
 */
#include "database/storage/key_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "database/storage/text_key_tree.h"
#include "tests/database/chunked_objects_test_support.h"
#include "tests/database/file_bytes.h"
#include "tests/database/term_key_file.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Blob;
using test::ReadBytes;
using test::Slice;
using test::TermKeyFile;
using Bytes = std::vector<uint8_t>;

struct KeyFileTest : ::testing::Test {
    void Open(KeyFile& file)
    {
        file.SetPath(path);
        CFileException error;
        ASSERT_TRUE(file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error))
            << error.GetErrorMessage();
    }
    // Keys have four digits from 1000 up, so for the counts used here text order is the order of
    // adding, and term n is "TERM" plus 1000 + n. Objects of 300 bytes make the tree spread over
    // several leaves after a few dozen terms.
    void Fill(TermKeyFile& file, int count)
    {
        for (int i = 0; i < count; ++i) {
            Blob blob(300, static_cast<uint8_t>(i));
            ASSERT_TRUE(file.terms.AddObject(blob, "TERM" + std::to_string(1000 + i)));
        }
    }

    test::TempDir dir;
    std::filesystem::path path = dir.File("refs.qdx");
};

TEST_F(KeyFileTest, FreshFileBytes)
{
    KeyFile file;
    file.SetPath(path);
    file.Create();
    const Bytes bytes = ReadBytes(path);
    // The header takes 1024 bytes and the first page 1280 on disk, although that page holds 2048
    // bytes once uncompressed.
    ASSERT_EQ(bytes.size(), 1024u + 1280u);
    const Bytes header = {
        0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0,    0,    0, 0,
        0x03, 0x80, 0x17, 0x04, 0x00, 0x00,                               // title, comment
        0,    0,    0,    0,    0,    0,    0,    0,                      // free count and head
        0x00, 0x04, 0,    0,    0x00, 0x04, 0,    0,    0x00, 0x04, 0, 0, // root, first, last leaf
        0x05, 0,    0,    0,    0x05, 0,    0,    0,    0x01, 0x00};      // items, objects, height
    EXPECT_EQ(Slice(bytes, 0, header.size()), header);
    EXPECT_EQ(std::count(bytes.begin() + static_cast<long>(header.size()), bytes.begin() + 1024, 0),
              static_cast<long>(1024 - header.size()));

    // The one page: a leaf of the five saved indexes, each an empty index (count word 0).
    Bytes leaf(2048, 0);
    const Bytes top = {0x02, 0x00, 0x05, 0x00, 0xA0, 0x07, 0, 0, 0, 0, 0, 0, 0, 0};
    std::copy(top.begin(), top.end(), leaf.begin());
    for (uint8_t i = 0; i < 5; ++i) {
        const Bytes item = {0x48, 0x43, 0x41, 0x43, i, 0, 0, 0, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
        std::copy(item.begin(), item.end(), leaf.begin() + 14 + 14 * i);
    }
    // Offsets are stored backwards from the end of the page. The five items start at 14, 28, 42,
    // 56 and 70, written at 2046 down to 2038; a sixth offset, 84 at 2036, marks where the last
    // item ends.
    for (int j = 0; j <= 5; ++j)
        leaf[2046 - 2 * j] = static_cast<uint8_t>(14 + 14 * j);
    // The page begins with the length of its compressed data, low byte first. These two bytes
    // leave 1278 of the 1280 for the data.
    const uint16_t length = static_cast<uint16_t>(bytes[1024] | (bytes[1025] << 8));
    ASSERT_LE(length, 1278);
    Bytes image(2048);
    uLongf imageLength = image.size();
    ASSERT_EQ(uncompress(image.data(), &imageLength, bytes.data() + 1026, length), Z_OK);
    ASSERT_EQ(imageLength, 2048u);
    EXPECT_EQ(image, leaf);
}

TEST_F(KeyFileTest, IndexesSurviveCloseAndAbortDropsChanges)
{
    std::vector<LeafCountIndex::Entry> saved;
    {
        TermKeyFile file;
        file.SetPath(path);
        file.Create();
        Open(file);
        Fill(file, 80);
        saved = file.GetLeafCountIndex(0).Entries();
        // With a single leaf the counts would be trivial, so the tree has to be large enough to
        // have several.
        ASSERT_GT(saved.size(), 3u);
        file.Close();
        // Closing saves the entries and then drops them from memory, so the next open really has
        // to read them.
        EXPECT_TRUE(file.GetLeafCountIndex(0).IsEmpty());
        EXPECT_EQ(file.OwnTree().File(), nullptr);
    }
    TermKeyFile file;
    Open(file);
    EXPECT_EQ(file.GetLeafCountIndex(0).Entries(), saved);
    for (int i = 1; i < kLeafCountIndexCount; ++i)
        EXPECT_TRUE(file.GetLeafCountIndex(i).IsEmpty());
    BTreeCursor cursor(&file.terms);
    ASSERT_TRUE(cursor.MoveToIndex(57));
    // Positions count from 0, so position 57 is term 1000 + 57.
    EXPECT_EQ(cursor.GetKeyText(), "TERM1057");
    EXPECT_EQ(file.GetLeafCountIndex(0).Entries(), saved); // it matched: no rebuild

    Blob blob(300);
    file.terms.AddObject(blob, "A NEW TERM");
    EXPECT_NE(file.GetLeafCountIndex(0).Entries(), saved);
    // The added term changed the counts in memory at once. Aborting discards them, and the open
    // below finds the entries of the last close.
    file.Abort();
    EXPECT_TRUE(file.GetLeafCountIndex(0).IsEmpty());
    Open(file);
    EXPECT_EQ(file.GetLeafCountIndex(0).Entries(), saved);
    file.Close();
}

TEST_F(KeyFileTest, StaleOrUnreadableSavedIndexIsRebuilt)
{
    {
        TermKeyFile file;
        file.SetPath(path);
        file.Create();
        Open(file);
        Fill(file, 60);
        // Written without its tree: saved entries that do not match the leaves.
        file.terms.SetLeafCountIndex(nullptr);
        file.GetLeafCountIndex(0).MutableEntries() = {{1024, 60}};
        Blob garbage;
        garbage.bytes = {0xFF, 0xFF}; // a count word cut short
        file.OwnTree().ReplaceObject(garbage, kCachTag, 1);
        // The base class function is named outright, which bypasses an override that could save
        // the indexes over the damaged object. Abort follows for the same reason, where Close
        // would save.
        file.BTPagedFile::WriteHeader(); // pages and header, index 1 stays damaged
        file.Abort();
    }
    {
        TermKeyFile file;
        Open(file);
        // A damaged index comes up empty and does not keep the file from opening.
        EXPECT_TRUE(file.GetLeafCountIndex(1).IsEmpty());
        BTreeCursor cursor(&file.terms);
        // First, middle and last of the 60 terms: a wrong leaf count would send at least one of
        // them to the wrong place.
        for (uint32_t n : {0u, 31u, 59u}) {
            ASSERT_TRUE(cursor.MoveToIndex(n));
            EXPECT_EQ(cursor.GetKeyText(), "TERM" + std::to_string(1000 + n));
        }
        EXPECT_GT(file.GetLeafCountIndex(0).Entries().size(), 1u);
        file.Close();
    }
}

TEST_F(KeyFileTest, EarlierVersionHasNoOwnTree)
{
    {
        // Passing 1046 creates a file in the earlier layout. It consists of the header alone, with
        // no page for an own tree.
        KeyFile old(kKeyFileKind, 1046);
        old.SetPath(path);
        old.Create();
    }
    EXPECT_EQ(ReadBytes(path).size(), 1024u);
    TermKeyFile file;
    Open(file);
    EXPECT_EQ(file.GetVersion(), 1046);
    EXPECT_EQ(file.OwnTree().Header(), BTreeHeader{});
    Fill(file, 3);
    file.Close();
    const Bytes bytes = ReadBytes(path);
    // The version stays as it was even after terms were added: 0x16 and 0x04, low byte first, make
    // 0x0416, which is 1046.
    EXPECT_EQ(Slice(bytes, 14, 2), (Bytes{0x16, 0x04}));
    // The term tree's header follows the free-list fields directly.
    EXPECT_EQ(Slice(bytes, 26, 4), Slice(bytes, 30, 4)); // root = first leaf (one leaf)
    TermKeyFile again;
    Open(again);
    // Without an own tree there is nowhere to keep the counts, so they are empty after each open,
    // while the terms themselves are still found.
    EXPECT_TRUE(again.GetLeafCountIndex(0).IsEmpty());
    Blob back;
    EXPECT_TRUE(again.terms.ReadObject(back, "TERM1002"));
    again.Close();
}

} // namespace
} // namespace qx
