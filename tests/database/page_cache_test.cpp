#include "database/storage/page_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/exceptions.h"

namespace qx::test {
namespace {

// A file whose pages are one number each (image bytes 0-3), stored in a map.
class MapFile : public PageCacheClient {
public:
    void WritePage(PageBuffer& page) override
    {
        stored[page.offset] = LoadU32(page.image);
        page.dirty = false;
        ++writes;
    }
    void WritePages(PageBuffer* const* pages, size_t count) override
    {
        ++batches;
        largestBatch = std::max(largestBatch, count);
        PageCacheClient::WritePages(pages, count);
    }
    bool IsWritable() const override { return true; }

    // The page through the cache, read from the map when it is not cached.
    PageRef Get(PageCache& cache, uint32_t offset)
    {
        if (PageBuffer* cached = cache.Find(*this, offset))
            return PageRef(cached);
        PageRef page(cache.Add(*this, offset));
        StoreU32(page.Image(), stored[offset]);
        ++reads;
        return page;
    }
    void Set(PageCache& cache, uint32_t offset, uint32_t value)
    {
        PageRef page = Get(cache, offset);
        StoreU32(page.Image(), value);
        page.MarkDirty();
    }
    uint32_t Value(PageCache& cache, uint32_t offset)
    {
        return LoadU32(Get(cache, offset).Image());
    }

    std::map<uint32_t, uint32_t> stored;
    size_t writes = 0, reads = 0, batches = 0, largestBatch = 0;
};

uint32_t Offset(uint32_t n)
{
    return 1024 + 2048 * n;
}

// A sweep over many pages leaves the pages used before it cached, takes at most kSweepPages
// buffers from them, and writes each page it changed once, in batches.
TEST(PageCacheTest, SweepKeepsThePagesInUseAndWritesItsOwnInBatches)
{
    constexpr uint32_t kBuffers = 1000, kHot = 900, kSwept = 5000;
    PageCache cache(kBuffers * PageCache::kBytesPerBuffer);
    MapFile file;
    for (uint32_t i = 0; i < kHot; ++i)
        file.Set(cache, Offset(i), i + 1);
    const size_t writesBefore = file.writes;
    cache.BeginSweep(file);
    cache.BeginSweep(file); // nested
    for (uint32_t i = kHot; i < kHot + kSwept; ++i) {
        file.Set(cache, Offset(i), i + 1);
        file.Set(cache, Offset(i), i + 2); // found again within the group
        // The tree's path: a page found over and over stays.
        EXPECT_EQ(file.Value(cache, Offset(kHot)), kHot + 2);
        ASSERT_LE(cache.BuffersInUse(), kBuffers);
    }
    cache.EndSweep(file);
    EXPECT_TRUE(cache.IsSweeping(file));
    cache.EndSweep(file);
    EXPECT_FALSE(cache.IsSweeping(file));
    // Each swept page written at most once, and the hot pages it displaced.
    EXPECT_LE(file.writes - writesBefore, kSwept + PageCache::kSweepPages);
    EXPECT_GT(file.largestBatch, 1u);
    EXPECT_LE(file.largestBatch, PageCache::kSweepPages / 2);

    uint32_t kept = 0;
    for (uint32_t i = 0; i < kHot; ++i)
        kept += cache.Find(file, Offset(i)) != nullptr;
    EXPECT_GE(kept, kHot - PageCache::kSweepPages);
    // Every page reads back its last value; written pages were written once each.
    for (uint32_t i = 0; i < kHot + kSwept; ++i)
        ASSERT_EQ(file.Value(cache, Offset(i)), i < kHot ? i + 1 : i + 2) << i;
    cache.Unregister(file);
}

// Random use of a small cache by two files, sweeping at times, against a model of the values:
// no change is lost, the cache stays within its buffers unless every page is pinned, and its
// lists hold exactly the cached pages.
TEST(PageCacheTest, RandomUseWithSweepsLosesNoChange)
{
    for (const uint32_t buffers : {1u, 3u, 40u, 300u}) {
        SCOPED_TRACE(buffers);
        std::mt19937 random(buffers);
        PageCache cache(buffers * PageCache::kBytesPerBuffer);
        MapFile files[2];
        std::map<uint32_t, uint32_t> model[2];
        std::vector<PageRef> pinned;
        for (int step = 0; step < 20000; ++step) {
            const unsigned which = random() % 2;
            MapFile& file = files[which];
            const uint32_t offset = Offset(random() % 600);
            const unsigned action = random() % 100;
            try {
                if (action < 40) {
                    const auto value = static_cast<uint32_t>(random());
                    file.Set(cache, offset, value);
                    model[which][offset] = value;
                } else if (action < 80) {
                    ASSERT_EQ(file.Value(cache, offset), model[which][offset]);
                } else if (action < 84) {
                    pinned.push_back(file.Get(cache, offset));
                } else if (action < 90) {
                    if (!pinned.empty())
                        pinned.erase(pinned.begin() + random() % pinned.size());
                } else if (action < 95) {
                    cache.BeginSweep(file);
                } else {
                    cache.EndSweep(file);
                }
            } catch (const CMemoryException&) {
                ASSERT_GE(pinned.size(), cache.BuffersInUse()); // only when all are pinned
            }
            if (!pinned.empty() && pinned.size() >= buffers)
                pinned.clear();
            ASSERT_LE(cache.BuffersInUse(), buffers);
            uint32_t listed = 0;
            for (MapFile& each : files)
                cache.ForEachPage(each, [&](PageBuffer&) { ++listed; });
            ASSERT_EQ(listed, files[0].CachedPageCount() + files[1].CachedPageCount());
            ASSERT_EQ(listed, cache.BuffersInUse());
        }
        pinned.clear();
        for (unsigned which = 0; which < 2; ++which)
            for (const auto& [offset, value] : model[which])
                ASSERT_EQ(files[which].Value(cache, offset), value);
        for (MapFile& file : files) {
            while (cache.IsSweeping(file))
                cache.EndSweep(file);
            cache.Unregister(file);
        }
    }
}

} // namespace
} // namespace qx::test
