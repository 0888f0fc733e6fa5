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
    Macron,
    Horn,
    HookAbove,
    DotBelow,
    Dotless,        // the Turkish dotless i
    DiaeresisAcute, // Greek dialytika with tonos
};
inline constexpr int kAccentCount = 20;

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
        Mark,      // a combining accent (Windows-1258 tone marks): no letter of its own
    };
    Kind kind = Kind::Symbol;
    char letter = 0; // letter id, for Kind::Letter
    Accent accent = Accent::None;
    bool small = false;
};

// Bytes 128-255 of Windows-1252 (Western), 1250 (Central European), 1254 (Turkish), 1257
// (Baltic) and 1258 (Vietnamese). Bytes below 128 are ASCII: callers handle them.
CodePageGlyph Cp1252Glyph(uint8_t code);
CodePageGlyph Cp1250Glyph(uint8_t code);
CodePageGlyph Cp1254Glyph(uint8_t code);
CodePageGlyph Cp1257Glyph(uint8_t code);
CodePageGlyph Cp1258Glyph(uint8_t code);

// A letter of an alphabet that sorts by its capital: the capital's weight (0: no letter), the
// accent it carries and whether it is the small form.
struct AlphabetLetter {
    uint8_t weight = 0;
    Accent accent = Accent::None;
    bool small = false;
};
// Windows-1253: the weight is the code of the capital Greek letter, without tonos or dialytika.
AlphabetLetter Cp1253Letter(uint8_t code);
// Windows-1251: the weight (0x81 and up) is the place of the letter's capital in one Cyrillic
// order for the languages the code page serves: Russian, with Ґ Ѓ after Г, Ђ after Д, Є after
// Е, Ѕ after З, І Ї after И, Ј after Й, Ќ after К, Љ after Л, Њ after Н, Ћ after Т, Ў after У
// and Џ after Ч; Ё is Е with a diaeresis.
AlphabetLetter Cp1251Letter(uint8_t code);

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
