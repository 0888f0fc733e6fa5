// The catalogue search's stored values (the rows archive of "Default Query" and saved
// expressions, the "Default Databases" selection and the host list): any bytes load within
// bounds or are refused, and whatever loads builds a query whose terms stay quoted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/z3950/z3950_query.h"
#include "foundation/profile_items.h"

namespace {

// Every unescaped quote of PQF text opens or closes a term: an odd count means a term escaped.
bool QuotesBalanced(const std::string& pqf)
{
    int quotes = 0;
    for (std::size_t i = 0; i < pqf.size(); ++i) {
        if (pqf[i] == '\\')
            ++i;
        else if (pqf[i] == '"')
            ++quotes;
    }
    return quotes % 2 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 3) {
    case 0: {
        qx::BkwrSearchItemRows rows;
        rows.ResetToDefault();
        if (rows.LoadFromBytes(bytes) &&
            (rows.GetRowCount() < 1 || rows.GetRowCount() > qx::kMaxSearchItemRows))
            __builtin_trap();
        if (!QuotesBalanced(qx::BuildPqf(rows.BuildQuery())))
            __builtin_trap();
        break;
    }
    case 1: {
        qx::BkwrHostList hosts;
        qx::BkwrSelection selection;
        if (qx::DefaultDatabasesFromBytes(bytes, hosts, selection))
            for (const qx::BkwrTarget& target : selection)
                if (!qx::IsSafeDatabaseId(target.database.id))
                    __builtin_trap();
        break;
    }
    default: {
        qx::BkwrHostList hosts;
        if (qx::LoadFromBytes(bytes, hosts))
            for (const qx::BkwrHost& host : hosts.Hosts())
                for (const qx::BkwrDatabase& database : host.databases)
                    if (!qx::IsSafeDatabaseId(database.id))
                        __builtin_trap();
        break;
    }
    }
    return 0;
}
