// System Specific collation: ICU collation keys for the user's locale (the root collation
// when the locale is C or POSIX).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qx {

// The key of flattened text s (its marker bytes dropped, each run's characters decoded with
// the marker's code page, then cut to n bytes' worth of text): at most n - 1 bytes and a NUL
// in dest. Flags bit 1 ignores case; bit 0 has no effect. Answers dest.
char* MakeSystemSortKey(char* dest, size_t n, const char* s, unsigned flags);

// 102 in the low byte; the high byte follows ICU's collator version and the locale, so keys
// built by another ICU or for another locale are noticed.
uint16_t SystemSortVersion();

} // namespace qx
