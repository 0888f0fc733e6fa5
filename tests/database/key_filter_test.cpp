#include "database/index/key_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace qx {
namespace {

std::string KeyOf(uint64_t i)
{
    return "K" + std::to_string(i) + "\x01TITLE";
}

// Every key added passes, whatever the number of layers; few absent ones do.
TEST(KeyFilterTest, NeverRefusesAnAddedKeyAndPassesFewOthers)
{
    for (const size_t count : {size_t{0}, size_t{1}, size_t{40'000}, size_t{300'000}}) {
        SCOPED_TRACE(count);
        KeyFilter filter;
        filter.Reset();
        for (uint64_t i = 0; i < count; ++i)
            filter.Add(KeyFilter::Hash(KeyOf(i)));
        for (uint64_t i = 0; i < count; ++i)
            ASSERT_TRUE(filter.MayHold(KeyFilter::Hash(KeyOf(i)))) << i;
        size_t passed = 0;
        constexpr size_t kAbsent = 100'000;
        for (uint64_t i = 0; i < kAbsent; ++i)
            passed += filter.MayHold(KeyFilter::Hash(KeyOf(count + i))) ? 1 : 0;
        EXPECT_LT(passed, kAbsent / 30) << filter.LayerCount() << " layers";
        if (count == 0) {
            EXPECT_EQ(passed, 0u);
        }
        // Room grows with the keys, within a few bytes a key.
        EXPECT_LE(filter.Bytes(), 48 * 1024 + 3 * count);
    }
}

TEST(KeyFilterTest, UntrustedPassesEverythingAndHoldsNothing)
{
    KeyFilter filter;
    EXPECT_FALSE(filter.IsTrusted());
    EXPECT_TRUE(filter.MayHold(KeyFilter::Hash("anything")));

    filter.Reset();
    filter.Add(KeyFilter::Hash("kept"));
    EXPECT_FALSE(filter.MayHold(KeyFilter::Hash("other")));
    filter.Distrust();
    EXPECT_FALSE(filter.IsTrusted());
    EXPECT_EQ(filter.Bytes(), 0u);
    EXPECT_TRUE(filter.MayHold(KeyFilter::Hash("other")));
    filter.Add(KeyFilter::Hash("ignored")); // nothing to add to
    EXPECT_EQ(filter.Bytes(), 0u);

    // Reset forgets what was added before.
    filter.Reset();
    EXPECT_TRUE(filter.IsTrusted());
    EXPECT_FALSE(filter.MayHold(KeyFilter::Hash("kept")));
}

} // namespace
} // namespace qx
