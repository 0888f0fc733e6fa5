// Windows character set numbers, as styled text stores them and RTF output names them.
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

} // namespace qx
