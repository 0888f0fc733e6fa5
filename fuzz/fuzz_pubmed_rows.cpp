// PubMed search rows archives (the "Default Query" value and saved expressions): any bytes
// load to at most 17 rows or leave the rows as they were; loaded rows build a query.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/pubmed/pubmed_query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::PubMedSearchRows rows;
    rows.Attach();
    rows.ResetToDefault();
    if (rows.LoadFromBytes(std::vector<uint8_t>(data, data + size))) {
        if (rows.GetRowCount() < 1 || rows.GetRowCount() > qx::kMaxSearchItemRows)
            __builtin_trap();
        rows.BuildQuery();
        qx::PubMedSearchRows again;
        again.Attach();
        if (!again.LoadFromBytes(rows.ToBytes()) || again.GetRowCount() != rows.GetRowCount())
            __builtin_trap();
    } else if (rows.GetRowCount() != 4) {
        __builtin_trap();
    }
    return 0;
}
