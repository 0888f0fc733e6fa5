/*
 * Translates between the bytes of a character set and Unicode characters. For finds or builds the
 * codec of a set; the constructor fills a table of single bytes, for double-byte sets one of byte
 * pairs too, then derives a sorted reverse list from both. Decode reads the forward tables and
 * Encode mainly the reverse list, so ICU is needed just while building. A byte without a character
 * becomes kRawByteBase plus its value, which Encode turns back into that byte.
 */
#include "foundation/text/charset_codec.h"

#include <strings.h>

#include <algorithm>
#include <map>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include "foundation/text/symbol_font_table.h"
#include "platform/mutex.h"

namespace qx {
namespace {

// Marks a byte pair in the reverse list, above its 16 bits: the pair 0x81 0x40 is stored as
// 0x18140, whereas a single byte stays below 0x100.
constexpr std::uint32_t kTwoBytes = 0x10000;

// Control codes and DEL stand for themselves in every codec, so the builders skip them;
// BuildFromConverter also uses this to refuse another byte that decodes to a control.
bool IsFixedByte(unsigned byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// One ICU converter that stops at the first unmapped byte or character instead of
// substituting, so an undefined entry is seen as undefined.
class StrictConverter {
public:
    // On failure the converter stays null; ask IsOpen before the other methods, which hand the
    // pointer to ICU.
    explicit StrictConverter(const char* name)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(name, &status);
        if (U_FAILURE(status)) {
            if (m_converter)
                ucnv_close(m_converter);
            m_converter = nullptr;
            return;
        }
        ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                              &status);
    }
    ~StrictConverter()
    {
        if (m_converter)
            ucnv_close(m_converter);
    }
    StrictConverter(const StrictConverter&) = delete;
    StrictConverter& operator=(const StrictConverter&) = delete;

    bool IsOpen() const { return m_converter != nullptr; }

    // The one character the bytes make, 0 when they make none or more than one.
    char32_t ToCharacter(const char* bytes, int count)
    {
        UChar units[8];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(m_converter, units, 8, bytes, count, &status);
        if (U_FAILURE(status) || n <= 0)
            return 0;
        int32_t i = 0;
        UChar32 c = 0;
        // U16_NEXT joins a surrogate pair into one character; units left over afterwards mean the
        // bytes made more than one.
        U16_NEXT(units, i, n, c);
        // Characters of the raw-byte range (user-defined areas of the East Asian sets map
        // there) would read back as single bytes, so they count as undefined.
        const bool rawRange = c >= static_cast<UChar32>(CharsetCodec::kRawByteBase) &&
                              c <= static_cast<UChar32>(CharsetCodec::kRawByteBase + 0xFF);
        if (i != n || c == 0xFFFD || c == 0x1A || U_IS_SURROGATE(c) || rawRange)
            return 0;
        return static_cast<char32_t>(c);
    }

    // Whether encoding `c` gives exactly these bytes.
    bool EncodesTo(char32_t c, const char* bytes, int count)
    {
        UChar units[2];
        int32_t length = 0;
        U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c));
        char out[8];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(m_converter, out, 8, units, length, &status);
        return U_SUCCESS(status) && n == count && std::equal(out, out + n, bytes);
    }

private:
    UConverter* m_converter = nullptr;
};

// The source set wins: with sourceSet 1 even charSet 238 gives the macos converter. The name is
// also the cache key in For, so sets with the same converter share one codec.
const char* ConverterName(std::uint8_t charSet, std::uint8_t sourceSet)
{
    if (sourceSet == 1 || charSet == 77)
        return "macos-0_2-10.2";
    switch (charSet) {
    case 238:
        return "windows-1250";
    case 204:
        return "windows-1251";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 163:
        return "windows-1258";
    case 222:
        return "windows-874-2000";
    case 255:
        return "ibm-437_P100-1995";
    case 128:
        return "windows-932";
    case 134:
        return "windows-936-2000";
    case 129:
        return "windows-949-2000";
    case 136:
        return "windows-950-2000";
    case 130:
        return "johab"; // not in ICU's data: upper bytes stay undefined
    default:
        return "windows-1252";
    }
}

bool IsRawSymbolFace(std::string_view face)
{
    static const char* const kFaces[] = {"Wingdings", "Wingdings 2", "Wingdings 3",
                                         "Webdings",  "Marlett",     "MT Extra"};
    const std::string name(face);
    return std::any_of(std::begin(kFaces), std::end(kFaces),
                       [&](const char* f) { return ::strcasecmp(name.c_str(), f) == 0; });
}

} // namespace

CharsetCodec::CharsetCodec(const char* converterName, bool rawSymbols)
{
    for (unsigned b = 0; b < 256; ++b) {
        if (IsFixedByte(b))
            m_singles[b] = b;
    }
    if (converterName != nullptr)
        BuildFromConverter(converterName);
    else
        BuildSymbolTable(rawSymbols);
    // Byte 0 stays out of the list because its entry equals the undefined mark; Encode handles NUL
    // by its direct test.
    for (unsigned b = 0; b < 256; ++b) {
        if (m_singles[b] != 0)
            m_reverse.emplace_back(m_singles[b], b);
    }
    for (std::size_t i = 0; i < m_doubles.size(); ++i) {
        if (m_doubles[i] != 0)
            m_reverse.emplace_back(m_doubles[i], kTwoBytes | static_cast<std::uint32_t>(i));
    }
    // Ordered by character for the binary search in Encode. If a single byte and a pair gave the
    // same character, the single byte would sort first, as pairs carry the 0x10000 bit.
    std::sort(m_reverse.begin(), m_reverse.end());
}

void CharsetCodec::BuildFromConverter(const char* converterName)
{
    StrictConverter converter(converterName);
    if (!converter.IsOpen()) {
        // Without the converter printable ASCII still maps to itself; upper bytes stay undefined
        // and pass through as raw values.
        for (unsigned b = 0x20; b < 0x7F; ++b)
            m_singles[b] = b;
        return;
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (IsFixedByte(b))
            continue;
        const char byte = static_cast<char>(b);
        const char32_t c = converter.ToCharacter(&byte, 1);
        // Converters answer C1 controls for the bytes Windows leaves undefined.
        const bool c1Control = c >= 0x80 && c <= 0x9F;
        // The round trip must return the same byte; a byte whose character encodes otherwise stays
        // undefined and keeps its own raw value.
        if (c != 0 && !IsFixedByte(c) && !c1Control && converter.EncodesTo(c, &byte, 1))
            m_singles[b] = c;
    }
    // A double-byte set: some upper byte is no character alone but starts one.
    std::vector<char32_t> doubles;
    for (unsigned lead = 0x81; lead < 0xFF; ++lead) {
        // A byte that is a character alone cannot lead a pair, since Decode tries the single table
        // first.
        if (m_singles[lead] != 0)
            continue;
        for (unsigned trail = 0x40; trail < 0xFF; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char32_t c = converter.ToCharacter(pair, 2);
            if (c == 0 || !converter.EncodesTo(c, pair, 2))
                continue;
            // The 65536 entries are allocated at the first valid pair; a set without pairs leaves
            // the table empty, and Decode then skips the pair lookup.
            if (doubles.empty())
                doubles.assign(65536, 0);
            doubles[lead << 8 | trail] = c;
        }
    }
    m_doubles = std::move(doubles);
}

void CharsetCodec::BuildSymbolTable(bool rawSymbols)
{
    std::vector<char32_t> seen;
    for (unsigned b = 0x20; b < 256; ++b) {
        if (IsFixedByte(b))
            continue;
        if (rawSymbols)
            continue; // every byte shows as U+F0xx
        const char32_t c = SymbolFontCharacter(static_cast<std::uint8_t>(b));
        // The font draws some characters twice (serif and sans-serif signs); only the first
        // is the character, so that typing it gives one byte.
        if (c == 0 || std::find(seen.begin(), seen.end(), c) != seen.end())
            continue;
        seen.push_back(c);
        m_singles[b] = c;
    }
}

const CharsetCodec& CharsetCodec::For(std::uint8_t charSet, std::uint8_t sourceSet,
                                      std::string_view face)
{
    struct Codecs {
        Mutex mutex;
        std::map<std::string, std::unique_ptr<CharsetCodec>> byName GUARDED_BY(mutex);
    };
    static Codecs codecs;
    const bool symbol = charSet == 2 && sourceSet != 1;
    const bool raw = symbol && IsRawSymbolFace(face);
    const std::string key =
        symbol ? (raw ? "#raw-symbol" : "#symbol") : std::string(ConverterName(charSet, sourceSet));
    // The lock covers building as well, so threads asking for the same new codec build it once.
    // The returned reference outlives the lock because entries are not erased and each codec sits
    // behind its own pointer.
    MutexLock lock(codecs.mutex);
    auto& slot = codecs.byName[key];
    if (!slot)
        slot = std::make_unique<CharsetCodec>(symbol ? nullptr : key.c_str(), raw);
    return *slot;
}

// Appends to out and widths without clearing them. In windows-932, 0x83 is no character alone, so
// with 0x41 after it index 0x8341 gives one character of width 2. If the pair is undefined or the
// text ends at 0x83, that byte becomes a raw character of width 1 and decoding resumes at the next
// byte.
void CharsetCodec::Decode(std::string_view bytes, std::u32string& out,
                          std::vector<std::uint8_t>* widths) const
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        char32_t c = m_singles[b];
        std::uint8_t width = 1;
        if (c == 0 && !m_doubles.empty() && i + 1 < n) {
            c = m_doubles[static_cast<std::size_t>(b) << 8 |
                          static_cast<std::uint8_t>(bytes[i + 1])];
            if (c != 0) {
                width = 2;
                ++i;
            }
        }
        // A zero byte is NUL in every set, not a byte the set leaves undefined.
        out.push_back(c != 0 || b == 0 ? c : kRawByteBase + b);
        if (widths)
            widths->push_back(width);
    }
}

// Returns the number of bytes written, or 0, with out untouched, when the set lacks the character.
int CharsetCodec::Encode(char32_t c, char out[2]) const
{
    if (c >= kRawByteBase && c <= kRawByteBase + 0xFF) {
        out[0] = static_cast<char>(c - kRawByteBase);
        return 1;
    }
    // NUL is answered here, as m_singles[0] equals 0. Where the set gives this byte another
    // character, the test fails and the search decides.
    if (c < 0x80 && m_singles[c] == c) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    const auto found = std::lower_bound(m_reverse.begin(), m_reverse.end(),
                                        std::pair<char32_t, std::uint32_t>(c, 0));
    if (found == m_reverse.end() || found->first != c)
        return 0;
    const std::uint32_t bytes = found->second;
    if (bytes & kTwoBytes) {
        out[0] = static_cast<char>((bytes >> 8) & 0xFF);
        out[1] = static_cast<char>(bytes & 0xFF);
        return 2;
    }
    out[0] = static_cast<char>(bytes);
    return 1;
}

} // namespace qx
