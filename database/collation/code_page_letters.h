// Letter identity of the upper halves of the code pages that the collation tables cover:
// which byte is which Latin letter with which accent, which Cyrillic capital pairs with which
// small letter, and how Macintosh Roman characters map onto Windows-1252 or the Symbol font.
//
// These are fixed tables: stored keys are built from them, so they must never follow the
// process locale or a converter library.
#pragma once

#include <cstdint>

namespace qx {

enum class Accent : uint8_t {
    None,
    Acute,
    Grave,
    Circumflex,
    Diaeresis,
    Tilde,
    Ring,
    Stroke,
    Caron,
    Cedilla,
    Ogonek,
    Breve,
    DoubleAcute,
    DotAbove,
};
inline constexpr int kAccentCount = 14;

// Letter ids: 'A'-'Z' for the Latin base letters and these for letters of their own.
inline constexpr char kLetterThorn = '1';
inline constexpr char kLetterEth = '2';
inline constexpr char kLetterAE = '3';
inline constexpr char kLetterOE = '4';
inline constexpr char kLetterSharpS = '5';

// What one byte of a code page is.
struct CodePageGlyph {
    enum class Kind : uint8_t {
        Letter,
        Symbol,    // a non-letter that Windows-1252 has at the same code
        OwnSymbol, // a non-letter (or unused code) that Windows-1252 lacks
    };
    Kind kind = Kind::Symbol;
    char letter = 0; // letter id, for Kind::Letter
    Accent accent = Accent::None;
    bool small = false;
};

// Bytes 128-255 of Windows-1252 (Western) and Windows-1250 (Central European). Bytes below
// 128 are ASCII: callers handle them.
CodePageGlyph Cp1252Glyph(uint8_t code);
CodePageGlyph Cp1250Glyph(uint8_t code);

// Windows-1251: the capital whose small form is code, or 0 when code is not a small Cyrillic
// letter; and whether code is a Cyrillic letter at all.
uint8_t Cp1251CapitalOf(uint8_t code);
bool Cp1251IsLetter(uint8_t code);

// Macintosh Roman byte (128-255) -> the Windows-1252 byte of the same character, or 0 when
// Windows-1252 lacks it.
uint8_t MacRomanToCp1252(uint8_t code);
// Macintosh Roman byte -> the Symbol font's code of the same character, or 0.
uint8_t MacRomanToSymbol(uint8_t code);
// The Macintosh Roman ligatures fi and fl.
inline constexpr uint8_t kMacLigatureFi = 0xDE;
inline constexpr uint8_t kMacLigatureFl = 0xDF;

} // namespace qx
