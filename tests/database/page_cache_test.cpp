#include "database/storage/page_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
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
        MarkPageClean(page);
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

// A file that checks every write-back against a walk of its whole page list: the batch is the
// unpinned dirty pages from the evicted one on, oldest first, and a swept batch's preparation
// the dirty pages of the group after them.
class WalkedFile : public MapFile {
public:
    uint32_t WriteBatchSize() const override { return 3; }
    bool IsWritable() const override { return writable; }
    void WritePages(PageBuffer* const* pages, size_t count) override
    {
        std::vector<PageBuffer*> list;
        cache->ForEachPage(*this, [&](PageBuffer& page) { list.push_back(&page); });
        std::reverse(list.begin(), list.end());
        const std::set<const PageBuffer*> batch(pages, pages + count);
        const bool swept = pages[0]->swept;
        const size_t limit = swept ? PageCache::kSweepPages / 2 : WriteBatchSize();
        size_t i = std::find(list.begin(), list.end(), pages[0]) - list.begin();
        std::vector<uint32_t> expected;
        for (; i < list.size() && expected.size() < limit && (!swept || list[i]->swept); ++i) {
            // The write-back pins the pages it writes.
            if (list[i]->IsDirty() && list[i]->pins == (batch.count(list[i]) ? 1 : 0))
                expected.push_back(list[i]->offset);
        }
        expectedPrepared.clear();
        for (; swept && i < list.size() && expectedPrepared.size() < limit && list[i]->swept; ++i)
            if (list[i]->IsDirty())
                expectedPrepared.push_back(list[i]->offset);
        EXPECT_EQ(Offsets(pages, count), expected);
        written.insert(written.end(), expected.begin(), expected.end());
        MapFile::WritePages(pages, count);
    }
    void PrepareWriteBack(PageBuffer* const* pages, size_t count) override
    {
        EXPECT_EQ(Offsets(pages, count), expectedPrepared);
    }
    static std::vector<uint32_t> Offsets(PageBuffer* const* pages, size_t count)
    {
        std::vector<uint32_t> offsets;
        for (size_t i = 0; i < count; ++i)
            offsets.push_back(pages[i]->offset);
        return offsets;
    }

    PageCache* cache = nullptr;
    bool writable = true;
    std::vector<uint32_t> expectedPrepared;
    std::vector<uint32_t> written; // by write-backs, in order
};

// The dirty list holds the file's dirty pages in the order of its page list.
void ExpectDirtyListInPageOrder(PageCache& cache, PageCacheClient& file)
{
    std::vector<uint32_t> walked, listed;
    cache.ForEachPage(file, [&](PageBuffer& page) {
        if (page.IsDirty())
            walked.push_back(page.offset);
    });
    std::reverse(walked.begin(), walked.end());
    cache.ForEachDirtyPage(file, [&](PageBuffer& page) { listed.push_back(page.offset); });
    ASSERT_EQ(listed, walked);
    ASSERT_EQ(file.DirtyPageCount(), walked.size());
}

enum class Step {
    kSet,
    kRead,
    kPin,
    kMarkPinned,
    kUnpin,
    kFlush,
    kDrop,
    kDropAll,
    kSweep,
    kEndSweep,
    kReadOnly
};

struct Action {
    Step step;
    uint32_t first, last = 0; // pages first to last (last 0: first alone)
};

void Apply(PageCache& cache, WalkedFile& file, std::map<uint32_t, PageRef>& pinned,
           const Action& action)
{
    const uint32_t last = std::max(action.first, action.last);
    for (uint32_t n = action.first; n <= last; ++n) {
        const uint32_t offset = Offset(n);
        switch (action.step) {
        case Step::kSet:
            file.Set(cache, offset, n + 100);
            break;
        case Step::kRead:
            file.Value(cache, offset);
            break;
        case Step::kPin:
            pinned[offset] = file.Get(cache, offset);
            break;
        case Step::kMarkPinned: // dirtied wherever it stands in the list
            pinned.at(offset).MarkDirty();
            break;
        case Step::kUnpin:
            pinned.erase(offset);
            break;
        case Step::kFlush: {
            std::vector<PageBuffer*> dirty;
            cache.ForEachDirtyPage(file, [&](PageBuffer& page) { dirty.push_back(&page); });
            for (PageBuffer* page : dirty)
                file.WritePage(*page);
            break;
        }
        case Step::kDrop:
            if (PageBuffer* page = cache.Find(file, offset))
                cache.Discard(file, page);
            break;
        case Step::kDropAll:
            cache.DiscardAll(file);
            break;
        case Step::kSweep:
            cache.BeginSweep(file);
            break;
        case Step::kEndSweep:
            cache.EndSweep(file);
            break;
        case Step::kReadOnly:
            file.writable = !file.writable;
            break;
        }
    }
}

// Write-backs find their pages through the dirty list, written exactly as a walk of the whole
// page list would find them, whatever becomes of the pages meanwhile.
TEST(PageCacheTest, WriteBacksTakeThePagesAWalkOfThePageListFinds)
{
    using enum Step;
    const struct {
        const char* name;
        uint32_t buffers;
        std::vector<Action> actions;
        std::vector<uint32_t> written; // pages written back, in order; empty: not checked
    } cases[] = {
        {"dirtied pages evicted, oldest first",
         6,
         {{kSet, 0, 5}, {kRead, 6, 11}},
         {0, 1, 2, 3, 4, 5}},
        {"clean pages between the dirty ones",
         8,
         {{kRead, 0},
          {kSet, 1},
          {kRead, 2, 3},
          {kSet, 4},
          {kRead, 5, 6},
          {kSet, 7},
          {kRead, 8, 20}},
         {1, 4, 7}},
        {"pinned dirty pages stay",
         6,
         {{kSet, 0, 3}, {kPin, 1}, {kRead, 4, 10}, {kUnpin, 1}, {kRead, 11, 16}},
         {0, 2, 3, 1}},
        {"written twice",
         6,
         {{kSet, 0, 2}, {kFlush, 0}, {kSet, 1}, {kRead, 3, 8}, {kSet, 1}, {kRead, 9, 16}},
         {1, 1}},
        {"dirtied again after being used",
         6,
         {{kSet, 0, 4}, {kRead, 2}, {kSet, 3}, {kSet, 0}, {kRead, 5, 12}},
         {1, 4, 2, 3, 0}},
        {"dirtied far from the front",
         6,
         {{kPin, 0},
          {kRead, 1, 2},
          {kSet, 3},
          {kRead, 4},
          {kMarkPinned, 0},
          {kUnpin, 0},
          {kRead, 5, 12}},
         {0, 3}},
        {"dropped pages",
         6,
         {{kSet, 0, 4},
          {kDrop, 2},
          {kDrop, 0},
          {kRead, 5, 12},
          {kSet, 13},
          {kDropAll, 0},
          {kSet, 14, 15},
          {kRead, 16, 22}},
         {1, 3, 4, 14, 15}},
        {"a sweep's group and the pages before it",
         8,
         {{kSet, 0, 2},
          {kSweep, 0},
          {kSet, 10, 30},
          {kSet, 12},
          {kRead, 14},
          {kEndSweep, 0},
          {kRead, 40, 50}},
         {}},
        {"a read-only file drops its dirty pages",
         5,
         {{kSet, 0, 2},
          {kReadOnly, 0},
          {kSet, 3},
          {kRead, 4, 8},
          {kReadOnly, 0},
          {kSet, 9, 10},
          {kRead, 11, 16}},
         {9, 10}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PageCache cache(test.buffers * PageCache::kBytesPerBuffer);
        WalkedFile file;
        file.cache = &cache;
        std::map<uint32_t, PageRef> pinned;
        for (const Action& action : test.actions) {
            Apply(cache, file, pinned, action);
            ASSERT_NO_FATAL_FAILURE(ExpectDirtyListInPageOrder(cache, file));
        }
        if (!test.written.empty()) {
            std::vector<uint32_t> expected;
            for (const uint32_t n : test.written)
                expected.push_back(Offset(n));
            EXPECT_EQ(file.written, expected);
        }
        pinned.clear();
        while (cache.IsSweeping(file))
            cache.EndSweep(file);
        cache.Unregister(file);
    }

    // And a long random mix of the same.
    std::mt19937 random(7);
    PageCache cache(24 * PageCache::kBytesPerBuffer);
    WalkedFile file;
    file.cache = &cache;
    std::map<uint32_t, PageRef> pinned;
    for (int i = 0; i < 20000; ++i) {
        const auto step = static_cast<Step>(random() % 100 < 80 ? random() % 2 : random() % 11);
        uint32_t page = random() % 60;
        if (step == kMarkPinned || step == kUnpin) {
            if (pinned.empty())
                continue;
            page = (pinned.begin()->first - 1024) / 2048;
        }
        if ((step == kPin && pinned.size() >= 8) || (step == kDrop && pinned.count(Offset(page))) ||
            (step == kDropAll && !pinned.empty()))
            continue;
        if (step == kReadOnly && file.writable && random() % 4 != 0)
            continue;
        Apply(cache, file, pinned, {step, page});
        ASSERT_NO_FATAL_FAILURE(ExpectDirtyListInPageOrder(cache, file));
    }
    pinned.clear();
    while (cache.IsSweeping(file))
        cache.EndSweep(file);
    cache.Unregister(file);
}

// Buffers a closed file dropped serve the next file's pages without taking more memory, their
// pages read and changed as any; the memory goes back once no file keeps a page.
TEST(PageCacheTest, DroppedBuffersAreReusedAndHandedBackWhenNoPageIsCached)
{
    PageCache cache;
    MapFile first, second, third;
    const auto pages = static_cast<uint32_t>(PageBufferPool::kSlabBuffers * 3 / 2);
    for (uint32_t n = 0; n < pages; ++n)
        first.Set(cache, Offset(n), n + 1);
    third.Set(cache, Offset(0), 7);
    const size_t held = cache.BytesHeld();
    EXPECT_GE(held, size_t{pages + 1} * sizeof(PageBuffer));

    cache.DiscardAll(first); // the third file keeps a page: nothing goes back
    EXPECT_EQ(cache.BytesHeld(), held);
    for (uint32_t n = 0; n < pages; ++n)
        second.Set(cache, Offset(n), 2 * n);
    EXPECT_EQ(cache.BytesHeld(), held);
    for (uint32_t n = 0; n < pages; ++n) {
        PageBuffer* page = cache.Find(second, Offset(n));
        ASSERT_TRUE(page && page->IsDirty() && page->pins == 0) << n;
        ASSERT_EQ(LoadU32(page->image), 2 * n) << n;
    }
    EXPECT_EQ(third.Value(cache, Offset(0)), 7u);

    cache.Unregister(second);
    EXPECT_EQ(cache.BytesHeld(), held);
    cache.Unregister(third);
    EXPECT_EQ(cache.BytesHeld(), 0u);
    EXPECT_EQ(first.Value(cache, Offset(1)), 0u); // dropped unwritten; the cache starts again
    cache.Unregister(first);
}

// After a lowered limit, shedding frees the oldest clean unpinned pages down to the limit and
// keeps dirty and pinned ones (unwritten, their values intact).
TEST(PageCacheTest, ShedToLimitFreesOnlyCleanUnpinnedPagesOldestFirst)
{
    PageCache cache;
    MapFile file;
    for (uint32_t n = 0; n < 10; ++n)
        file.stored[Offset(n)] = 100 + n;
    const auto cached = [&](uint32_t n) { return cache.Find(file, Offset(n)) != nullptr; };
    {
        for (uint32_t n = 0; n < 10; ++n)
            file.Value(cache, Offset(n));
        file.Set(cache, Offset(1), 7);
        const PageRef pinned = file.Get(cache, Offset(2));
        file.Value(cache, Offset(0));
        // Oldest first: 3 4 5 6 7 8 9, then 1 (dirty), 2 (pinned), 0.
        file.SetPageLimit(5);
        cache.ShedToLimit(file);
        EXPECT_EQ(file.CachedPageCount(), 5u);
        EXPECT_EQ(file.writes, 0u);
        for (uint32_t n : {3u, 4u, 5u, 6u, 7u})
            EXPECT_FALSE(cached(n)) << n;
        for (uint32_t n : {8u, 9u, 1u, 2u, 0u})
            EXPECT_TRUE(cached(n)) << n;

        file.SetPageLimit(1);
        cache.ShedToLimit(file); // only the dirty and the pinned page are left
        EXPECT_EQ(file.CachedPageCount(), 2u);
        EXPECT_TRUE(cached(1));
        EXPECT_TRUE(cached(2));
    }
    EXPECT_EQ(file.Value(cache, Offset(1)), 7u);
    EXPECT_EQ(file.Value(cache, Offset(4)), 104u); // read again from the file
    cache.Unregister(file);
}

} // namespace
} // namespace qx::test
