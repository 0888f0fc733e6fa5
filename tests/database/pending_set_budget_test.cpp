#include "database/index/pending_set_budget.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/storage/page_cache.h"

namespace qx {
namespace {

// A member that holds what it is told and frees it all when written.
class FakeSets : public PendingSets {
public:
    size_t bytes = 0;
    int writes = 0;
    PendingSetBudget* budget = nullptr;
    size_t place = 0;
    size_t PendingBytes() const override { return bytes; }
    void WritePending() override
    {
        ++writes;
        bytes = 0;
        budget->Report(place, 0);
    }
};

class CleanFile : public PageCacheClient {
public:
    void WritePage(PageBuffer& page) override { MarkPageClean(page); }
    bool IsWritable() const override { return true; }
};

// The program's cache limited to three more buffers than it holds, for the test's length.
class SmallProgramCache {
public:
    SmallProgramCache() : m_limit(PageCache::Instance().ByteLimit())
    {
        PageCache::Instance().SetByteLimit(PageCache::Instance().BytesInUse() +
                                           3 * PageCache::kBytesPerBuffer);
    }
    ~SmallProgramCache()
    {
        PageCache::Instance().Unregister(file);
        PageCache::Instance().SetByteLimit(m_limit);
    }
    CleanFile file;

private:
    size_t m_limit;
};

TEST(PendingSetBudgetTest, LimitDropsTo32MegabytesWhileTheProgramCacheIsFull)
{
    constexpr size_t kMegabyte = size_t{1} << 20;
    SmallProgramCache cache;
    struct Case {
        size_t limit;
        uint32_t pagesAdded; // before the case, one after another
        size_t writtenPast;  // the budget writes once its members hold more
    };
    // Below its limit the cache leaves the budget alone; full, and full while evicting, it
    // lowers a larger limit to 32 MB and leaves a smaller one.
    uint32_t added = 0;
    for (const Case& c : std::vector<Case>{{56 * kMegabyte, 0, 56 * kMegabyte},
                                           {56 * kMegabyte, 2, 56 * kMegabyte},
                                           {56 * kMegabyte, 1, 32 * kMegabyte},
                                           {56 * kMegabyte, 2, 32 * kMegabyte},
                                           {8 * kMegabyte, 0, 8 * kMegabyte}}) {
        for (uint32_t i = 0; i < c.pagesAdded; ++i, ++added)
            PageCache::Instance().Add(cache.file, 1024 + 2048 * added);
        PendingSetBudget budget(c.limit);
        FakeSets sets;
        sets.budget = &budget;
        sets.place = budget.Join(sets);
        EXPECT_FALSE(budget.Report(sets.place, c.writtenPast)) << added;
        ASSERT_TRUE(budget.Report(sets.place, c.writtenPast + 1)) << added;
        budget.WriteLargest();
        EXPECT_EQ(sets.writes, 1);
        EXPECT_EQ(budget.Used(), 0u);
    }
}

} // namespace
} // namespace qx
