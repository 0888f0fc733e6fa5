#include "platform/parallel_for.h"

#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qx {
namespace {

// Counts how often each index ran.
struct Tally {
    explicit Tally(size_t count) : runs(new std::atomic<int>[count]), count(count)
    {
        for (size_t i = 0; i < count; ++i)
            runs[i] = 0;
    }
    void Run(size_t i) { ++runs[i]; }
    bool EachOnce() const
    {
        for (size_t i = 0; i < count; ++i)
            if (runs[i] != 1)
                return false;
        return true;
    }
    std::unique_ptr<std::atomic<int>[]> runs;
    size_t count;
};

TEST(ParallelForTest, RunsEveryIndexExactlyOnce)
{
    EXPECT_GE(ParallelThreadCount(), 1u);
    EXPECT_LE(ParallelThreadCount(), kMaxParallelThreads);
    for (const size_t count : {0, 1, 2, 3, 8, 9, 1000}) {
        for (int round = 0; round < 20; ++round) {
            Tally tally(count);
            ParallelFor(count, [&](size_t i) { tally.Run(i); });
            EXPECT_TRUE(tally.EachOnce()) << count;
        }
    }
}

// Workers wake one another: a job whose first pieces each hold their thread until every thread of
// the pool has one must still finish, whatever the count.
TEST(ParallelForTest, EveryThreadJoinsAJob)
{
    const unsigned threads = ParallelThreadCount();
    for (const size_t count : {size_t{threads}, size_t{threads} + 1, size_t{threads} * 16}) {
        for (int round = 0; round < 20; ++round) {
            std::mutex mutex;
            std::condition_variable all;
            std::set<std::thread::id> holding;
            bool timedOut = false;
            ParallelFor(count, [&](size_t) {
                std::unique_lock lock(mutex);
                if (holding.size() >= threads)
                    return;
                holding.insert(std::this_thread::get_id());
                all.notify_all();
                if (!all.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return holding.size() >= threads; }))
                    timedOut = true;
            });
            ASSERT_FALSE(timedOut)
                << count << " pieces, " << holding.size() << " of " << threads << " threads joined";
        }
    }
}

// A call made while the pool is busy, from inside a piece or from another thread, runs on its
// own thread instead of waiting for the pool.
TEST(ParallelForTest, NestedAndConcurrentCallsFinish)
{
    Tally inner(64 * 32);
    ParallelFor(64, [&](size_t i) { ParallelFor(32, [&](size_t j) { inner.Run(i * 32 + j); }); });
    EXPECT_TRUE(inner.EachOnce());

    Tally a(5000), b(5000);
    std::thread other([&] {
        for (int round = 0; round < 50; ++round)
            ParallelFor(100, [&](size_t i) { a.Run(round * 100 + i); });
    });
    for (int round = 0; round < 50; ++round)
        ParallelFor(100, [&](size_t i) { b.Run(round * 100 + i); });
    other.join();
    EXPECT_TRUE(a.EachOnce());
    EXPECT_TRUE(b.EachOnce());
}

TEST(ParallelForTest, ExceptionReachesTheCallerAndThePoolStaysUsable)
{
    for (const size_t count : {2, 1000}) {
        Tally tally(count);
        try {
            ParallelFor(count, [&](size_t i) {
                tally.Run(i);
                if (i == count / 2)
                    throw std::runtime_error("piece " + std::to_string(i));
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "piece " + std::to_string(count / 2));
        }
        // Pieces may be skipped after the failure, never run twice.
        EXPECT_EQ(tally.runs[count / 2], 1);
        for (size_t i = 0; i < count; ++i)
            EXPECT_LE(tally.runs[i], 1);

        Tally after(count);
        ParallelFor(count, [&](size_t i) { after.Run(i); });
        EXPECT_TRUE(after.EachOnce());
    }
}

TEST(ParallelForTest, StartedJobRunsEveryIndexOnceByWait)
{
    for (const size_t count : {0, 1, 2, 9, 1000}) {
        Tally tally(count);
        ParallelJob job;
        job.Start(count, [&](size_t i) { tally.Run(i); });
        EXPECT_EQ(job.Pending(), true);
        job.Wait();
        EXPECT_FALSE(job.Pending());
        EXPECT_TRUE(tally.EachOnce()) << count;
        job.Wait(); // nothing left to wait for
    }
}

// A started job holds the pool: any other call finishes it first, from any thread, except
// from inside the job's own pieces, which run their calls alone.
TEST(ParallelForTest, StartedJobIsFinishedByOtherCalls)
{
    for (int round = 0; round < 20; ++round) {
        Tally started(500), nested(500 * 8), after(100);
        ParallelJob job;
        job.Start(500, [&](size_t i) {
            started.Run(i);
            ParallelFor(8, [&](size_t j) { nested.Run(i * 8 + j); });
        });
        ParallelFor(100, [&](size_t i) { after.Run(i); });
        if (ParallelThreadCount() > 1) { // on one core it waits for Wait
            EXPECT_TRUE(started.EachOnce());
            EXPECT_TRUE(nested.EachOnce());
        }
        EXPECT_TRUE(after.EachOnce());
        job.Wait();
        EXPECT_TRUE(started.EachOnce());
        EXPECT_TRUE(nested.EachOnce());

        Tally first(300), second(300), other(300);
        job.Start(300, [&](size_t i) { first.Run(i); });
        std::thread thread([&] { ParallelFor(300, [&](size_t i) { other.Run(i); }); });
        job.Start(300, [&](size_t i) { second.Run(i); }); // waits for the first
        EXPECT_TRUE(first.EachOnce());
        thread.join();
        job.Wait();
        EXPECT_TRUE(second.EachOnce());
        EXPECT_TRUE(other.EachOnce());
    }
}

TEST(ParallelForTest, StartedJobThrowsFromWait)
{
    for (const size_t count : {1, 2, 1000}) {
        ParallelJob job;
        job.Start(count, [&](size_t i) {
            if (i == count / 2)
                throw std::runtime_error("piece " + std::to_string(i));
        });
        EXPECT_THROW(job.Wait(), std::runtime_error);
        // The pool is free again, and a job destroyed unwaited drops its error.
        Tally tally(count);
        ParallelFor(count, [&](size_t i) { tally.Run(i); });
        EXPECT_TRUE(tally.EachOnce());
        {
            ParallelJob dropped;
            dropped.Start(count, [](size_t) { throw std::runtime_error("dropped"); });
        }
    }
}

#if defined(__GLIBC__)
// Blocks of a megabyte that pieces allocate come from the arenas, not a mapping each, and
// freeing them on the calling thread keeps the arenas' memory for the next job instead of
// handing it back to the kernel.
TEST(ParallelForTest, MemoryFreedAfterAJobStaysWithTheArenas)
{
    if (ParallelThreadCount() < 2)
        GTEST_SKIP() << "one core: no workers";
    ParallelFor(2, [](size_t) {});
    constexpr size_t kBlock = size_t{1} << 20;
    std::vector<std::unique_ptr<char[]>> blocks(64);
    const size_t mapped = mallinfo2().hblks;
    ParallelFor(blocks.size(), [&](size_t i) {
        blocks[i] = std::make_unique<char[]>(kBlock);
        blocks[i][kBlock - 1] = 1;
    });
    EXPECT_EQ(mallinfo2().hblks, mapped);
    const size_t held = mallinfo2().arena;
    blocks.clear();
    EXPECT_EQ(mallinfo2().arena, held);
}
#endif

} // namespace
} // namespace qx
