// The characters of the symbol font (character set 2, face "Symbol"): the Unicode character
// each byte shows. Shared by the styled-text control and the output writers that must name
// characters rather than bytes.
#pragma once

#include <cstdint>

namespace qx {

// The character byte `byte` shows in the symbol font; 0 where the font has none (the control
// bytes 0-31 answer themselves).
char32_t SymbolFontCharacter(std::uint8_t byte);

} // namespace qx
