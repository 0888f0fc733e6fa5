// Requests that reach the running program over its socket: any bytes must be taken apart or
// refused without fault.
#include "app/single_instance.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> files;
    if (qx::ParseInstanceRequest(std::string_view(reinterpret_cast<const char*>(data), size),
                                 files)) {
        size_t total = 0;
        for (const auto& file : files)
            total += file.size();
        volatile size_t sink = total;
        (void)sink;
    }
    return 0;
}
