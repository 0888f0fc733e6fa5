// Binary settings values come from the settings file, which a person may edit: loading them
// must end in an archive exception or a whole object, never a crash or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/index/sort_order.h"
#include "foundation/profile_items.h"
#include "foundation/text/stop_word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    qx::StopWordList list("kept");
    if (!qx::LoadFromBytes(bytes, list) && list != qx::StopWordList("kept"))
        __builtin_trap();
    qx::SortSpec spec;
    qx::LoadFromBytes(bytes, spec);
    return 0;
}
