#include "database/page_cache_setting.h"

#include <gtest/gtest.h>

#include "database/storage/page_cache.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// The setting sizes a cache in megabytes, kept within 4 MB and 4 GB; unset, the default.
TEST(PageCacheSetting, SizesTheCacheWithinItsRange)
{
    test::ScopedConfigDir config;
    PageCache cache(1);
    ApplyPageCacheSetting(cache);
    EXPECT_EQ(cache.ByteLimit(), PageCache::kDefaultByteLimit);
    const struct {
        int megabytes;
        size_t bytes;
    } cases[] = {{100, size_t{100} << 20},
                 {1, size_t{4} << 20},
                 {-5, size_t{4} << 20},
                 {1 << 20, size_t{4096} << 20}};
    for (const auto& c : cases) {
        settings::PageCacheMegabytes.Set(c.megabytes);
        ApplyPageCacheSetting(cache);
        EXPECT_EQ(cache.ByteLimit(), c.bytes) << c.megabytes;
    }
}

} // namespace
} // namespace qx
