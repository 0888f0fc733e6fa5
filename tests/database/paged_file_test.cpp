#include "database/storage/paged_file.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>

#include "database/storage/leaf_count_index.h"
#include "database/storage/page_stream.h"
#include "platform/file_watch.h"
#include "platform/mapped_file.h"
#include "platform/parallel_for.h"
#include "resources/strings_database.h"
#include "tests/database/btree_check.h"
#include "tests/database/btree_test_support.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx::test {
namespace {

struct PagedFileTest : ::testing::Test {
    TempDir dir;
    std::filesystem::path path = dir.File("t.qdx");

    // Creates the file and opens it.
    void Create(BTPagedFile& file, bool compressed = false)
    {
        file.SetPath(path);
        file.SetCompressed(compressed);
        file.Create();
        Open(file, compressed);
    }
    void Open(BTPagedFile& file, bool compressed = false, unsigned flags = CFile::modeReadWrite)
    {
        file.SetPath(path);
        file.SetCompressed(compressed);
        CFileException error;
        ASSERT_TRUE(file.OpenFile(flags | CFile::shareExclusive, &error));
    }
};

TEST_F(PagedFileTest, NewFileHeaderBytes)
{
    struct Case {
        uint16_t kind, version;
        std::vector<uint8_t> prefix;
    };
    const std::vector<Case> cases = {
        {0x8002,
         1030,
         {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0, 0, 0, 0, 0x02, 0x80, 0x06, 0x04}},
        {0x8003,
         1047,
         {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0, 0, 0, 0, 0x03, 0x80, 0x17, 0x04}},
    };
    for (const Case& c : cases) {
        BTPagedFile file(c.kind, c.version);
        file.SetPath(path);
        file.SetTitle("T");
        file.Create();
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_EQ(bytes.size(), kHeaderAreaSize);
        EXPECT_EQ(Slice(bytes, 0, 16), c.prefix);
        // Title "T", empty comment, free count 0, free head 0, then zeros to 1024.
        const std::vector<uint8_t> rest{0x01, 'T', 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(Slice(bytes, 16, rest.size()), rest);
        EXPECT_EQ(std::count(bytes.begin() + 16 + 11, bytes.end(), 0), 1024 - 27);
    }
}

TEST_F(PagedFileTest, HeaderChecksOnOpen)
{
    {
        BTPagedFile file(0x8002, 1030);
        file.SetPath(path);
        file.SetVersion(1029);
        file.Create();
    }
    struct Case {
        const char* name;
        uint16_t kind, version;
        std::vector<uint8_t> patchAt0;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"older version opens", 0x8002, 1030, {}, true},
        {"newer version", 0x8002, 1028, {}, false},
        {"other kind", 0x8003, 1030, {}, false},
        {"bad magic", 0x8002, 1030, {0xB5}, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> original = ReadBytes(path);
        if (!c.patchAt0.empty())
            Patch(path, 0, c.patchAt0);
        BTPagedFile file(c.kind, c.version);
        if (c.opens) {
            Open(file);
            EXPECT_EQ(file.GetVersion(), 1029) << c.name;
        } else {
            file.SetPath(path);
            CFileException error;
            try {
                file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error);
                ADD_FAILURE() << c.name << " opened";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badSchema) << c.name;
                EXPECT_EQ(e.m_strFileName.empty(), c.patchAt0.empty()) << c.name;
            }
            file.Abort();
        }
        Patch(path, 0, original);
    }
}

TEST_F(PagedFileTest, OversizedHeaderIsRefusedBeforeWriting)
{
    BTPagedFile file(0x8003, 1047);
    Create(file);
    PageRef page = file.AllocatePage(nullptr);
    std::memset(page.Image(), 0x5A, kPageSize);
    page = PageRef();
    file.FlushHeader();
    file.SetTitle(std::string(600, 't'));
    file.SetComment(std::string(600, 'c'));
    EXPECT_THROW(file.FlushHeader(), CArchiveException);
    file.Abort();
    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(bytes[16], 0); // the old, empty title
    EXPECT_EQ(std::count(bytes.begin() + 1024, bytes.end(), 0x5A), 2048);
}

TEST_F(PagedFileTest, FreeListIsLastInFirstOutAndGrowsOneSlotAtATime)
{
    for (bool compressed : {false, true}) {
        BTPagedFile file(0x8003, 1047);
        Create(file, compressed);
        const uint32_t slot = compressed ? kCompressedSlotSize : kPageSize;
        const uint32_t a = file.AllocatePage(nullptr).Offset();
        const uint32_t b = file.AllocatePage(nullptr).Offset();
        EXPECT_EQ(a, 1024u);
        EXPECT_EQ(b, 1024u + slot);
        file.FlushHeader();
        EXPECT_EQ(file.GetLength(), 1024u + 2 * slot);
        file.FreePage(a);
        file.FreePage(b);
        EXPECT_EQ(file.Slots().FreeCount(), 2u);
        EXPECT_EQ(file.Slots().FreeHead(), b);
        PageRef freed = file.GetPage(b, nullptr, true);
        EXPECT_EQ(freed.Image()[0], kFreePageType);
        EXPECT_EQ(LoadU32(freed.Image() + 2), a);
        freed = PageRef();
        file.Close();

        Open(file, compressed);
        EXPECT_EQ(file.Slots().FreeCount(), 2u);
        EXPECT_EQ(file.AllocatePage(nullptr).Offset(), b);
        EXPECT_EQ(file.AllocatePage(nullptr).Offset(), a);
        EXPECT_EQ(file.AllocatePage(nullptr).Offset(), 1024u + 2 * slot);
        file.Close();
    }
}

// An image whose stored stream has exactly the given length: random bytes, then a run of one
// byte, searched over both lengths. The bytes take 9-bit fixed codes, so pages near a slot's
// end take the dynamic codes, whose length grows by about a byte a byte.
std::vector<uint8_t> ImageWithStreamLength(uLong wanted)
{
    std::mt19937 random(7);
    std::vector<uint8_t> noise(kPageSize);
    for (auto& b : noise)
        b = static_cast<uint8_t>(0x90 + random() % 112);
    std::vector<uint8_t> image(kPageSize), stream(4096);
    for (size_t run = 0; run < 200; run += 3) {
        for (size_t randomBytes = 1350; randomBytes < 1650; ++randomBytes) {
            std::copy(noise.begin(), noise.begin() + static_cast<long>(randomBytes), image.begin());
            std::fill(image.begin() + static_cast<long>(randomBytes), image.end(), 0);
            std::fill(image.begin() + static_cast<long>(randomBytes),
                      image.begin() + static_cast<long>(randomBytes + run), 0x41);
            const uLong length = CompressPageStream(image.data(), stream.data(),
                                                    static_cast<uint32_t>(stream.size()));
            if (length == wanted)
                return image;
        }
    }
    return {};
}

std::vector<uint8_t> Decompress(const std::vector<uint8_t>& stream)
{
    std::vector<uint8_t> image(kPageSize);
    uLongf size = kPageSize;
    EXPECT_EQ(uncompress(image.data(), &size, stream.data(), stream.size()), Z_OK);
    EXPECT_EQ(size, kPageSize);
    return image;
}

// Page streams read back as the image and never take more slots than the default stream of
// the same level would (a page that needs two slots stores exactly that stream), for pages of every
// kind: empty chunks under keys, words, noise at and around the slot boundary, nothing compressible
// at all.
TEST(PageStreamTest, ReadsBackInNoMoreSlotsThanDefaultCodes)
{
    std::mt19937 random(11);
    std::vector<std::vector<uint8_t>> images;
    images.emplace_back(kPageSize, 0);
    std::vector<uint8_t> chunks(kPageSize, 0);
    for (size_t at = 0; at + 220 <= kPageSize; at += 216)
        std::copy_n("smith john\0\x01\x00\xc8\x00", 14, chunks.begin() + static_cast<long>(at));
    images.push_back(chunks);
    const char* words[] = {"the ", "history ", "of ", "bibliographic ", "control ", "journal "};
    std::vector<uint8_t> text(kPageSize);
    for (auto& b : text)
        b = static_cast<uint8_t>(random() % 3 == 0 ? random() : ' ');
    for (size_t at = 0; at < kPageSize;)
        for (char c : std::string(words[random() % 6]))
            if (at < kPageSize)
                text[at++] = static_cast<uint8_t>(c);
    images.push_back(text);
    std::vector<uint8_t> noise(kPageSize);
    for (auto& b : noise)
        b = static_cast<uint8_t>(random());
    images.push_back(noise);
    for (size_t randomBytes = 1000; randomBytes < 1500; randomBytes += 7) {
        std::vector<uint8_t> image(kPageSize, 0);
        std::copy_n(noise.begin(), randomBytes, image.begin());
        images.push_back(image);
    }
    const auto slots = [](uLong length) { return length <= kSlotStreamRoom ? 1 : 2; };
    for (const auto& image : images) {
        std::vector<uint8_t> stream(4096), plain(4096);
        const uint32_t length = CompressPageStream(image.data(), stream.data(), 4096);
        ASSERT_NE(length, 0u);
        stream.resize(length);
        EXPECT_EQ(Decompress(stream), image);
        uLongf plainLength = plain.size();
        ASSERT_EQ(
            compress2(plain.data(), &plainLength, image.data(), kPageSize, kPageCompressionLevel),
            Z_OK);
        EXPECT_LE(slots(length), slots(plainLength)) << length << " against " << plainLength;
        if (slots(length) > 1) {
            EXPECT_EQ(stream, std::vector<uint8_t>(plain.begin(), plain.begin() + plainLength));
        }
    }
    std::vector<uint8_t> stream(64);
    EXPECT_EQ(CompressPageStream(noise.data(), stream.data(), 64), 0u) << "a stream past its room";
}

TEST_F(PagedFileTest, CompressedSlotsAndOverflowSlots)
{
    const std::vector<uint8_t> fits = ImageWithStreamLength(1278);
    const std::vector<uint8_t> spills = ImageWithStreamLength(1279);
    ASSERT_FALSE(fits.empty());
    ASSERT_FALSE(spills.empty());

    BTPagedFile file(0x8003, 1047);
    Create(file, true);
    PageRef page = file.AllocatePage(nullptr);
    std::copy(fits.begin(), fits.end(), page.Image());
    page.MarkDirty();
    file.FlushHeader();
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1024u + 1280);
    EXPECT_EQ(LoadU16(&bytes[1024]), 1278);
    EXPECT_EQ(Decompress(Slice(bytes, 1026, 1278)), fits);

    // 1279 bytes spill into an overflow slot appended after the page.
    std::copy(spills.begin(), spills.end(), page.Image());
    page.MarkDirty();
    file.FlushHeader();
    bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 1024u + 2 * 1280);
    EXPECT_EQ(LoadU16(&bytes[1024]), 1279);
    const uint32_t overflow = LoadU32(&bytes[1024 + 1276]);
    EXPECT_EQ(overflow, 1024u + 1280);
    std::vector<uint8_t> stream = Slice(bytes, 1026, 1274);
    const std::vector<uint8_t> tail = Slice(bytes, overflow, 1280);
    stream.insert(stream.end(), tail.begin(), tail.begin() + 5);
    EXPECT_EQ(Decompress(stream), spills);
    EXPECT_EQ(std::count(tail.begin() + 5, tail.end(), 0), 1275);

    // Rewriting reuses the overflow slot; shrinking abandons it for good.
    page.MarkDirty();
    file.FlushHeader();
    EXPECT_EQ(file.GetLength(), 1024u + 2 * 1280);
    std::copy(fits.begin(), fits.end(), page.Image());
    page.MarkDirty();
    PageRef other = file.AllocatePage(nullptr);
    std::copy(spills.begin(), spills.end(), other.Image());
    file.FlushHeader();
    EXPECT_EQ(other.Offset(), 1024u + 2 * 1280);
    EXPECT_EQ(LoadU32(&ReadBytes(path)[other.Offset() + 1276]), 1024u + 3 * 1280);
    page = other = PageRef();
    file.Close();

    // Read back after reopening.
    Open(file, true);
    EXPECT_EQ(std::vector<uint8_t>(file.GetPage(1024, nullptr, true).Image(),
                                   file.GetPage(1024, nullptr, true).Image() + kPageSize),
              fits);
    const PageRef again = file.GetPage(1024 + 2 * 1280, nullptr, true);
    EXPECT_EQ(std::vector<uint8_t>(again.Image(), again.Image() + kPageSize), spills);
    EXPECT_TRUE(again.Buffer()->overflow);
}

// Copies made on worker threads see what reads through the cache see, overflow slots and
// unwritten changes included, and leave the cache as it was.
TEST_F(PagedFileTest, PageCopiesFromManyThreadsMatchReadsThroughTheCache)
{
    const std::vector<uint8_t> spills = ImageWithStreamLength(1279);
    ASSERT_FALSE(spills.empty());
    for (const bool compressed : {false, true}) {
        std::vector<std::vector<uint8_t>> images;
        std::vector<uint32_t> offsets;
        {
            BTPagedFile file(0x8003, 1047);
            Create(file, compressed);
            std::mt19937 random(11);
            for (int n = 0; n < 64; ++n) {
                std::vector<uint8_t> image(kPageSize, static_cast<uint8_t>(n));
                if (n % 3 == 0)
                    image = spills;
                for (int k = 0; k < 200; ++k)
                    image[random() % 600] = static_cast<uint8_t>(random());
                PageRef page = file.AllocatePage(nullptr);
                std::copy(image.begin(), image.end(), page.Image());
                offsets.push_back(page.Offset());
                images.push_back(image);
            }
            file.FlushHeader();
            file.Close();
        }
        BTPagedFile file(0x8003, 1047);
        Open(file, compressed);
        // One page changed in the cache and not written back.
        PageRef changed = file.GetPage(offsets[5], nullptr, true);
        changed.Image()[100] ^= 0xFF;
        changed.MarkDirty();
        images[5][100] ^= 0xFF;
        const uint32_t cachedBefore = file.CachedPageCount();

        // Whole images, and the first bytes alone (a node's header), which must leave the rest
        // of the buffer as it was. Prefetches, of pages and of offsets that are none, change
        // nothing.
        const uint32_t sizes[] = {kPageSize, 14, 1, 700};
        auto sizeOf = [&](size_t i) { return sizes[i / offsets.size() % std::size(sizes)]; };
        std::vector<std::vector<uint8_t>> copies(offsets.size() * 8,
                                                 std::vector<uint8_t>(kPageSize, 0xA5));
        const uint32_t notPages[] = {0, 1025, UINT32_MAX - 100, UINT32_MAX};
        ParallelFor(copies.size(), [&](size_t i) {
            const uint32_t offset = offsets[i % offsets.size()];
            file.PrefetchPage(offset);
            file.PrefetchPage(offsets[(i + 7) % offsets.size()]);
            file.PrefetchPage(notPages[i % std::size(notPages)]);
            if (sizeOf(i) == kPageSize)
                file.CopyPageImage(offset, copies[i].data());
            else
                EXPECT_TRUE(file.CopyPageBytes(offset, copies[i].data(), sizeOf(i)));
        });
        for (size_t i = 0; i < copies.size(); ++i) {
            std::vector<uint8_t> expected = images[i % offsets.size()];
            std::fill(expected.begin() + sizeOf(i), expected.end(), uint8_t{0xA5});
            ASSERT_EQ(copies[i], expected) << compressed << " page " << i << " size " << sizeOf(i);
        }
        EXPECT_EQ(file.CachedPageCount(), cachedBefore);
        changed = PageRef();
        file.Abort();
    }

    // Damage reaches the caller of the parallel loop.
    {
        BTPagedFile file(0x8003, 1047);
        Create(file, true);
        PageRef page = file.AllocatePage(nullptr);
        page = PageRef();
        file.FlushHeader();
        file.Close();
    }
    Patch(path, 1024, {0x00, 0x00});
    BTPagedFile file(0x8003, 1047);
    Open(file, true);
    std::vector<uint8_t> image(kPageSize);
    EXPECT_THROW(ParallelFor(16, [&](size_t) { file.CopyPageImage(1024, image.data()); }),
                 CDatabaseDamageException);
    EXPECT_THROW(file.CopyPageImage(1024 + 1280, image.data()), CDatabaseDamageException);
    EXPECT_THROW(file.CopyPageBytes(1024, image.data(), 14), CDatabaseDamageException);
    file.Abort();
}

// Copies read pages the cache gave up from the file: between rounds of copies on several
// threads the file grows past what earlier rounds saw, pages are rewritten in place, and it is
// closed and opened again; every copy matches what was last written.
TEST_F(PagedFileTest, CopiesFollowTheFileAcrossGrowthRewritesAndReopening)
{
    const std::vector<uint8_t> spills = ImageWithStreamLength(1279);
    ASSERT_FALSE(spills.empty());
    for (const bool compressed : {false, true}) {
        std::map<uint32_t, std::vector<uint8_t>> images;
        std::mt19937 random(5);
        auto fill = [&](PageRef& page, int round) {
            std::vector<uint8_t> image(kPageSize, static_cast<uint8_t>(round * 31));
            if (random() % 3 == 0)
                image = spills;
            for (int k = 0; k < 100; ++k)
                image[random() % 600] = static_cast<uint8_t>(random());
            std::copy(image.begin(), image.end(), page.Image());
            page.MarkDirty();
            images[page.Offset()] = image;
        };
        auto checkCopies = [&](const BTPagedFile& file, int round) {
            std::vector<uint32_t> offsets;
            for (const auto& [offset, image] : images)
                offsets.push_back(offset);
            std::vector<std::vector<uint8_t>> copies(offsets.size() * 4,
                                                     std::vector<uint8_t>(kPageSize));
            ParallelFor(copies.size(), [&](size_t i) {
                file.CopyPageImage(offsets[i % offsets.size()], copies[i].data());
            });
            for (size_t i = 0; i < copies.size(); ++i)
                ASSERT_EQ(copies[i], images[offsets[i % offsets.size()]])
                    << compressed << " round " << round << " page " << i;
        };
        BTPagedFile file(0x8003, 1047);
        Create(file, compressed);
        file.SetPageLimit(4); // most pages are read back from the file
        for (int round = 0; round < 3; ++round) {
            for (int n = 0; n < 40; ++n) {
                PageRef page = file.AllocatePage(nullptr);
                fill(page, round);
            }
            // Pages earlier rounds copied, rewritten.
            for (int n = 0; n < 10 && round > 0; ++n) {
                const auto at = std::next(images.begin(), n * 7);
                PageRef page = file.GetPage(at->first, nullptr, true);
                fill(page, round);
            }
            checkCopies(file, round);
        }
        file.FlushHeader();
        file.Close();
        Open(file, compressed);
        checkCopies(file, 3);
        file.Close();
    }
}

// A file cut short by a program that ignores our lock: a copy of a page past the new end is
// damage, as a read through the cache is, not a fault that ends the process.
TEST_F(PagedFileTest, CopiesOfPagesCutOffUnderTheFileAreDamage)
{
    for (const bool compressed : {false, true}) {
        std::vector<uint32_t> offsets;
        {
            BTPagedFile file(0x8003, 1047);
            Create(file, compressed);
            for (int n = 0; n < 40; ++n) {
                PageRef page = file.AllocatePage(nullptr);
                std::fill(page.Image() + 14, page.Image() + 600, static_cast<uint8_t>(n + 1));
                offsets.push_back(page.Offset());
            }
            file.FlushHeader();
            file.Close();
        }
        BTPagedFile file(0x8003, 1047);
        Open(file, compressed);
        std::vector<uint8_t> image(kPageSize);
        file.CopyPageImage(offsets.back(), image.data()); // the whole file is mapped
        EXPECT_EQ(image[20], 40);
        ASSERT_EQ(::truncate(path.c_str(), 8192), 0) << errno;
        for (int round = 0; round < 2; ++round) {
            EXPECT_THROW(ParallelFor(8,
                                     [&](size_t i) {
                                         std::vector<uint8_t> copy(kPageSize);
                                         file.CopyPageImage(offsets[30 + i], copy.data());
                                     }),
                         CDatabaseDamageException)
                << compressed;
            file.CopyPageImage(offsets[1], image.data());
            EXPECT_EQ(image[20], 2);
        }
        file.Abort();
    }
}

// The mapping is handed in: copies go through the mapper given, and a file it will not map or
// whose mapped copies fault is read with pread, page for page the same.
TEST_F(PagedFileTest, CopiesGoThroughTheMapperHandedInAndFallBackToReads)
{
    class Mapping final : public MappedFile {
    public:
        Mapping(std::unique_ptr<MappedFile> real, bool faults)
            : m_real(std::move(real)), m_faults(faults)
        {
        }
        const uint8_t* Data() const override { return m_real->Data(); }
        uint64_t Size() const override { return m_real->Size(); }
        bool Copy(uint64_t offset, uint8_t* to, size_t count) const override
        {
            ++copies;
            return !m_faults && m_real->Copy(offset, to, count);
        }
        mutable std::atomic<int> copies{0};

    private:
        std::unique_ptr<MappedFile> m_real;
        bool m_faults;
    };
    class Mapper final : public FileMapper {
    public:
        enum Kind { kMaps, kRefuses, kFaults } kind = kMaps;
        std::unique_ptr<MappedFile> MapForReading(int fd) override
        {
            ++maps;
            if (kind == kRefuses)
                return nullptr;
            auto map =
                std::make_unique<Mapping>(FileMapper::System().MapForReading(fd), kind == kFaults);
            last = map.get();
            return map;
        }
        int maps = 0;
        const Mapping* last = nullptr;
    };
    for (const bool compressed : {false, true}) {
        std::vector<uint32_t> offsets;
        {
            BTPagedFile file(0x8003, 1047);
            Create(file, compressed);
            for (int n = 0; n < 8; ++n) {
                PageRef page = file.AllocatePage(nullptr);
                std::fill(page.Image() + 14, page.Image() + 600, static_cast<uint8_t>(n + 1));
                offsets.push_back(page.Offset());
            }
            file.Close();
        }
        for (const Mapper::Kind kind : {Mapper::kMaps, Mapper::kRefuses, Mapper::kFaults}) {
            Mapper mapper;
            mapper.kind = kind;
            BTPagedFile file(0x8003, 1047);
            file.SetFileMapper(mapper);
            Open(file, compressed);
            std::vector<uint8_t> image(kPageSize);
            for (size_t n = 0; n < offsets.size(); ++n) {
                file.CopyPageImage(offsets[n], image.data());
                EXPECT_EQ(image[20], n + 1) << compressed << kind;
            }
            EXPECT_EQ(mapper.maps, 1) << "mapped once, or refused once";
            if (kind != Mapper::kRefuses) {
                EXPECT_GE(mapper.last->copies, int(offsets.size()));
            }
            file.Close();
        }
    }
}

// Slots are named by 32-bit offsets: no page or overflow slot may be handed out past the
// limit, and the refusal names the format's end, not a full disk.
TEST_F(PagedFileTest, SlotsPastTheSizeLimitAreRefusedBeforeAnythingIsWritten)
{
    const std::vector<uint8_t> spills = ImageWithStreamLength(1279);
    ASSERT_FALSE(spills.empty());
    BTPagedFile file(0x8003, 1047);
    Create(file, true);
    file.SetCapacityMessage(IDS_INDEX_FILE_AT_LIMIT);
    file.SetSizeLimit(1024 + 2 * 1280);
    PageRef first = file.AllocatePage(nullptr);
    PageRef second = file.AllocatePage(nullptr);
    try {
        file.AllocatePage(nullptr);
        FAIL() << "a page past the limit was handed out";
    } catch (const CFileCapacityException& e) {
        EXPECT_NE(e.GetErrorMessage().find("the index file has reached the largest size its "
                                           "format allows"),
                  std::string::npos)
            << e.GetErrorMessage();
    }
    EXPECT_EQ(file.SlotsEnd(), 1024u + 2 * 1280);
    // A change may be half made when a slot is refused: the file keeps it as its write failure.
    ASSERT_NE(file.GetWriteFailure(), nullptr);
    EXPECT_NE(dynamic_cast<const CFileCapacityException*>(file.GetWriteFailure()), nullptr);

    // The overflow slot of a page that no longer fits its slot is refused the same way: the
    // page stays dirty and nothing past the limit reaches the file.
    std::copy(spills.begin(), spills.end(), second.Image());
    second.MarkDirty();
    EXPECT_THROW(file.FlushHeader(), CFileCapacityException);
    EXPECT_TRUE(second.Buffer()->IsDirty());
    EXPECT_LE(file.GetLength(), 1024u + 2 * 1280);
    EXPECT_EQ(file.Slots().OverflowSlot(second.Offset()), 0u) << "no overflow slot was taken";

    // Room again (a real file never gets it back): the same flush goes through.
    file.SetSizeLimit(kSlotOffsetLimit);
    file.FlushHeader();
    EXPECT_FALSE(second.Buffer()->IsDirty());
    first = second = PageRef();
    file.Close();
}

// A flush compresses its pages together (on worker threads) and writes neighbouring slots
// together; every slot must still hold what compressing that page alone gives, and overflow
// slots follow in the pages' offset order.
TEST_F(PagedFileTest, FlushOfManyPagesStoresEachPageAsAloneInOffsetOrder)
{
    constexpr uint32_t kPages = 300;
    BTPagedFile file(0x8003, 1047);
    Create(file, true);
    std::mt19937 random(11);
    for (uint32_t n = 0; n < kPages; ++n) {
        PageRef page = file.AllocatePage(nullptr);
        // 1000 to 1700 random bytes: streams on both sides of one slot.
        const uint32_t noise = 1000 + n * 7 % 700;
        for (uint32_t i = 0; i < noise; ++i)
            page.Image()[i] = static_cast<uint8_t>(random());
    }
    std::map<uint32_t, std::vector<uint8_t>> images; // by offset
    PageCache::Instance().ForEachPage(file, [&](PageBuffer& page) {
        images[page.offset].assign(page.image, page.image + kPageSize);
    });
    file.FlushHeader();

    std::vector<uint8_t> expected(kHeaderAreaSize + kPages * kCompressedSlotSize);
    uint32_t overflowCount = 0;
    for (const auto& [offset, image] : images) {
        std::vector<uint8_t> stream(4096);
        const uint32_t length =
            CompressPageStream(image.data(), stream.data(), static_cast<uint32_t>(stream.size()));
        ASSERT_NE(length, 0u);
        uint8_t* slot = &expected[offset];
        StoreU16(slot, static_cast<uint16_t>(length));
        if (length <= kSlotStreamRoom) {
            std::copy_n(stream.begin(), length, slot + 2);
            continue;
        }
        const uint32_t overflow = static_cast<uint32_t>(expected.size());
        expected.resize(expected.size() + kCompressedSlotSize);
        slot = &expected[offset];
        std::copy_n(stream.begin(), kSlotFirstPart, slot + 2);
        StoreU32(slot + kOverflowOffsetAt, overflow);
        std::copy(stream.begin() + kSlotFirstPart, stream.begin() + length,
                  expected.begin() + overflow);
        ++overflowCount;
    }
    ASSERT_GT(overflowCount, 50u);
    ASSERT_LT(overflowCount, kPages - 50);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(std::equal(bytes.begin() + kHeaderAreaSize, bytes.end(),
                           expected.begin() + kHeaderAreaSize));
}

// A page of repeats is stored as its quick stream, anything else as zlib's; either way the
// slot holds zeros after the stream (also where a longer refused stream was begun) and the
// page reads back whole.
TEST_F(PagedFileTest, SlotsHoldTheStreamThenZeros)
{
    std::vector<std::vector<uint8_t>> images;
    images.emplace_back(kPageSize, 0);
    std::vector<uint8_t> leaf(kPageSize, 0);
    for (size_t at = 14; at + 4 <= 1800; at += 4)
        StoreU32(&leaf[at], at % 200 == 2 ? static_cast<uint32_t>(at) : 0x7F000003u);
    images.push_back(leaf);
    // Eight letters at random: too long for one slot but with the codes fitted to the page.
    std::mt19937 random(3);
    std::vector<uint8_t> letters(kPageSize);
    for (auto& b : letters)
        b = static_cast<uint8_t>('a' + random() % 8);
    images.push_back(letters);

    BTPagedFile file(0x8003, 1047);
    Create(file, true);
    std::vector<uint32_t> offsets;
    for (const auto& image : images) {
        PageRef page = file.AllocatePage(nullptr);
        std::copy(image.begin(), image.end(), page.Image());
        page.MarkDirty();
        offsets.push_back(page.Offset());
    }
    file.FlushHeader();
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), kHeaderAreaSize + images.size() * kCompressedSlotSize);
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint8_t> slot = Slice(bytes, offsets[i], kCompressedSlotSize);
        const uint16_t length = LoadU16(slot.data());
        ASSERT_LE(length, kSlotStreamRoom);
        std::vector<uint8_t> quick(kSlotStreamRoom + 8);
        const uint32_t quickLength =
            QuickPageStream(images[i].data(), kPageSize, quick.data(), kSlotStreamRoom);
        EXPECT_EQ(quickLength == 0, i == 2);
        if (quickLength != 0) {
            EXPECT_TRUE(std::equal(quick.begin(), quick.begin() + quickLength, slot.begin() + 2));
        }
        EXPECT_EQ(Decompress(Slice(slot, 2, length)), images[i]);
        EXPECT_TRUE(
            std::all_of(slot.begin() + 2 + length, slot.end(), [](uint8_t b) { return b == 0; }));
    }
    file.Close();

    BTPagedFile reopened(0x8003, 1047);
    Open(reopened, true);
    for (size_t i = 0; i < images.size(); ++i) {
        PageRef page = reopened.GetPage(offsets[i], nullptr, true);
        EXPECT_TRUE(std::equal(images[i].begin(), images[i].end(), page.Image())) << i;
    }
    reopened.Close();
}

TEST_F(PagedFileTest, AbortWritesNothing)
{
    BTPagedFile file(0x8003, 1047);
    Create(file);
    file.AllocatePage(nullptr);
    file.SetTitle("changed");
    file.Abort();
    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(bytes[16], 0);
    EXPECT_FALSE(PageCache::Instance().IsRegistered(file));
}

TEST_F(PagedFileTest, PageLimitEvictsTheLeastRecentlyUsedPageAfterWritingIt)
{
    BTPagedFile file(0x8002, 1030);
    Create(file);
    file.SetPageLimit(50);
    for (int i = 0; i < 50; ++i)
        file.AllocatePage(nullptr).Image()[100] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(file.GetLength(), 1024u);
    file.AllocatePage(nullptr);
    EXPECT_EQ(file.CachedPageCount(), 50u);
    EXPECT_EQ(file.GetLength(), 1024u + 2048); // the first page, written on eviction
    EXPECT_EQ(ReadBytes(path)[1024 + 100], 1);
    // Pinned pages are never evicted: with all 50 cached pages pinned there is no buffer.
    std::vector<PageRef> pinned;
    for (uint32_t i = 1; i <= 50; ++i)
        pinned.push_back(file.GetPage(1024 + 2048 * i, nullptr, true));
    EXPECT_THROW(file.GetPage(1024, nullptr, true), CMemoryException);
    pinned.clear();
    file.Close();
}

// Files built over their own cache keep their pages there, within its bytes: two files share
// the buffers (the least recently used file gives one up, written first), the program's cache
// holds none of them, and the files read back what was written.
TEST_F(PagedFileTest, FilesOverTheirOwnCacheStayWithinItsBytes)
{
    PageCache cache(20 * PageCache::kBytesPerBuffer);
    BTPagedFile first(0x8002, 1030, cache), second(0x8002, 1030, cache);
    Create(first, true);
    second.SetPath(dir.File("u.qdx"));
    second.SetCompressed(true);
    second.Create();
    CFileException error;
    ASSERT_TRUE(second.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
    std::vector<uint32_t> offsets[2];
    for (int i = 0; i < 30; ++i) {
        for (BTPagedFile* file : {&first, &second}) {
            PageRef page = file->AllocatePage(nullptr);
            page.Image()[7] = static_cast<uint8_t>(i + 1);
            offsets[file == &second].push_back(page.Offset());
            EXPECT_LE(cache.BytesInUse(), cache.ByteLimit());
        }
    }
    EXPECT_EQ(cache.BuffersInUse(), 20u);
    EXPECT_FALSE(PageCache::Instance().IsRegistered(first));
    EXPECT_FALSE(PageCache::Instance().IsRegistered(second));
    for (BTPagedFile* file : {&first, &second}) {
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(file->GetPage(offsets[file == &second][i], nullptr, true).Image()[7], i + 1);
    }
    // Lowered below one buffer, the limit still lets pages be read, into reused buffers.
    cache.SetByteLimit(0);
    EXPECT_EQ(first.GetPage(offsets[0][0], nullptr, true).Image()[7], 1);
    first.Close();
    second.Close();
    EXPECT_EQ(cache.BuffersInUse(), 0u);
}

// Damage patched into real files: every case ends in a damage error, never a crash.
TEST_F(PagedFileTest, DamagedFilesRaiseDamage)
{
    struct Case {
        const char* name;
        bool compressed;
        uint32_t at; // relative to the first page slot, or back from its stream's end
        std::vector<uint8_t> bytes;
        bool fromStreamEnd = false;
        const char* says = nullptr; // in the damage's detail
    };
    const std::vector<Case> cases = {
        {"length word 0", true, 0, {0x00, 0x00}, false, "has a bad length"},
        {"zeroed slot", true, 0, std::vector<uint8_t>(1280, 0), false, "holds only zeros"},
        {"zeroed page", false, 0, std::vector<uint8_t>(2048, 0), false, "holds only zeros"},
        {"zlib header: not deflate", true, 2, {0x79, 0x00}},
        {"zlib header: window past 32 KB", true, 2, {0x88, 0x1C}},
        {"zlib header: check bits", true, 2, {0x78, 0x02}},
        {"zlib header: preset dictionary", true, 2, {0x78, 0x20}},
        {"checksum", true, 1, {0x5A}, true},
        {"length word past two slots", true, 0, {0xFB, 0x09}},
        {"garbage stream", true, 2, {0x12, 0x34, 0x56, 0x78}},
        {"length word cutting the stream", true, 0, {0x10, 0x00}},
        {"node type", false, 0, {0x09}, false, "not a node page"},
        {"node count", false, 2, {0x00, 0x40}},
    };
    for (const Case& c : cases) {
        {
            TreeFile file;
            file.SetPath(path);
            file.SetCompressed(c.compressed);
            file.Create();
            ASSERT_TRUE(file.Open(path, c.compressed));
            for (int n = 0; n < 20; ++n)
                file.tree.Insert(
                    TextTree::Item("key" + std::to_string(n), 0, std::string(40, 'x')));
            file.Close();
        }
        uint32_t at = 1024 + c.at;
        if (c.fromStreamEnd) {
            const std::vector<uint8_t> bytes = ReadBytes(path);
            at = 1024 + 2 + LoadU16(&bytes[1024]) - c.at;
            ASSERT_NE(bytes[at], c.bytes[0]);
        }
        Patch(path, at, c.bytes);
        TreeFile file;
        ASSERT_TRUE(file.Open(path, c.compressed)) << c.name;
        try {
            CheckBTree(file.tree);
            ADD_FAILURE() << c.name << ": no damage found";
        } catch (const CDatabaseDamageException& e) {
            if (c.says) {
                EXPECT_NE(e.m_detail.find(c.says), std::string::npos)
                    << c.name << ": " << e.m_detail;
            }
        }
        EXPECT_THROW(file.tree.Insert(TextTree::Item("new", 0, "x")), CDatabaseDamageException)
            << c.name;
        file.Abort();
    }
}

TEST_F(PagedFileTest, DamagedHeadersAndFreeListsRaiseDamage)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> freeFields; // count then head, at bytes 18-25 (empty strings)
        bool failsOnOpen;
    };
    const std::vector<Case> cases = {
        {"head without count", {0, 0, 0, 0, 0x00, 0x04, 0, 0}, true},
        {"misaligned head", {1, 0, 0, 0, 0x01, 0x04, 0, 0}, true},
        {"head past the end", {1, 0, 0, 0, 0x00, 0x34, 0, 0}, true},
        {"head is not a free page", {1, 0, 0, 0, 0x00, 0x04, 0, 0}, false},
    };
    for (const Case& c : cases) {
        {
            BTPagedFile file(0x8002, 1030);
            Create(file);
            file.AllocatePage(nullptr).Image()[0] = 2;
            file.AllocatePage(nullptr);
            file.Close();
        }
        Patch(path, 18, c.freeFields);
        BTPagedFile file(0x8002, 1030);
        file.SetPath(path);
        CFileException error;
        if (c.failsOnOpen) {
            EXPECT_THROW(file.OpenFile(CFile::modeReadWrite, &error), CDatabaseDamageException)
                << c.name;
        } else {
            ASSERT_TRUE(file.OpenFile(CFile::modeReadWrite, &error));
            EXPECT_THROW(file.AllocatePage(nullptr), CDatabaseDamageException) << c.name;
        }
        file.Abort();
    }
    BTPagedFile file(0x8002, 1030);
    Open(file);
    EXPECT_THROW(file.GetPage(0, nullptr, true), CFileException);
    EXPECT_THROW(file.GetPage(1025, nullptr, true), CDatabaseDamageException);
    EXPECT_THROW(file.GetPage(1024 + 10 * 2048, nullptr, true), CDatabaseDamageException);
    file.Abort();
}

TEST_F(PagedFileTest, DestroyedTreeIsForgottenByItsCachedPages)
{
    BTPagedFile file(0x8002, 1030);
    Create(file);
    {
        TextTree tree(&file);
        LeafCountIndex counts;
        tree.SetLeafCountIndex(&counts);
        for (int n = 0; n < 100; ++n)
            tree.Insert(TextTree::Item(std::to_string(n), 0, std::string(50, 'y')));
    }
    PageCache::Instance().ForEachPage(file,
                                      [](PageBuffer& page) { EXPECT_EQ(page.owner, nullptr); });
    file.Close(); // writes the pages without touching the destroyed tree

    // The other way round: a tree that outlives its file is detached, not left dangling.
    auto other = std::make_unique<BTPagedFile>(0x8002, 1030);
    TextTree tree(other.get());
    other.reset();
    EXPECT_EQ(tree.File(), nullptr);
    EXPECT_THROW(tree.Insert(TextTree::Item("a", 0, "x")), CDatabaseDamageException);
}

// Every item of model, read back from the tree.
void ExpectItems(TreeFile& file, const std::map<std::string, std::string>& model)
{
    ASSERT_EQ(file.tree.Header().itemCount, model.size());
    BTreeCursor cursor(&file.tree);
    for (const auto& [key, payload] : model) {
        ASSERT_TRUE(file.tree.Seek(cursor, TextTree::Key(key, 0)));
        PageRef page = file.tree.GetNode(cursor.Page());
        const ItemBytes item = NodeView(page.Image()).Item(cursor.Index());
        ASSERT_EQ(std::string(item.end() - static_cast<long>(payload.size()), item.end()), payload);
    }
}

// A write that fails part-way through a flush loses nothing: the pages of its batch and those
// not yet written stay dirty, and the next flush writes them. Neighbouring slots go out as one
// write, which may be the one that fails, or follow one that did not.
TEST_F(PagedFileTest, FailedWritesKeepPagesDirtyUntilALaterFlush)
{
    struct FailingFile : TreeFile {
        int writesLeft = -1;   // -1: never fail
        bool runsOnly = false; // counts only writes of more than one slot
        void WriteSlotRun(uint32_t offset, const uint8_t* const* slots, size_t count) override
        {
            if (!runsOnly || count > 1) {
                if (writesLeft == 0)
                    CFileException::Throw(CFileException::diskFull, ENOSPC, GetPath());
                if (writesLeft > 0)
                    --writesLeft;
            }
            TreeFile::WriteSlotRun(offset, slots, count);
        }
    };
    struct Case {
        int writesLeft;
        bool runsOnly;
    };
    // The sixth write; the first write of several slots; the second.
    for (const Case test : {Case{5, false}, Case{0, true}, Case{1, true}}) {
        SCOPED_TRACE(::testing::Message() << test.writesLeft << (test.runsOnly ? " of runs" : ""));
        const std::filesystem::path failing = dir.File("failing" + std::to_string(test.writesLeft) +
                                                       std::to_string(test.runsOnly) + ".qdx");
        std::map<std::string, std::string> model;
        {
            FailingFile file;
            file.SetPath(failing);
            file.SetCompressed(true);
            file.Create();
            ASSERT_TRUE(file.Open(failing, true));
            for (int n = 0; n < 1000; ++n) {
                const std::string key = "k" + std::to_string(n * 37 % 1000);
                model[key] = std::string(n % 90, 'v');
                file.tree.InsertOrReplace(TextTree::Item(key, 0, model[key]));
            }
            file.FlushHeader();
            // Three pages of every four rewritten, so that the flush writes runs between gaps,
            // and some items changed.
            PageCache::Instance().ForEachPage(file, [](PageBuffer& page) {
                if ((page.offset - kHeaderAreaSize) / kCompressedSlotSize % 4 != 3)
                    MarkPageDirty(page);
                else
                    MarkPageClean(page);
            });
            for (int n = 0; n < 400; n += 30) {
                const std::string key = "k" + std::to_string(n * 37 % 1000);
                model[key] = std::string(n % 70, 'w');
                file.tree.InsertOrReplace(TextTree::Item(key, 0, model[key]));
            }
            int dirty = 0;
            PageCache::Instance().ForEachPage(file,
                                              [&](PageBuffer& page) { dirty += page.IsDirty(); });
            file.writesLeft = test.writesLeft;
            file.runsOnly = test.runsOnly;
            try {
                file.FlushHeader();
                ADD_FAILURE() << "flush did not fail";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.m_cause, CFileException::diskFull);
            }
            // One batch: none of its pages counts as written.
            int dirtyAfter = 0;
            PageCache::Instance().ForEachPage(
                file, [&](PageBuffer& page) { dirtyAfter += page.IsDirty(); });
            EXPECT_EQ(dirtyAfter, dirty);
            file.writesLeft = -1;
            file.Close();
        }
        TreeFile file;
        ASSERT_TRUE(file.Open(failing, true, CFile::modeRead));
        ASSERT_EQ(CheckBTree(file.tree), "");
        ExpectItems(file, model);
    }
}

// Slots go out as positioned writes of neighbouring runs (long runs in parts), or through
// CFile::Write while a change watcher listens. Both give the same file, which reads back what
// was put in: a flush of hundreds of neighbouring pages, then evictions of single pages.
TEST_F(PagedFileTest, PositionedAndWatchedWritesGiveTheSameFile)
{
    struct Quiet : FileChangeWatcher {
        void OnWrite(const std::filesystem::path&, uint64_t, const void*, size_t) override {}
        void OnSetLength(const std::filesystem::path&, uint64_t) override {}
        void OnSync(const std::filesystem::path&) override {}
        void OnRemove(const std::filesystem::path&) override {}
        void OnRename(const std::filesystem::path&, const std::filesystem::path&) override {}
    };
    struct Watching {
        Quiet quiet;
        FileChangeWatcher* previous = SetFileChangeWatcher(&quiet);
        ~Watching() { SetFileChangeWatcher(previous); }
    };
    std::vector<std::vector<uint8_t>> files;
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "positioned");
        const std::filesystem::path name = dir.File(watched ? "watched.qdx" : "positioned.qdx");
        std::map<std::string, std::string> model;
        {
            std::optional<Watching> watching;
            if (watched)
                watching.emplace();
            TreeFile file;
            file.SetPath(name);
            file.SetCompressed(true);
            file.Create();
            ASSERT_TRUE(file.Open(name, true));
            for (int n = 0; n < 3000; ++n) {
                const std::string key = "k" + std::to_string(n * 7919 % 3000);
                model[key] = std::string(n % 150, static_cast<char>('a' + n % 26));
                file.tree.InsertOrReplace(TextTree::Item(key, 0, model[key]));
            }
            file.FlushHeader();
            file.SetPageLimit(20);
            for (int n = 0; n < 3000; n += 3) {
                const std::string key = "k" + std::to_string(n);
                model[key] = std::string(n % 110, 'w');
                file.tree.InsertOrReplace(TextTree::Item(key, 0, model[key]));
            }
            file.Close();
        }
        files.push_back(ReadBytes(name));
        TreeFile file;
        ASSERT_TRUE(file.Open(name, true, CFile::modeRead));
        ASSERT_EQ(CheckBTree(file.tree), "");
        ExpectItems(file, model);
    }
    EXPECT_GT(files[0].size(), size_t{100} * kCompressedSlotSize); // runs past one write
    EXPECT_EQ(files[0], files[1]);
}

// Model test over real files: random changes checked against std::map, the file closed and
// opened again between rounds, compressed and not, with a small page limit so that pages are
// evicted and read back in the middle of operations.
class PagedTreeModel : public PagedFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PagedTreeModel, SurvivesReopening)
{
    const bool compressed = GetParam();
    std::mt19937 random(11);
    std::map<std::string, std::string> model;
    int rising = 0;
    {
        TreeFile file;
        file.SetPath(path);
        file.SetCompressed(compressed);
        file.Create();
    }
    for (int round = 0; round < 6; ++round) {
        TreeFile file;
        ASSERT_TRUE(file.Open(path, compressed));
        file.SetPageLimit(12);
        LeafCountIndex counts;
        file.tree.SetLeafCountIndex(&counts);
        ASSERT_EQ(file.tree.Header().itemCount, model.size());
        for (int op = 0; op < 600; ++op) {
            // Random keys, or a rising run at the end of the tree; items up to the size limit.
            const std::string key = random() % 4 == 0 ? "~" + std::to_string(100000 + rising++)
                                                      : std::to_string(random() % 3000) +
                                                            std::string(random() % 200, 'k');
            const size_t room = kMaxItemLength - key.size() - 5;
            const std::string payload(std::min<size_t>(room, random() % 800),
                                      static_cast<char>('a' + random() % 26));
            if (random() % 3 != 0) {
                file.tree.InsertOrReplace(TextTree::Item(key, 0, payload));
                model[key] = payload;
            } else if (!model.empty()) {
                auto it = model.lower_bound(key);
                if (it == model.end())
                    it = model.begin();
                ASSERT_EQ(file.tree.Remove(TextTree::Key(it->first, 0)), 0);
                model.erase(it);
            }
            if (op % 10 == 0) {
                ASSERT_EQ(CheckBTree(file.tree), "") << "round " << round << " op " << op;
            }
        }
        ASSERT_EQ(CheckBTree(file.tree), "");
        file.Close();
    }
    TreeFile file;
    ASSERT_TRUE(file.Open(path, compressed, CFile::modeRead));
    ASSERT_EQ(CheckBTree(file.tree), "");
    ExpectItems(file, model);
}

INSTANTIATE_TEST_SUITE_P(Storage, PagedTreeModel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

} // namespace
} // namespace qx::test
