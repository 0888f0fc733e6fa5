// Duplicate options come from a database's DUPE object and from the settings file: loading
// must end in an archive exception or a whole object within its limits, and a loaded object
// must give keys of at most 255 bytes for any record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/index/duplicate_key.h"
#include "database/index/duplicate_options.h"
#include "foundation/profile_items.h"
#include "foundation/text/stop_word_list.h"

namespace {

struct LongRecord : qx::DuplicateKeySource {
    int ResolveFieldRole(int code) const override { return code >= 250 ? 1 + code % 45 : code; }
    std::string_view FieldText(int field) const override
    {
        return field % 2 ? text : std::string_view("1990.");
    }
    std::string text = std::string(300, 'a') + " The, Smith, J.; " + std::string(100, 'z');
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    qx::DuplicateOptions options = qx::DuplicateOptions::Default();
    if (!qx::LoadFromBytes(bytes, options)) {
        if (options.IsDifferent(qx::DuplicateOptions::Default()))
            __builtin_trap();
        return 0;
    }
    if (options.fieldCount > qx::kMaxDuplicateFields)
        __builtin_trap();
    const qx::StopWordList authors("van"), generic("The");
    const std::string key = qx::MakeDuplicateKey(options, LongRecord(), {authors, generic});
    if (key.size() > qx::kMaxDuplicateKey)
        __builtin_trap();
    return 0;
}
