// Key bytes as spaced upper-case hexadecimal ("43 4F 54 45"), for golden key tests.
#pragma once

#include <cstdio>
#include <string>

namespace qx::test {

inline std::string KeyHex(const std::string& bytes)
{
    std::string out;
    char cell[4];
    for (unsigned char c : bytes) {
        std::snprintf(cell, sizeof cell, out.empty() ? "%02X" : " %02X", c);
        out += cell;
    }
    return out;
}

} // namespace qx::test
