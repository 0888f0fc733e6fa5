// Write-back of a page cache that holds many clean pages: each eviction takes the oldest page,
// changed just before, while every other cached page is clean, as while adding near the end of
// a file's format (every change is written through, the cache full of clean index pages). The
// file writes up to 128 dirty pages together, as a journalled database file does. Argument:
// cached pages (22,000 fill the default 48 MB cache).
//   build/bench/page_cache_bench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "database/storage/page_cache.h"

namespace {

using namespace qx;

class CleanFile : public PageCacheClient {
public:
    void WritePage(PageBuffer& page) override
    {
        MarkPageClean(page);
        ++written;
    }
    uint32_t WriteBatchSize() const override { return 128; }
    bool IsWritable() const override { return true; }

    int64_t written = 0;
};

// Offsets cycle through a million pages, more than any cache holds.
uint32_t Offset(uint32_t n)
{
    return 1024 + 2048 * (n % (1u << 20));
}

void WriteBackAmongCleanPages(benchmark::State& state)
{
    const auto pages = static_cast<uint32_t>(state.range(0));
    PageCache cache(pages * PageCache::kBytesPerBuffer);
    CleanFile file;
    uint32_t next = 0, oldest = 0;
    for (; next < pages; ++next)
        cache.Add(file, Offset(next));
    for (auto _ : state) {
        PageRef(const_cast<PageBuffer*>(cache.Peek(file, Offset(oldest++)))).MarkDirty();
        cache.Add(file, Offset(next++)); // evicts the oldest page, writing it back
    }
    state.counters["written"] = static_cast<double>(file.written);
    cache.Unregister(file);
}

BENCHMARK(WriteBackAmongCleanPages)->Arg(1000)->Arg(22000);

} // namespace

BENCHMARK_MAIN();
