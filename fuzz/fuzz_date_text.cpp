// Date texts typed by users or imported: every text must parse without fault.
#include "database/fields/date_value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each text is parsed under both season settings, since the flag is fixed when the DateValue
    // is constructed.
    for (bool seasonRanges : {true, false}) {
        qx::DateValue date(seasonRanges);
        date.Parse(text);
        const qx::DateValue query("1998-2000");
        // The volatile results keep the comparisons from being optimized away. IsBefore runs only
        // when Matches is false, and IsAfterOrSame only when both are.
        volatile bool sink =
            date.Matches(query) || date.IsBefore(query.start) || date.IsAfterOrSame(query);
        volatile uint32_t key = qx::PackDateKey(date.start) ^ qx::PackDateKey(date.end, false);
        (void)sink;
        (void)key;
    }
    return 0;
}
