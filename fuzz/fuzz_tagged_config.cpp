// Tagged-file import formats (".cfg" files): any text parses or is refused with a line number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/tagged/tagged_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const qx::TaggedConfig config = qx::ParseTaggedConfig(text);
        int16_t workform = 0;
        // The second lookup runs only when the first finds nothing; its callback accepts a
        // condition that has at least one value. The volatile store keeps the result in use.
        volatile bool found =
            config.FindType("Journal Article", workform) ||
            config.FindType("Meeting Abstract; Article", workform,
                            [](const std::string&, const std::vector<std::string>& values) {
                                return !values.empty();
                            });
        volatile std::size_t join = config.JoinFor(1).size() + config.JoinFor(45).size();
        (void)found;
        (void)join;
    } catch (const qx::TaggedConfigError& e) {
        if (e.GetLine() < 0)
            __builtin_trap();
    }
    return 0;
}
