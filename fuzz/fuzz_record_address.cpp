// The "Storage Location/URL" text of imported records: every text gives a plan whose target
// is empty exactly when there is nothing to open, holds no control character, and can never
// pass for an option of the opener.
#include "database/record_address.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qx::AddressPlan plan = qx::PlanAddress(text, "/base");
    if ((plan.kind == qx::AddressPlan::none) != plan.target.empty())
        std::abort();
    for (char c : plan.target)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            std::abort();
    if (!plan.target.empty() && plan.target[0] == '-')
        std::abort();
    return 0;
}
