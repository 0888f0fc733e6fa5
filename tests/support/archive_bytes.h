// Test helpers for byte-exact archive checks.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/archive.h"

namespace qx::test {

using Bytes = std::vector<uint8_t>;

// The bytes `write` stores into a fresh in-memory archive.
inline Bytes StoredBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Bytes();
}

inline Bytes Hex(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

}  // namespace qx::test
