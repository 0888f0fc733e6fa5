#include "database/storage/page_write_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "database/storage/page_cache.h"
#include "database/storage/paged_file.h"
#include "tests/support/temp_dir.h"

namespace qx::test {
namespace {

// Half repeats, half noise: some pages take the quick stream, some zlib's, some overflow.
void FillPage(uint8_t* image, std::mt19937& random)
{
    const uint32_t noise = random() % 1800;
    std::fill(image, image + kPageSize, static_cast<uint8_t>(random() % 4));
    for (uint32_t i = 0; i < noise; ++i)
        image[random() % kPageSize] = static_cast<uint8_t>(random());
}

// A stored form is handed out only for the page it was made from, unchanged, once; and it is
// the form compressing the page now gives, byte for byte.
TEST(PageWriteAheadTest, HandsOutOnlyFormsOfUnchangedImages)
{
    std::mt19937 random(5);
    std::vector<PageBuffer> pages(40);
    std::vector<PageBuffer*> given;
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].offset = kHeaderAreaSize + static_cast<uint32_t>(i) * kCompressedSlotSize;
        FillPage(pages[i].image, random);
        given.push_back(&pages[i]);
    }
    PageWriteAhead ahead;
    ahead.Start(given.data(), 30); // the last ten are not given
    pages[3].image[100] ^= 1;      // changed
    pages[4].image[7] ^= 1;        // changed and changed back
    pages[4].image[7] ^= 1;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = pages.size(); i-- > 0;) { // not in the order given
            SCOPED_TRACE(i);
            StoredPage* form = ahead.Take(pages[i]);
            if (round == 1 || i == 3 || i >= 30) {
                EXPECT_EQ(form, nullptr);
                continue;
            }
            ASSERT_NE(form, nullptr);
            StoredPage now;
            CompressStoredPage(pages[i].image, now);
            EXPECT_EQ(form->length, now.length);
            EXPECT_EQ(form->bytes, now.bytes);
        }
    }

    ahead.Start(given.data(), 10);
    ahead.Start(given.data() + 10, 10); // forgets the first ten
    EXPECT_EQ(ahead.Take(pages[0]), nullptr);
    EXPECT_NE(ahead.Take(pages[10]), nullptr);
    ahead.Clear();
    EXPECT_EQ(ahead.Take(pages[11]), nullptr);
}

// Pages written back while a sweep goes over a file too big for its cache, some changed after
// their forms were made ahead, read back as last written, from this session and after reopening.
TEST(PageWriteAheadTest, SweptWriteBacksKeepEveryChange)
{
    TempDir dir;
    PageCache cache(300 * PageCache::kBytesPerBuffer);
    std::map<uint32_t, std::vector<uint8_t>> expected;
    std::mt19937 random(17);
    {
        BTPagedFile file(0x8003, 1047, cache);
        file.SetPath(dir.File("t.qdx"));
        file.SetCompressed(true);
        file.Create();
        CFileException error;
        ASSERT_TRUE(file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
        std::vector<uint32_t> offsets;
        for (int i = 0; i < 1500; ++i)
            offsets.push_back(file.AllocatePage(nullptr).Offset());
        for (int pass = 0; pass < 3; ++pass) {
            file.BeginSweep();
            // Forward through the file, going back now and then to pages passed a little or
            // long ago, some of which wait ahead to be written.
            for (size_t i = 0; i < offsets.size(); ++i) {
                const size_t at = random() % 4 == 0 ? i - std::min<size_t>(i, random() % 400) : i;
                PageRef page = file.GetPage(offsets[at], nullptr, true);
                FillPage(page.Image(), random);
                page.MarkDirty();
                expected[offsets[at]].assign(page.Image(), page.Image() + kPageSize);
            }
            file.EndSweep();
            for (const auto& [offset, image] : expected)
                ASSERT_TRUE(std::equal(image.begin(), image.end(),
                                       file.GetPage(offset, nullptr, true).Image()))
                    << pass << " " << offset;
        }
        file.Close();
    }
    BTPagedFile file(0x8003, 1047, cache);
    file.SetPath(dir.File("t.qdx"));
    file.SetCompressed(true);
    CFileException error;
    ASSERT_TRUE(file.OpenFile(CFile::modeRead | CFile::shareExclusive, &error));
    for (const auto& [offset, image] : expected)
        EXPECT_TRUE(
            std::equal(image.begin(), image.end(), file.GetPage(offset, nullptr, true).Image()))
            << offset;
    file.Close();
}

} // namespace
} // namespace qx::test
