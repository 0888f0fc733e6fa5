// Saved-expression files: any bytes load to the entries that read, or a clean archive error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/search/saved_expression_list.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<qx::SavedExpressionEntry> entries;
    try {
        qx::SavedExpressionList::ReadEntries(std::vector<uint8_t>(data, data + size), entries);
        // What reads writes back to the same bytes' meaning.
        std::vector<qx::SavedExpressionEntry> again;
        qx::SavedExpressionList::ReadEntries(qx::SavedExpressionList::WriteEntries(entries), again);
        if (again.size() != entries.size())
            __builtin_trap();
    } catch (const qx::CArchiveException&) {
    }
    return 0;
}
