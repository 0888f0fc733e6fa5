// The setting that sizes the program's page cache ("Database Settings", "Page Cache
// Megabytes"): the memory every open database's index and record pages share.
#pragma once

#include <cstddef>

#include "foundation/profile_items.h"

namespace qx {

class PageCache;

namespace settings {
extern CProfileInt PageCacheMegabytes;
}

// The setting's bytes, kept between 4 MB and 4 GB.
size_t PageCacheBytesSetting();
// Sizes the cache from the setting: the program's is sized once at start-up.
void ApplyPageCacheSetting(PageCache& cache);
void ApplyPageCacheSetting();

} // namespace qx
