/*
 * Maps one byte of text in a given Windows character set to a code point, using the symbol table
 * or a charset codec for the upper half and the byte itself otherwise.
 */
#include "output/charset_code_points.h"

#include "foundation/styled_text/charset_codec.h"
#include "foundation/styled_text/symbol_font_table.h"

namespace qx {

namespace {

// The sets whose upper half names characters of its own here; the others keep byte values.
bool HasOwnUpperHalf(std::uint8_t charset)
{
    switch (charset) {
    case Charset::kMac:
    case Charset::kGreek:
    case Charset::kTurkish:
    case Charset::kVietnamese:
    case Charset::kHebrew:
    case Charset::kArabic:
    case Charset::kBaltic:
    case Charset::kRussian:
    case Charset::kThai:
    case Charset::kEastEurope:
    case Charset::kOem:
        return true;
    default:
        return false;
    }
}

} // namespace

std::uint32_t UpperByteCodePoint(std::uint8_t charset, std::uint8_t byte)
{
    if (byte < 128)
        return byte;
    std::uint32_t mapped = 0;
    if (charset == Charset::kSymbol)
        mapped = SymbolFontCharacter(byte);
    else if (HasOwnUpperHalf(charset))
        mapped = CharsetCodec::For(charset).DecodeByte(byte);
    // A zero from either lookup counts as unmapped and falls back to the byte, so a nonzero byte
    // never yields 0.
    return mapped != 0 ? mapped : byte;
}

} // namespace qx
