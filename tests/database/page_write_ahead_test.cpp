#include "database/storage/page_write_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "database/storage/page_cache.h"
#include "database/storage/paged_file.h"
#include "platform/file.h"
#include "tests/database/file_bytes.h"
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
            auto form = std::make_unique<StoredPage>();
            const StoredPage* const given = form.get();
            if (round == 1 || i == 3 || i >= 30) {
                EXPECT_FALSE(ahead.Take(pages[i], form));
                EXPECT_EQ(form.get(), given);
                continue;
            }
            ASSERT_TRUE(ahead.Take(pages[i], form));
            EXPECT_NE(form.get(), given);
            StoredPage now;
            CompressStoredPage(pages[i].image, now);
            EXPECT_EQ(form->length, now.length);
            EXPECT_EQ(form->bytes, now.bytes);
        }
    }

    ahead.Start(given.data(), 10);
    ahead.Start(given.data() + 10, 10); // forgets the first ten
    auto form = std::make_unique<StoredPage>();
    EXPECT_FALSE(ahead.Take(pages[0], form));
    EXPECT_TRUE(ahead.Take(pages[10], form));
    ahead.Clear();
    EXPECT_FALSE(ahead.Take(pages[11], form));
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

// A compressed file whose slot writes fail on demand: once armed, `failures` writes in a row,
// the first of them on the background writer after it made `skip` writes, unless started.
struct FailingFile : BTPagedFile {
    explicit FailingFile(PageCache& cache) : BTPagedFile(0x8003, 1047, cache) {}
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> skip{0};
    std::atomic<int> failures{0};
    std::atomic<bool> started{false};
    void WriteSlotRun(uint32_t offset, const uint8_t* const* slots, size_t count) override
    {
        if (failures.load() > 0) {
            const bool background = std::this_thread::get_id() != mainThread;
            if (background && skip.load() > 0) {
                --skip;
            } else if (background || started.load()) {
                started = true;
                --failures;
                CFileException::Throw(CFileException::diskFull, ENOSPC, GetPath());
            }
        }
        BTPagedFile::WriteSlotRun(offset, slots, count);
    }
};

// Runs step until it goes through, counting the write failures it reports.
template <typename Step> void Retry(int& reported, Step step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            ++reported;
        }
    }
}

// A session over a file five times its cache: sweeps that change pages and go back to some
// passed a little or long ago (some just written back), then changes in random order, with
// writes failing as armed once the pages are allocated (a failed allocation would leave its
// slot unused). Every page read must be the one last written; answers the failures reported.
int ChangePages(FailingFile& file, std::map<uint32_t, std::vector<uint8_t>>& expected,
                unsigned seed, int skip, int failures)
{
    std::mt19937 random(seed);
    int reported = 0;
    std::vector<uint32_t> offsets;
    for (int i = 0; i < 1500; ++i)
        offsets.push_back(file.AllocatePage(nullptr).Offset());
    file.skip = skip;
    file.failures = failures;
    std::vector<uint8_t> image(kPageSize);
    const auto change = [&](uint32_t offset) {
        FillPage(image.data(), random);
        Retry(reported, [&] {
            PageRef page = file.GetPage(offset, nullptr, true);
            if (const auto last = expected.find(offset); last != expected.end()) {
                ASSERT_TRUE(std::equal(last->second.begin(), last->second.end(), page.Image()))
                    << offset;
            }
            std::copy(image.begin(), image.end(), page.Image());
            page.MarkDirty();
        });
        expected[offset] = image;
    };
    for (int pass = 0; pass < 2; ++pass) {
        file.BeginSweep();
        for (size_t i = 0; i < offsets.size(); ++i)
            change(offsets[random() % 3 == 0 ? i - std::min<size_t>(i, random() % 300) : i]);
        file.EndSweep();
        for (int n = 0; n < 300; ++n)
            change(offsets[random() % offsets.size()]);
    }
    return reported;
}

std::vector<uint8_t> ReadBack(PageCache& cache, const std::filesystem::path& path,
                              const std::map<uint32_t, std::vector<uint8_t>>& expected)
{
    BTPagedFile file(0x8003, 1047, cache);
    file.SetPath(path);
    file.SetCompressed(true);
    CFileException error;
    EXPECT_TRUE(file.OpenFile(CFile::modeRead | CFile::shareExclusive, &error));
    for (const auto& [offset, image] : expected)
        EXPECT_TRUE(
            std::equal(image.begin(), image.end(), file.GetPage(offset, nullptr, true).Image()))
            << offset;
    file.Close();
    return ReadBytes(path);
}

// Write-backs handed to the background writer give the file the plain ones give, byte for
// byte, and reads meanwhile see every change; so do writes that failed there, or again when
// made once more on the main thread, each failure reported once (by a later write-back or the
// close) and nothing of the failed batches lost.
TEST(PageWriteAheadTest, BackgroundWritesGiveThePlainFileAndReportFailures)
{
    struct Case {
        bool background;
        int skip; // -1: the close's writes fail
        int failures;
    };
    TempDir dir;
    PageCache cache(300 * PageCache::kBytesPerBuffer);
    std::vector<uint8_t> plain;
    for (const Case test : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 2, 1}, Case{true, 9, 2},
                            Case{true, -1, 1}, Case{true, -1, 2}}) {
        SCOPED_TRACE(::testing::Message()
                     << test.background << " " << test.skip << " " << test.failures);
        const std::filesystem::path path = dir.File("t.qdx");
        std::map<uint32_t, std::vector<uint8_t>> expected;
        int reported = 0;
        {
            FailingFile file(cache);
            file.SetPath(path);
            file.SetCompressed(true);
            file.SetBackgroundWrites(test.background);
            // Where nothing is written in the background, the first failure is any write's.
            file.started = !file.BackgroundWrites();
            file.Create();
            CFileException error;
            ASSERT_TRUE(file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error));
            reported = ChangePages(file, expected, 3, std::max(test.skip, 0),
                                   test.skip >= 0 ? test.failures : 0);
            if (test.skip < 0) {
                file.started = true;
                file.failures = test.failures;
            }
            Retry(reported, [&] { file.Close(); });
        }
        EXPECT_EQ(reported, test.failures);
        const std::vector<uint8_t> bytes = ReadBack(cache, path, expected);
        if (plain.empty())
            plain = bytes;
        else
            EXPECT_TRUE(bytes == plain);
    }
}

} // namespace
} // namespace qx::test
