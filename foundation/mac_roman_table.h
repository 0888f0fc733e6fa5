// MacRomanToWindowsTable: how each Macintosh Roman byte is shown on Windows.
//
// Entry b is (code, byte): code 0 = the Windows-1252 byte of the same character; code 1 = no
// Windows counterpart, the byte stays Macintosh; code 2 = the byte of the same character in the
// Symbol font. A fixed table: stored text must convert the same everywhere, whatever the locale.
#pragma once

#include <array>
#include <cstdint>

namespace qx {

struct MacCharEntry {
    uint8_t code;
    uint8_t byte;
};
using MacCharTable = std::array<MacCharEntry, 256>;

inline constexpr uint8_t kMacCodeWindows = 0;
inline constexpr uint8_t kMacCodeMacintosh = 1;
inline constexpr uint8_t kMacCodeSymbol = 2;

extern const MacCharTable MacRomanToWindowsTable;

} // namespace qx
