#include "foundation/styled_text/symbol_grid.h"

#include "foundation/font_charset_resolver.h"
#include "foundation/text/charset_codec.h"

namespace qx {

char32_t SymbolGridCharacter(const std::string& face, std::uint8_t charSet, int code)
{
    if (code < kSymbolGridFirstCode || code > 255)
        return 0;
    const auto byte = static_cast<std::uint8_t>(code);
    const CharsetCodec& codec = CharsetCodec::For(charSet, 0, face);
    // Byte 127 is a control character of the code pages, not a symbol.
    if (const char32_t c = codec.DecodeByte(byte))
        return c == 0x7F ? 0 : c;
    // A symbol face without a Unicode table: every byte is one of its own characters.
    if (charSet == 2 && &codec != &CharsetCodec::For(2))
        return CharsetCodec::kRawByteBase + byte;
    return 0;
}

std::vector<SymbolSubset> SymbolSubsetsForFace(const std::string& face)
{
    const std::optional<std::uint8_t> own = GetFontCharsetResolver().GetPrinterFontCharset(face);
    if (own && *own == 2)
        return {{"Symbol", 2}};
    return {{"Western", 0},  {"Central European", 238}, {"Cyrillic", 204},
            {"Greek", 161},  {"Turkish", 162},          {"Hebrew", 177},
            {"Arabic", 178}, {"Baltic", 186},           {"Vietnamese", 163},
            {"Thai", 222}};
}

} // namespace qx
