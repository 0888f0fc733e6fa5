// Unicode code points of the upper half (bytes 128-255) of the single-byte code page that a
// Windows character set number names. Used where output must name characters rather than
// bytes (HTML character references).
//
// Charsets 0 (ANSI) and 1 (default) answer the byte value itself: the output of Latin text
// stays as it always was, and readers take references 128-159 as Windows-1252. The same holds
// for double-byte charsets (Japanese, Chinese, Korean), whose single bytes name no character,
// and for unknown charsets. Bytes a code page leaves undefined also answer the byte value.
#pragma once

#include <cstdint>

namespace qx {

// Windows character set numbers that name code pages of their own.
namespace Charset {
inline constexpr std::uint8_t kAnsi = 0;
inline constexpr std::uint8_t kDefault = 1;
inline constexpr std::uint8_t kSymbol = 2;
inline constexpr std::uint8_t kMac = 77;
inline constexpr std::uint8_t kShiftJis = 128;
inline constexpr std::uint8_t kHangul = 129;
inline constexpr std::uint8_t kJohab = 130;
inline constexpr std::uint8_t kGb2312 = 134;
inline constexpr std::uint8_t kBig5 = 136;
inline constexpr std::uint8_t kGreek = 161;
inline constexpr std::uint8_t kTurkish = 162;
inline constexpr std::uint8_t kVietnamese = 163;
inline constexpr std::uint8_t kHebrew = 177;
inline constexpr std::uint8_t kArabic = 178;
inline constexpr std::uint8_t kBaltic = 186;
inline constexpr std::uint8_t kRussian = 204;
inline constexpr std::uint8_t kThai = 222;
inline constexpr std::uint8_t kEastEurope = 238;
inline constexpr std::uint8_t kOem = 255;
} // namespace Charset

// The code point of `byte` (128-255) in the code page of `charset`; bytes below 128 answer
// themselves. Never fails.
std::uint32_t UpperByteCodePoint(std::uint8_t charset, std::uint8_t byte);

} // namespace qx
