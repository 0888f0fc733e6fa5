// Call-number fields typed by users or imported: every text gives a bounded key.
#include "database/fields/call_number_key.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qx::CallNumberKey key = qx::MakeCallNumberKey(text);
    if (key.size() > qx::kMaxCallNumberKey || (!text.empty() && key.empty()))
        std::abort();
    return 0;
}
