/*
 * Turns the page cache setting, in megabytes, into the byte limit of a cache.
 */
#include "database/page_cache_setting.h"

#include <algorithm>

#include "database/storage/page_cache.h"

namespace qx {

namespace settings {
CProfileInt PageCacheMegabytes("Database Settings", "Page Cache Megabytes",
                               static_cast<int>(PageCache::kDefaultByteLimit >> 20));
}

size_t PageCacheBytesSetting()
{
    // Widened to size_t before the shift, because 4096 MB would overflow an int.
    return static_cast<size_t>(std::clamp(settings::PageCacheMegabytes.Get(), 4, 4096)) << 20;
}

void ApplyPageCacheSetting(PageCache& cache)
{
    cache.SetByteLimit(PageCacheBytesSetting());
}

void ApplyPageCacheSetting()
{
    ApplyPageCacheSetting(PageCache::Instance());
}

} // namespace qx
