#include "output/charset_code_points.h"

#include <array>
#include <map>
#include <mutex>

#include <unicode/ucnv.h>

namespace qx {

namespace {

using UpperHalf = std::array<std::uint32_t, 128>;

// The symbol font's upper half; 0 where the font has no character (the byte value is kept).
constexpr UpperHalf kSymbolUpperHalf = {
    // 0x80-0x9F: no characters
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    0x20AC,
    0x03D2,
    0x2032,
    0x2264,
    0x2044,
    0x221E,
    0x0192,
    0x2663,
    0x2666,
    0x2665,
    0x2660,
    0x2194,
    0x2190,
    0x2191,
    0x2192,
    0x2193,
    // 0xB0
    0x00B0,
    0x00B1,
    0x2033,
    0x2265,
    0x00D7,
    0x221D,
    0x2202,
    0x2022,
    0x00F7,
    0x2260,
    0x2261,
    0x2248,
    0x2026,
    0x23D0,
    0x23AF,
    0x21B5,
    // 0xC0
    0x2135,
    0x2111,
    0x211C,
    0x2118,
    0x2297,
    0x2295,
    0x2205,
    0x2229,
    0x222A,
    0x2283,
    0x2287,
    0x2284,
    0x2282,
    0x2286,
    0x2208,
    0x2209,
    // 0xD0
    0x2220,
    0x2207,
    0x00AE,
    0x00A9,
    0x2122,
    0x220F,
    0x221A,
    0x22C5,
    0x00AC,
    0x2227,
    0x2228,
    0x21D4,
    0x21D0,
    0x21D1,
    0x21D2,
    0x21D3,
    // 0xE0
    0x25CA,
    0x2329,
    0x00AE,
    0x00A9,
    0x2122,
    0x2211,
    0x239B,
    0x239C,
    0x239D,
    0x23A1,
    0x23A2,
    0x23A3,
    0x23A7,
    0x23A8,
    0x23A9,
    0x23AA,
    // 0xF0
    0,
    0x232A,
    0x222B,
    0x2320,
    0x23AE,
    0x2321,
    0x239E,
    0x239F,
    0x23A0,
    0x23A4,
    0x23A5,
    0x23A6,
    0x23AB,
    0x23AC,
    0x23AD,
    0,
};

// ICU converter names of the single-byte code pages; null where the byte value is kept.
const char* ConverterName(std::uint8_t charset)
{
    switch (charset) {
    case Charset::kMac:
        return "macos-0_2-10.2";
    case Charset::kGreek:
        return "windows-1253";
    case Charset::kTurkish:
        return "windows-1254";
    case Charset::kVietnamese:
        return "windows-1258";
    case Charset::kHebrew:
        return "windows-1255";
    case Charset::kArabic:
        return "windows-1256";
    case Charset::kBaltic:
        return "windows-1257";
    case Charset::kRussian:
        return "windows-1251";
    case Charset::kThai:
        return "windows-874-2000";
    case Charset::kEastEurope:
        return "windows-1250";
    case Charset::kOem:
        return "ibm-437_P100-1995";
    default:
        return nullptr;
    }
}

UpperHalf BuildUpperHalf(const char* converterName)
{
    UpperHalf table{};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(converterName, &status);
    if (U_FAILURE(status) || converter == nullptr)
        return table;
    for (int i = 0; i < 128; ++i) {
        const char byte = static_cast<char>(128 + i);
        UChar units[4];
        status = U_ZERO_ERROR;
        ucnv_reset(converter);
        // Unmapped bytes must fail rather than turn into a substitute character.
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        const int32_t count = ucnv_toUChars(converter, units, 4, &byte, 1, &status);
        if (U_SUCCESS(status) && count == 1 && units[0] != 0xFFFD && units[0] != 0x1A) {
            table[static_cast<std::size_t>(i)] = units[0];
        }
    }
    ucnv_close(converter);
    return table;
}

const UpperHalf& TableFor(const char* converterName)
{
    static std::mutex mutex;
    static std::map<const char*, UpperHalf> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = tables.find(converterName);
    if (found == tables.end()) {
        found = tables.emplace(converterName, BuildUpperHalf(converterName)).first;
    }
    return found->second;
}

} // namespace

std::uint32_t UpperByteCodePoint(std::uint8_t charset, std::uint8_t byte)
{
    if (byte < 128)
        return byte;
    const std::size_t index = static_cast<std::size_t>(byte - 128);
    std::uint32_t mapped = 0;
    if (charset == Charset::kSymbol) {
        mapped = kSymbolUpperHalf[index];
    } else if (const char* name = ConverterName(charset)) {
        mapped = TableFor(name)[index];
    }
    return mapped != 0 ? mapped : byte;
}

} // namespace qx
