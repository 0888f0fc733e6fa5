// Lines of an automation script: any text splits into words or is refused with a ScriptError,
// and any word reads as an argument of each type the objects take, or is refused likewise.
#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/automation/automation_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    try {
        words = qx::ScriptWords(line);
    } catch (const qx::ScriptError&) {
        return 0;
    }
    for (const std::string& word : words) {
        if (word.starts_with("@"))
            continue; // names a file to read
        for (const char* type : {"s", "b", "n", "i", "ay", "o"}) {
            try {
                GVariant* value = qx::ScriptArgument(type, word);
                if (!g_variant_is_of_type(value, G_VARIANT_TYPE(type)))
                    __builtin_trap();
                g_variant_unref(g_variant_ref_sink(value));
            } catch (const qx::ScriptError&) {
            }
        }
    }
    return 0;
}
