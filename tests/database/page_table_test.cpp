#include "database/storage/page_table.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace qx {
namespace {

PageBuffer* Fake(uint32_t n)
{
    return reinterpret_cast<PageBuffer*>(uintptr_t{n} * 16);
}

// Random sets and erases against a standard map, over key ranges small enough that runs wrap
// round the end of the array and erasing from the middle of a run must move its tail back.
TEST(PageTable, AgreesWithAMapThroughGrowthAndErases)
{
    for (const uint32_t range : {40u, 300u, 5000u}) {
        PageTable table;
        std::unordered_map<uint32_t, PageBuffer*> model;
        std::mt19937 random(range);
        for (int step = 0; step < 40000; ++step) {
            // Offsets as a paged file has them: the header area, then whole slots.
            const uint32_t offset = 1024 + 1280 * (random() % range);
            if (random() % 3 == 0) {
                table.Erase(offset);
                model.erase(offset);
            } else {
                table.Set(offset, Fake(step + 1));
                model[offset] = Fake(step + 1);
            }
            if (step % 97 == 0) {
                ASSERT_EQ(table.Size(), model.size());
                for (uint32_t k = 0; k < range; ++k) {
                    const uint32_t probe = 1024 + 1280 * k;
                    const auto it = model.find(probe);
                    ASSERT_EQ(table.Find(probe), it == model.end() ? nullptr : it->second) << probe;
                }
            }
        }
    }
}

TEST(PageTable, EmptyOrClearedTableFindsNothingAndIgnoresErase)
{
    PageTable table;
    EXPECT_EQ(table.Find(1024), nullptr);
    table.Erase(1024);
    EXPECT_EQ(table.Size(), 0u);
    for (uint32_t k = 0; k < 100; ++k)
        table.Set(1024 + 1280 * k, Fake(k + 1));
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(1024), nullptr);
    table.Erase(1024);
    table.Set(2304, Fake(7));
    EXPECT_EQ(table.Find(2304), Fake(7));
}

} // namespace
} // namespace qx
