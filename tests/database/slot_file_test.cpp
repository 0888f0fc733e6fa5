/*
 * Checks how a slot file handles its header, its list of free pages and its compressed pages, with
 * the stored bytes kept in memory. Header tests store a header through an archive, patch chosen
 * bytes and load the result into a second SlotFile. Free list tests pass page images back and
 * forth, since each freed page carries the link to the one freed before it. Compression tests turn
 * pages into slot writes, apply these to a MemoryReader and read them back, so damaged bytes take
 * the same path as good ones.
 */
#include "database/storage/slot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "database/storage/storage_damage.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx {
namespace {

// The damage tests expect this name in the exception; the bytes they read come from memory.
const std::filesystem::path kPath = "/files/t.qdx";

// Gives the bytes of a header with this title and an empty comment.
std::vector<uint8_t> StoredHeader(const SlotFile& slots, const std::string& title)
{
    CMemFile image;
    CArchive ar(&image, CArchive::store);
    slots.StoreHeader(ar, title, "");
    // Closing flushes what the archive still buffers into the memory file, so it has to come
    // before Detach.
    ar.Close();
    return image.Detach();
}

// Drops the title and comment it reads. A refusal reaches the caller as the exception thrown by
// SlotFile::LoadHeader.
void LoadHeader(SlotFile& slots, const std::vector<uint8_t>& bytes)
{
    CMemFile image(bytes);
    CArchive ar(&image, CArchive::load);
    std::string title, comment;
    slots.LoadHeader(ar, title, comment);
}

TEST(SlotFileTest, HeaderLoadsOnlyWithItsMagicKindAndAKnownVersion)
{
    SlotFile written(0x8002, 1029, kPath);
    const std::vector<uint8_t> good = StoredHeader(written, "T");
    // Two magic words of four bytes, a reserved word of zeros, then kind and version with the low
    // byte first: 0x8002 is stored as 02 80, and 1029, which is 0x0405, as 05 04.
    const std::vector<uint8_t> prefix{0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00,
                                      0,    0,    0,    0,    0x02, 0x80, 0x05, 0x04};
    // Checked first because std::equal reads as many bytes from good as prefix has.
    ASSERT_GE(good.size(), prefix.size());
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), good.begin()));

    // Kind and version belong to the SlotFile that loads; the stored header stays at 0x8002 and
    // 1029. "Newer version" is therefore a loader at 1028 meeting a file at 1029. Patching byte 0
    // with 0xB4 writes the value already there, which leaves the header intact.
    struct Case {
        const char* name;
        uint16_t kind, version;
        size_t patchAt;
        uint8_t patch;
        bool loads, names; // whether the refusal names the file
    } const cases[] = {
        {"older version", 0x8002, 1030, 0, 0xB4, true, false},
        {"same version", 0x8002, 1029, 0, 0xB4, true, false},
        {"newer version", 0x8002, 1028, 0, 0xB4, false, false},
        {"other kind", 0x8003, 1030, 0, 0xB4, false, false},
        {"bad first magic", 0x8002, 1030, 0, 0xB5, false, true},
        {"bad second magic", 0x8002, 1030, 7, 0x01, false, true},
        {"reserved word", 0x8002, 1030, 9, 0x01, false, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.patchAt] = c.patch;
        SlotFile slots(c.kind, c.version, kPath);
        if (c.loads) {
            LoadHeader(slots, bytes);
            // Loading takes over the version found in the file, even where the loader was built
            // with 1030.
            EXPECT_EQ(slots.Version(), 1029) << c.name;
            continue;
        }
        try {
            LoadHeader(slots, bytes);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << c.name;
            // A wrong kind or version is refused without a file name, a broken magic or reserved
            // word with one.
            EXPECT_EQ(e.m_strFileName.empty(), !c.names) << c.name;
        }
    }
}

TEST(SlotFileTest, FreeListMustAgreeWithTheSlots)
{
    // Empty title and comment: the count is at bytes 18-21, the head at 22-25.
    const std::vector<uint8_t> header = StoredHeader(SlotFile(0x8002, 1030, kPath), "");
    // Uncompressed slots start at 1024 and are 2048 bytes apart, so with three slots the valid
    // heads are 1024, 3072 and 5120. Count and head must be both zero or both set.
    struct Case {
        const char* name;
        uint32_t count, head;
        bool good;
    } const cases[] = {
        {"empty", 0, 0, true},
        {"one free page", 1, 1024 + 2048, true},
        {"every page free", 3, 1024, true},
        {"head without count", 0, 1024, false},
        {"count without head", 1, 0, false},
        {"more free pages than slots", 4, 1024, false},
        {"misaligned head", 1, 1025, false},
        {"head in the header", 1, 512, false},
        {"head past the end", 1, 1024 + 3 * 2048, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = header;
        StoreU32(&bytes[18], c.count);
        StoreU32(&bytes[22], c.head);
        SlotFile slots(0x8002, 1030, kPath);
        // The size is 7068 bytes. Behind the header area lie 6044 of them, a little under three
        // slots, which rounds up to 3: three free pages are accepted and four refused.
        slots.StartExisting(1024 + 3 * 2048 - 100); // the last slot cut short still counts
        LoadHeader(slots, bytes);
        if (c.good)
            EXPECT_NO_THROW(slots.CheckFreeList()) << c.name;
        else
            EXPECT_THROW(slots.CheckFreeList(), CDatabaseDamageException) << c.name;
    }
}

TEST(SlotFileTest, FreePagesComeBackLastInFirstOutAndADamagedLinkIsDamage)
{
    SlotFile slots(0x8002, 1030, kPath);
    slots.StartNew();
    const uint32_t a = slots.TakeSlot(slots.SlotSize());
    const uint32_t b = slots.TakeSlot(slots.SlotSize());
    // Zero means that no freed page is waiting; it cannot be mistaken for a slot, since slots
    // start behind the header area.
    EXPECT_EQ(slots.NextFree(), 0u);
    std::vector<uint8_t> imageA(kPageSize, 0x11), imageB(kPageSize, 0x22);
    // PushFree turns the image into a free page by writing the type and the previous head into it.
    // The second push therefore links b to a.
    slots.PushFree(a, imageA.data());
    slots.PushFree(b, imageB.data());
    EXPECT_EQ(imageB[0], kFreePageType);
    EXPECT_EQ(LoadU32(&imageB[kFreeNextAt]), a);
    EXPECT_EQ(slots.FreeCount(), 2u);
    ASSERT_EQ(slots.NextFree(), b);

    // Damage goes into copies, because the intact image of b is needed for the real pop below.
    std::vector<uint8_t> damaged = imageB;
    damaged[0] = 2; // a leaf, not a free page
    EXPECT_THROW(slots.PopFree(damaged.data()), CDatabaseDamageException);
    damaged = imageB;
    // With two pages counted, the head must link to another one, so a zero link contradicts the
    // count. In the last page the same zero is correct.
    StoreU32(&damaged[kFreeNextAt], 0); // the list ends early
    EXPECT_THROW(slots.PopFree(damaged.data()), CDatabaseDamageException);
    EXPECT_EQ(slots.FreeCount(), 2u) << "a refused pop leaves the list";

    // PopFree expects the image of the page that NextFree names, so b has to go before a.
    slots.PopFree(imageB.data());
    ASSERT_EQ(slots.NextFree(), a);
    slots.PopFree(imageA.data());
    EXPECT_EQ(slots.NextFree(), 0u);
    EXPECT_EQ(slots.FreeHead(), 0u);
}

// The file's bytes in memory, read as the slot file's reader.
class MemoryReader final : public SlotReader {
public:
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kHeaderAreaSize);
    void ReadSlot(uint32_t offset, uint8_t* buffer, uint32_t count) const override
    {
        // The sum is made in 64 bits; in 32 bits a large offset could wrap round and pass the
        // check.
        if (offset + uint64_t{count} > bytes.size())
            ThrowDamage(kPath, "past the end");
        std::memcpy(buffer, bytes.data() + offset, count);
    }
    void Write(const std::vector<SlotWrite>& slots)
    {
        for (const SlotWrite& slot : slots) {
            // Grows the file to the end of the slot, so writes may come in any order; a gap is
            // filled with zeros.
            if (bytes.size() < slot.offset + kCompressedSlotSize)
                bytes.resize(slot.offset + kCompressedSlotSize);
            std::memcpy(bytes.data() + slot.offset, slot.bytes, kCompressedSlotSize);
        }
    }
};

// Compressed pages laid out by the slot file read back as their images, whether they fit one
// slot or overflow; a damaged slot is damage naming what is wrong, never a wrong image.
TEST(SlotFileTest, CompressedPagesReadBackAndDamagedSlotsAreDamage)
{
    // The fixed seed gives the same bytes in every run. Random bytes hardly compress, which forces
    // the second page to overflow, while the first is almost all zeros.
    std::mt19937 random(5);
    std::vector<uint8_t> fits(kPageSize, 0), spills(kPageSize);
    std::fill(fits.begin() + 100, fits.begin() + 300, 0x41);
    for (uint8_t& b : spills)
        b = static_cast<uint8_t>(random());
    SlotFile slots(0x8003, 1047, kPath);
    slots.SetCompressed(true);
    slots.StartNew();
    MemoryReader file;
    StoredPage storedFits, storedSpills;
    CompressStoredPage(fits.data(), storedFits);
    CompressStoredPage(spills.data(), storedSpills);
    // The rest of the test depends on one stream fitting a slot and the other not, so it stops
    // here if that ever changes.
    ASSERT_LE(storedFits.length, kSlotStreamRoom);
    ASSERT_GT(storedSpills.length, kSlotStreamRoom);
    const uint32_t first = slots.TakeSlot(kCompressedSlotSize);
    const uint32_t second = slots.TakeSlot(kCompressedSlotSize);
    std::vector<SlotWrite> writes;
    EXPECT_FALSE(slots.LayOutCompressed(first, storedFits.bytes.data(), storedFits.length,
                                        storedFits.tail.data(), writes));
    EXPECT_TRUE(slots.LayOutCompressed(second, storedSpills.bytes.data(), storedSpills.length,
                                       storedSpills.tail.data(), writes));
    const uint32_t overflow = slots.OverflowSlot(second);
    EXPECT_EQ(overflow, 1024u + 2 * kCompressedSlotSize);
    // One write for the page that fits, two for the page with an overflow slot.
    ASSERT_EQ(writes.size(), 3u);
    file.Write(writes);

    PageInflater inflater;
    std::vector<uint8_t> image(kPageSize);
    // The result is the offset of the page's overflow slot, or 0 if it has none.
    EXPECT_EQ(slots.ReadCompressedPage(first, image.data(), inflater, file), 0u);
    EXPECT_EQ(image, fits);
    EXPECT_EQ(slots.ReadCompressedPage(second, image.data(), inflater, file), overflow);
    EXPECT_EQ(image, spills);
    std::vector<uint8_t> part(100);
    // Reads only the first 100 bytes of the page, which is all that part has room for.
    slots.ReadCompressedPage(second, part.data(), inflater, file, 100);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), spills.begin()));

    // Each case overwrites bytes at one file offset and names a phrase that the damage report must
    // contain. A slot opens with its stream length in two bytes, low byte first, and the stream
    // follows: FB 09 is 2555.
    struct Case {
        const char* name;
        uint32_t page, at; // the page read, the patch's offset in the file
        std::vector<uint8_t> bytes;
        const char* says;
    } const cases[] = {
        {"length 0", first, first, {0, 0}, "has a bad length"},
        {"zeroed slot", first, first, std::vector<uint8_t>(kCompressedSlotSize, 0),
         "holds only zeros"},
        {"length past two slots", second, second, {0xFB, 0x09}, "has a bad length"},
        {"length cutting the stream", first, first, {0x10, 0x00}, "does not decompress"},
        {"not deflate", first, first + 2, {0x79}, "does not decompress"},
        {"checksum", first, first + 2 + storedFits.length - 1, {0x00}, "does not decompress"},
        {"overflow misaligned",
         second,
         second + kOverflowOffsetAt,
         {0x01, 0x0A, 0, 0},
         "is not a slot of the file"},
        {"overflow past the end",
         second,
         second + kOverflowOffsetAt,
         {0x00, 0x10, 0, 0},
         "is not a slot of the file"},
        {"overflow into itself",
         second,
         second + kOverflowOffsetAt,
         {0x00, 0x09, 0, 0},
         "overflows into itself"},
        {"overflow slot garbage", second, overflow, std::vector<uint8_t>(16, 0x5A),
         "does not decompress"},
    };
    // The "overflow into itself" case spells out this offset as the bytes 00 09, so it holds only
    // while the second slot lies here.
    ASSERT_EQ(second, 0x0900u);
    for (const Case& c : cases) {
        MemoryReader damaged = file;
        // A patch equal to the bytes already there would damage nothing, and the case would then
        // be testing a good page.
        ASSERT_NE(std::vector<uint8_t>(damaged.bytes.begin() + c.at,
                                       damaged.bytes.begin() + c.at + c.bytes.size()),
                  c.bytes)
            << c.name;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.bytes.begin() + c.at);
        try {
            slots.ReadCompressedPage(c.page, image.data(), inflater, damaged);
            ADD_FAILURE() << c.name << ": read as a page";
        } catch (const CDatabaseDamageException& e) {
            EXPECT_NE(e.m_detail.find(c.says), std::string::npos) << c.name << ": " << e.m_detail;
            EXPECT_EQ(e.m_strFileName, kPath) << c.name;
        }
    }
}

// Slots past the size limit are refused with nothing taken: no page slot, no overflow slot, and
// a page that stops overflowing abandons its overflow slot rather than handing it on.
TEST(SlotFileTest, SlotsStopAtTheSizeLimitAndOverflowSlotsAreNeverReused)
{
    std::mt19937 random(9);
    std::vector<uint8_t> noise(kPageSize), zeros(kPageSize, 0);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    StoredPage spills, fits;
    CompressStoredPage(noise.data(), spills);
    CompressStoredPage(zeros.data(), fits);

    SlotFile slots(0x8003, 1047, kPath);
    slots.SetCompressed(true);
    slots.StartNew();
    // Leaves room for exactly two slots of 1280 bytes, ending at 3584: one for the page and one
    // for its overflow.
    slots.SetSizeLimit(1024 + 2 * kCompressedSlotSize);
    const uint32_t page = slots.TakeSlot(kCompressedSlotSize);
    std::vector<SlotWrite> writes;
    EXPECT_TRUE(slots.LayOutCompressed(page, spills.bytes.data(), spills.length, spills.tail.data(),
                                       writes));
    const uint32_t overflow = slots.OverflowSlot(page);
    EXPECT_EQ(slots.Room(), 0u);
    EXPECT_THROW(slots.TakeSlot(kCompressedSlotSize), CFileCapacityException);
    // The refused call must not have moved the end of the file.
    EXPECT_EQ(slots.End(), 1024u + 2 * kCompressedSlotSize);

    // Laid out again while it overflows: the same overflow slot, nothing taken.
    writes.clear();
    slots.LayOutCompressed(page, spills.bytes.data(), spills.length, spills.tail.data(), writes);
    EXPECT_EQ(slots.OverflowSlot(page), overflow);
    // It fits: the overflow slot is let go. Overflowing again needs a new slot, refused here.
    writes.clear();
    EXPECT_FALSE(
        slots.LayOutCompressed(page, fits.bytes.data(), fits.length, fits.tail.data(), writes));
    EXPECT_EQ(slots.OverflowSlot(page), 0u);
    writes.clear();
    EXPECT_THROW(slots.LayOutCompressed(page, spills.bytes.data(), spills.length,
                                        spills.tail.data(), writes),
                 CFileCapacityException);
    // The refusal comes before anything is queued, so the caller is not left with half a page to
    // write.
    EXPECT_TRUE(writes.empty());
    slots.SetSizeLimit(kSlotOffsetLimit);
    slots.LayOutCompressed(page, spills.bytes.data(), spills.length, spills.tail.data(), writes);
    // The new overflow slot lies at 3584, behind the abandoned one, which shows that the old slot
    // was not handed out again.
    EXPECT_EQ(slots.OverflowSlot(page), 1024u + 2 * kCompressedSlotSize);
}

} // namespace
} // namespace qx
