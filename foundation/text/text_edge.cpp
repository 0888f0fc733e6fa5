/*
 * Converts text between UTF-8 and 8-bit encodings, with UTF-16 as the middle form of the code-page
 * conversions. Stored bytes take one of two ways: the fixed symbol table, or an ICU converter that
 * each thread opens on first use and keeps. Text in a charset named from outside gets a converter
 * of its own for that one call. The ICU calls write into buffers sized for the worst case, which
 * are then cut to the length reported. Repairing bad UTF-8 is the same trip through UTF-16 and
 * back, while the check for valid UTF-8 scans the bytes itself and allocates nothing.
 */
#include "foundation/text/text_edge.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

namespace qx {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;
// Counts on kSymbol being the last enumerator. The count sizes the array in ConverterFor, which is
// indexed by enumerator value, so a code page added after kSymbol would index past its end.
constexpr size_t kCodePageCount = static_cast<size_t>(CodePage::kSymbol) + 1;

// The symbol font's characters by byte (0: none). Bytes below 0x20 are controls, kept as they
// are; the font's own pieces of large brackets and arrows take their Unicode forms.
constexpr std::array<char16_t, 224> kSymbolFrom20 = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A,
    0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA,
    0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80-0x9F: none
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// The name answered for kSymbol does not decide how symbol text reads: StoredToUtf8 and
// Utf8ToStored branch to the symbol table before they ask for a converter.
const char* IcuName(CodePage codePage)
{
    switch (codePage) {
    case CodePage::kWindows1250:
        return "windows-1250";
    case CodePage::kWindows1251:
        return "windows-1251";
    case CodePage::kWindows1253:
        return "windows-1253";
    case CodePage::kWindows1254:
        return "windows-1254";
    case CodePage::kWindows1255:
        return "windows-1255";
    case CodePage::kWindows1256:
        return "windows-1256";
    case CodePage::kWindows1257:
        return "windows-1257";
    case CodePage::kWindows1258:
        return "windows-1258";
    case CodePage::kWindows874:
        return "windows-874";
    case CodePage::kShiftJis:
        return "windows-31j";
    case CodePage::kGbk:
        return "windows-936";
    case CodePage::kHangul:
        return "windows-949";
    case CodePage::kBig5:
        return "windows-950";
    case CodePage::kMacRoman:
        return "macintosh";
    case CodePage::kWindows1252:
    case CodePage::kSymbol:
        break;
    }
    return "windows-1252";
}

// Lets unique_ptr own a converter: the cached ones close when their thread ends, the one in
// CharsetBytesToUtf8 on every return path.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One converter per code page and thread, opened on first use; null when ICU lacks it.
UConverter* ConverterFor(CodePage codePage)
{
    // Thread-local because an ICU converter carries conversion state and must not serve two
    // threads at once. The array keeps ownership, so callers must not close the pointer they get.
    thread_local std::array<std::unique_ptr<UConverter, ConverterCloser>, kCodePageCount> open;
    auto& converter = open[static_cast<size_t>(codePage)];
    if (!converter) {
        UErrorCode error = U_ZERO_ERROR;
        converter.reset(ucnv_open(IcuName(codePage), &error));
        // A failed open leaves the slot empty, so the next call for this code page tries again. On
        // success the substitute for characters the code page lacks is set to '?'; it stays set
        // through later resets.
        if (U_FAILURE(error))
            converter.reset();
        else
            ucnv_setSubstChars(converter.get(), "?", 1, &error);
    }
    // A cached converter keeps state from its last use, such as half of a two-byte character, so
    // it is put back to its initial state before each new text.
    if (converter)
        ucnv_reset(converter.get());
    return converter.get();
}

std::string Utf16ToUtf8(const std::u16string& text)
{
    // Three bytes a unit is the worst case: one unit outside the surrogates needs at most 3 bytes,
    // and a surrogate pair needs 4 where 6 are reserved. An unpaired surrogate becomes U+FFFD,
    // also 3 bytes.
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), kReplacement, nullptr, &error);
    out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    // A UTF-8 sequence never gives more units than it has bytes (4 bytes give a pair, 3 bytes one
    // unit), so one unit a byte is enough.
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), kReplacement, nullptr, &error);
    out.resize(U_SUCCESS(error) ? static_cast<size_t>(length) : 0);
    return out;
}

std::u16string SymbolToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The table starts at byte 0x20, hence the offset: byte 0x61 reads entry 0x41, which is
        // 0x03B1.
        const char16_t unit = byte < 0x20 ? byte : kSymbolFrom20[byte - 0x20];
        out += unit ? unit : static_cast<char16_t>(kReplacement);
    }
    return out;
}

// Works unit by unit, so a character outside the BMP, being two surrogates, comes out as two
// question marks.
std::string Utf16ToSymbol(const std::u16string& text)
{
    std::string out;
    for (const char16_t unit : text) {
        char byte = '?';
        if (unit < 0x20) {
            byte = static_cast<char>(unit);
        } else {
            // The first match wins where the table holds a character twice: 0x00AE stands at 0xD2
            // and 0xE2 and is written as 0xD2, so not every symbol byte survives a trip to UTF-8
            // and back. The zero entries cannot match, as units below 0x20 were handled above.
            for (size_t i = 0; i < kSymbolFrom20.size(); ++i) {
                if (kSymbolFrom20[i] == unit) {
                    byte = static_cast<char>(i + 0x20);
                    break;
                }
            }
        }
        out += byte;
    }
    return out;
}

} // namespace

CodePage CodePageOfRun(uint8_t sourceSet, uint8_t charSet)
{
    if (sourceSet == 1)
        return CodePage::kMacRoman;
    switch (charSet) {
    case 2:
        return CodePage::kSymbol;
    case 238:
        return CodePage::kWindows1250;
    case 204:
        return CodePage::kWindows1251;
    case 161:
        return CodePage::kWindows1253;
    case 162:
        return CodePage::kWindows1254;
    case 177:
        return CodePage::kWindows1255;
    case 178:
        return CodePage::kWindows1256;
    case 186:
        return CodePage::kWindows1257;
    case 163:
        return CodePage::kWindows1258;
    case 222:
        return CodePage::kWindows874;
    case 128:
        return CodePage::kShiftJis;
    case 134:
        return CodePage::kGbk;
    case 129:
        return CodePage::kHangul;
    case 136:
        return CodePage::kBig5;
    case 77:
        return CodePage::kMacRoman;
    default:
        return CodePage::kWindows1252;
    }
}

std::string StoredToUtf8(std::string_view bytes, CodePage codePage)
{
    if (bytes.empty())
        return {};
    if (codePage == CodePage::kSymbol)
        return Utf16ToUtf8(SymbolToUtf16(bytes));
    UConverter* converter = ConverterFor(codePage);
    // Two units a byte leave room for byte sequences that decode to a surrogate pair.
    std::u16string wide(bytes.size() * 2, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        converter ? ucnv_toUChars(converter, wide.data(), static_cast<int32_t>(wide.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &error)
                  : 0;
    // Bytes the code page leaves undefined do not lead here, since ICU's default callback
    // substitutes them without an error. In this branch the bytes 0x41 0xE9 become "A" and U+FFFD.
    if (!converter || U_FAILURE(error)) {
        // No converter at all: ASCII survives, the rest is unreadable.
        wide.clear();
        for (const char c : bytes)
            wide += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
    } else {
        wide.resize(static_cast<size_t>(length));
    }
    return Utf16ToUtf8(wide);
}

std::string Utf8ToStored(std::string_view utf8, CodePage codePage)
{
    if (utf8.empty())
        return {};
    const std::u16string wide = Utf8ToUtf16(utf8);
    if (codePage == CodePage::kSymbol)
        return Utf16ToSymbol(wide);
    UConverter* converter = ConverterFor(codePage);
    // Four bytes a unit is more than the one or two bytes a character takes in these code pages.
    std::string out(wide.size() * 4, '\0');
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        converter ? ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                    wide.data(), static_cast<int32_t>(wide.size()), &error)
                  : 0;
    // The same fallback as in StoredToUtf8, with '?' for each unit beyond ASCII, so a surrogate
    // pair gives two.
    if (!converter || U_FAILURE(error)) {
        out.clear();
        for (const char16_t unit : wide)
            out += unit < 0x80 ? static_cast<char>(unit) : '?';
        return out;
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

bool CharsetBytesToUtf8(std::string_view bytes, std::string_view charset, std::string& utf8)
{
    std::string name(charset);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // UTF-8 needs no converter; repairing it also covers input that is only partly valid.
    if (name == "utf-8" || name == "utf8") {
        utf8 = ValidUtf8(bytes);
        return true;
    }
    // The two sets differ in 0x80-0x9F, where ISO-8859-1 has control codes and Windows-1252 has
    // printable signs such as curly quotes. Only these exact spellings are redirected; other names
    // go to ICU as given.
    if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii")
        name = "windows-1252";
    UErrorCode error = U_ZERO_ERROR;
    // Opened for each call, because the per-thread cache is indexed by CodePage and cannot hold an
    // arbitrary name.
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name.c_str(), &error));
    if (U_FAILURE(error) || !converter)
        return false;
    std::u16string wide(bytes.size() * 2 + 2, u'\0');
    const int32_t length =
        ucnv_toUChars(converter.get(), wide.data(), static_cast<int32_t>(wide.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &error);
    // Leaves before `utf8` is assigned, which keeps the promise that a failed call does not touch
    // it.
    if (U_FAILURE(error))
        return false;
    wide.resize(static_cast<std::size_t>(length));
    utf8 = Utf16ToUtf8(wide);
    return true;
}

std::string StringTableToUtf8(std::string_view text)
{
    return StoredToUtf8(text, CodePage::kWindows1252);
}

std::string FileNameToUtf8(const std::filesystem::path& path)
{
    // The result is for reading: a name whose bytes are not valid UTF-8 gets U+FFFD in places and
    // no longer names the same file, so keep the path itself for opening.
    return ValidUtf8(path.native());
}

std::filesystem::path Utf8ToFileName(std::string_view utf8)
{
    // The bytes go into the path unchecked and unchanged, unlike the other direction, which
    // repairs them.
    return std::filesystem::path(std::string(utf8));
}

std::string ValidUtf8(std::string_view text)
{
    // Valid UTF-8 and UTF-16 map one to one, so valid text comes back byte for byte. The bytes
    // "a", 0xFF, "b" come back as five: "a", EF BF BD, "b".
    return Utf16ToUtf8(Utf8ToUtf16(text));
}

bool IsAscii(std::string_view text)
{
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // as small. Empty text counts as ASCII.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsValidUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        // Runs of ASCII pass eight bytes at a time.
        if (i + 8 <= size) {
            // Copied with memcpy because the position need not be aligned for a 64-bit read. The
            // mask tests the top bit of all eight bytes, so byte order makes no difference; one
            // high bit sends the scan to the step-by-step path below.
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The well-formed sequences: no overlong forms, no surrogates, nothing past U+10FFFF.
        size_t length = 0;
        // The bounds apply to the second byte only; later bytes take the full range 0x80-0xBF.
        // Four leads narrow them: after 0xE0 a second byte below 0xA0 would be overlong, after
        // 0xED one above 0x9F would be a surrogate (ED A0 80 is U+D800), after 0xF0 one below 0x90
        // is overlong, and after 0xF4 one above 0x8F passes U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            // Reached by continuation bytes without a lead (0x80-0xBF), by 0xC0 and 0xC1, which
            // could only begin overlong forms, and by 0xF5-0xFF.
            return false;
        }
        // The length test comes first, so the bytes read here and in the loop below lie inside the
        // text; a sequence cut off at the end is invalid.
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace qx
