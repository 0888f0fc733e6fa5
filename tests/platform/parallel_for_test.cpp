#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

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

} // namespace
} // namespace qx
