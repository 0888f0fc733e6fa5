#include "foundation/text/stored_letters.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

#include "foundation/styled_string.h"
#include "foundation/text/char_tables.h"
#include "foundation/text/text_edge.h"

namespace qx {
namespace {

constexpr size_t kCodePageCount = static_cast<size_t>(CodePage::kSymbol) + 1;

bool IsDoubleBytePage(CodePage page)
{
    return page == CodePage::kShiftJis || page == CodePage::kGbk || page == CodePage::kHangul ||
           page == CodePage::kBig5;
}

// The class of one Unicode character; U+FFFD (what the converter gives for bytes it cannot
// read) is no letter.
StoredChar ClassOf(UChar32 c, std::uint8_t length)
{
    StoredChar out;
    out.length = length;
    if (c < 0 || c == 0xFFFD)
        return out;
    out.codePoint = static_cast<char32_t>(c);
    // A combining mark (Vietnamese stores "ệ" as "ê" and a dot below) belongs to its word.
    out.letterOrDigit = u_isUAlphabetic(c) || u_isdigit(c) ||
                        (U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_MC_MASK)) != 0;
    out.upper = u_isupper(c) || u_istitle(c);
    out.caseless = u_isUAlphabetic(c) && !u_hasBinaryProperty(c, UCHAR_CASED);
    out.mark = (U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK)) != 0;
    return out;
}

// The character that `bytes` decode to in `page`, or -1 when they are not exactly one.
UChar32 DecodeOne(std::string_view bytes, CodePage page)
{
    const std::string utf8 = StoredToUtf8(bytes, page);
    int32_t i = 0;
    UChar32 c = -1;
    U8_NEXT(utf8.data(), i, static_cast<int32_t>(utf8.size()), c);
    return i == static_cast<int32_t>(utf8.size()) ? c : -1;
}

// The one byte that `c` is in `page`, or `fallback` when it is not one byte there.
char EncodeOne(UChar32 c, CodePage page, char fallback)
{
    if (c < 0)
        return fallback;
    char utf8[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(utf8, length, U8_MAX_LENGTH, c, error);
    if (error)
        return fallback;
    const std::string bytes = Utf8ToStored(std::string_view(utf8, length), page);
    return bytes.size() == 1 && bytes[0] != '?' ? bytes[0] : fallback;
}

// Classes of the 256 bytes of a single-byte page, built once per page.
const std::array<StoredChar, 256>& ByteTable(CodePage page)
{
    static std::array<std::array<StoredChar, 256>, kCodePageCount> tables;
    static std::array<std::once_flag, kCodePageCount> built;
    const auto index = static_cast<size_t>(page);
    std::call_once(built[index], [&] {
        auto& table = tables[index];
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            StoredChar& entry = table[byte];
            entry.upperByte = entry.lowerByte = c;
            if (page == CodePage::kWindows1252) {
                // The program's own Windows-1252 tables, which the stored keys follow.
                entry.letterOrDigit = IsLetterOrDigitChar(c);
                entry.upper = IsUpperCaseChar(c);
                entry.upperByte = CharToUpper(c);
                entry.lowerByte = CharToLower(c);
                const UChar32 decoded = DecodeOne(std::string_view(&c, 1), page);
                entry.codePoint =
                    decoded > 0 && decoded != 0xFFFD ? static_cast<char32_t>(decoded) : 0;
                continue;
            }
            const UChar32 decoded = DecodeOne(std::string_view(&c, 1), page);
            entry = ClassOf(decoded, 1);
            entry.upperByte = EncodeOne(u_toupper(decoded), page, c);
            entry.lowerByte = EncodeOne(u_tolower(decoded), page, c);
        }
    });
    return tables[index];
}

} // namespace

bool IsLeadByte(CodePage page, unsigned char byte)
{
    switch (page) {
    case CodePage::kShiftJis:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case CodePage::kGbk:
    case CodePage::kHangul:
    case CodePage::kBig5:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

bool IsCombiningMarkByte(CodePage page, unsigned char byte)
{
    if (IsDoubleBytePage(page) || page == CodePage::kWindows1252)
        return false;
    return ByteTable(page)[byte].mark;
}

std::vector<StoredChar> ReadStoredChars(const CStyledString& text)
{
    const std::string& bytes = text.GetText();
    const FormatRunArray& runs = text.GetRuns();
    std::vector<StoredChar> chars;
    chars.reserve(bytes.size());
    size_t pos = 0;
    int run = 0;
    size_t runEnd = runs.IsEmpty() ? bytes.size() : static_cast<size_t>(runs[0].length);
    while (pos < bytes.size()) {
        while (run + 1 < runs.GetSize() && pos >= runEnd) {
            ++run;
            runEnd += static_cast<size_t>(std::max(runs[run].length, 0));
        }
        const CodePage page = runs.IsEmpty()
                                  ? CodePage::kWindows1252
                                  : CodePageOfRun(runs[run].sourceSet, runs[run].charSet);
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        StoredChar one;
        if (IsDoubleBytePage(page) && byte >= 0x80) {
            // A lead byte and its trail byte are one character; the pages' other high bytes
            // (Japanese half-width kana) stand alone. None of them changes case.
            if (IsLeadByte(page, byte) && pos + 1 < bytes.size()) {
                one = ClassOf(DecodeOne(std::string_view(&bytes[pos], 2), page), 2);
            } else {
                one = ClassOf(DecodeOne(std::string_view(&bytes[pos], 1), page), 1);
                one.upperByte = one.lowerByte = bytes[pos];
            }
        } else if (page == CodePage::kSymbol) {
            // Symbol-font letters change case by changing glyphs: they keep their bytes.
            one = ClassOf(DecodeOne(std::string_view(&bytes[pos], 1), page), 1);
            one.upperByte = one.lowerByte = bytes[pos];
        } else {
            one = ByteTable(IsDoubleBytePage(page) ? CodePage::kWindows1252 : page)[byte];
        }
        chars.push_back(one);
        pos += one.length;
    }
    return chars;
}

} // namespace qx
