// Test helpers: record sets from and to lists of record numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "database/record_set.h"

namespace qx::test {

inline RecordSet SetOf(std::initializer_list<int32_t> members)
{
    RecordSet set;
    for (int32_t n : members)
        set.Add(n);
    return set;
}

inline std::vector<int32_t> Members(const RecordSet& set)
{
    std::vector<int32_t> out;
    for (int32_t n = set.NextMember(-1); n != -1; n = set.NextMember(n))
        out.push_back(n);
    return out;
}

} // namespace qx::test
