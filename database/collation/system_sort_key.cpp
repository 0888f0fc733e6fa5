/*
 * Builds sort keys with ICU for text that mixes characters of several code pages, and a version
 * number for such keys. The text is decoded run by run to UTF-16, then a collator that is opened
 * on first use and kept from then on turns it into a key, cut to the caller's buffer. The version
 * is hashed from the same collator, so it describes the keys being built.
 */
#include "database/collation/system_sort_key.h"

#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qx {
namespace {

// One more since the marker of any other set reads as Vietnamese (1258), as the tables do.
constexpr uint16_t kSystemVersionBase = 103;

// The user's locale; C and POSIX carry no collation preference, so they get the root order.
const char* CollationLocale()
{
    const char* locale = uloc_getDefault();
    if (!locale || !*locale || std::strcmp(locale, "en_US_POSIX") == 0 ||
        std::strcmp(locale, "c") == 0)
        return "";
    return locale;
}

// The locale is read once, at the first call; a later change of the default locale has no effect.
// If its collator cannot be opened the root one is tried, and null is answered when that fails
// too, so callers must test for it.
UCollator* Collator()
{
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open(CollationLocale(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            opened = ucol_open("", &status);
        }
        return opened;
    }();
    return collator;
}

// Code page of a script marker (Windows character sets, then the Macintosh scripts).
const char* CodePageOfMarker(uint8_t marker)
{
    // The marker bytes do not follow code page numbers, as 0x91 is 949 and 0x92 is 936. A marker
    // not listed is read as windows-1252.
    switch (marker) {
    case 0x82:
        return "macintosh";
    case 0x90:
        return "windows-932";
    case 0x91:
        return "windows-949";
    case 0x92:
        return "windows-936";
    case 0x93:
        return "windows-950";
    case 0x94:
        return "windows-1253";
    case 0x95:
        return "windows-1254";
    case 0x96:
        return "windows-1255";
    case 0x97:
        return "windows-1256";
    case 0x98:
        return "windows-1257";
    case 0x99:
        return "windows-1251";
    case 0x9A:
        return "windows-874";
    case 0x9B:
        return "windows-1250";
    case 0xFF:
        return "windows-1258";
    default:
        return "windows-1252";
    }
}

constexpr uint8_t kSymbolMarker = 0x83;
constexpr UChar kSymbolPrivateUse = 0xF000; // where symbol fonts put their characters

void AppendDecoded(std::u16string& out, uint8_t marker, const std::string& bytes)
{
    // Symbol characters have no code page here; 0x61 becomes U+F061.
    if (marker == kSymbolMarker) {
        for (unsigned char c : bytes)
            out.push_back(static_cast<char16_t>(kSymbolPrivateUse + c));
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(CodePageOfMarker(marker), &status);
    // Without a converter each byte becomes the code point of the same value, so the text still
    // takes part in the key.
    if (U_FAILURE(status)) {
        for (unsigned char c : bytes)
            out.push_back(c);
        return;
    }
    std::vector<UChar> buffer(bytes.size() * 2 + 2);
    const int32_t length =
        ucnv_toUChars(converter, buffer.data(), static_cast<int32_t>(buffer.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &status);
    ucnv_close(converter);
    if (U_SUCCESS(status))
        out.append(reinterpret_cast<const char16_t*>(buffer.data()), static_cast<size_t>(length));
}

// Drops the markers and decodes each run of characters with its marker's code page; the
// text without markers is cut to n bytes first.
std::u16string DecodeFlattened(const char* source, size_t n)
{
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    std::u16string out;
    std::string run;
    uint8_t runMarker = 0;
    size_t taken = 0;
    // The limit counts characters, not source bytes: a marker and its character take two bytes but
    // add one to taken.
    for (size_t i = 0; s[i] != 0 && taken < n; ++taken) {
        uint8_t marker = 0;
        uint8_t c = s[i];
        if (c >= 0x80) {
            if (s[i + 1] == 0)
                break;
            marker = c;
            c = s[i + 1];
            i += 2;
        } else {
            ++i;
        }
        // Bytes under one marker are decoded together, so a double-byte page such as windows-932
        // sees both halves of a character. The run must be flushed before anything else is
        // appended, or the order of the text would change.
        if (marker != runMarker && !run.empty()) {
            AppendDecoded(out, runMarker, run);
            run.clear();
        }
        runMarker = marker;
        if (marker == 0)
            out.push_back(c);
        else
            run.push_back(static_cast<char>(c));
    }
    if (!run.empty())
        AppendDecoded(out, runMarker, run);
    return out;
}

} // namespace

char* MakeSystemSortKey(char* dest, size_t n, const char* s, unsigned flags)
{
    if (n == 0)
        return dest;
    dest[0] = '\0';
    UCollator* collator = Collator();
    if (!collator)
        return dest;
    const std::u16string text = DecodeFlattened(s, n);
    // Strength is a setting of the shared collator, so it is set on each call; otherwise the
    // choice of an earlier call would still hold.
    ucol_setStrength(collator, (flags & 2) ? UCOL_SECONDARY : UCOL_TERTIARY);
    const auto* chars = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const auto capacity = static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
    const int32_t needed =
        ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(dest), capacity);
    // ICU answers the full key size, NUL included, even when the buffer is too small. With n of 8
    // and a size of 20, the key is built again in the larger buffer and its first 7 bytes are
    // kept. A size of 0 leads to an empty key.
    if (needed <= capacity && needed > 0)
        return dest;
    // Too long: build it whole and cut it.
    std::vector<uint8_t> whole(static_cast<size_t>(needed) + 1);
    ucol_getSortKey(collator, chars, length, whole.data(), static_cast<int32_t>(whole.size()));
    const size_t keep = std::min(n - 1, std::strlen(reinterpret_cast<const char*>(whole.data())));
    std::memcpy(dest, whole.data(), keep);
    dest[keep] = '\0';
    return dest;
}

uint16_t SystemSortVersion()
{
    UCollator* collator = Collator();
    uint32_t hash = 2166136261u; // FNV-1a over the collator version and the locale name
    const auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
    if (collator) {
        UVersionInfo version;
        ucol_getVersion(collator, version);
        for (uint8_t byte : version)
            mix(byte);
        UErrorCode status = U_ZERO_ERROR;
        const char* actual = ucol_getLocaleByType(collator, ULOC_ACTUAL_LOCALE, &status);
        // If the locale name cannot be had, the hash rests on the version bytes alone.
        for (const char* p = (U_SUCCESS(status) && actual) ? actual : ""; *p; ++p)
            mix(static_cast<uint8_t>(*p));
    }
    // The high byte runs from 1 to 250 and the low byte stays 103, so results lie between 359 and
    // 64103 and fit 16 bits. The hash does not see a change in the decoding above; only the base
    // constant can mark one.
    return static_cast<uint16_t>(kSystemVersionBase + 256u * (1u + hash % 250u));
}

} // namespace qx
