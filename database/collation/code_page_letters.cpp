#include "database/collation/code_page_letters.h"

#include <cstring>

namespace qx {
namespace {

// Two characters per byte, bytes 0x80-0xFF, sixteen to a row.
// First: the letter ('A'-'Z', 'a'-'z'; '1'/'!' thorn, '2'/'@' eth, '3'/'#' ae, '4'/'$' oe,
// '%' sharp s), or '-' for a symbol that Windows-1252 has at the same code, '#' twice for one
// it lacks. Second: the accent (' ' none, ' acute, ` grave, ^ circumflex, : diaeresis,
// ~ tilde, o ring, / stroke, v caron, , cedilla, k ogonek, u breve, " double acute, . dot).
constexpr const char* kCp1252Cells[8] = {
    "--------------------Sv--4 --Zv--", "--------------------sv--$ --zvY:",
    "--------------------------------", "--------------------------------",
    "A`A'A^A~A:Ao3 C,E`E'E^E:I`I'I^I:", "2 N~O`O'O^O~O:--O/U`U'U^U:Y'1 % ",
    "a`a'a^a~a:ao# c,e`e'e^e:i`i'i^i:", "@ n~o`o'o^o~o:--o/u`u'u^u:y'! y:",
};

constexpr const char* kCp1250Cells[8] = {
    "--##--##--------##--Sv--S'TvZvZ'", "##--------------##--sv--s'tvzvz'",
    "--####L/--Ak--------S,--------Z.", "----##l/----------aks,--Lv##lvz.",
    "R'A'A^AuA:L'C'C,CvE'EkE:EvI'I^Dv", "D/N'NvO'O^O\"O:--RvUoU'U\"U:Y'T,% ",
    "r'a'a^aua:l'c'c,cve'eke:evi'i^dv", "d/n'nvo'o^o\"o:--rvuou'u\"u:y't,##",
};

Accent AccentOf(char mark)
{
    switch (mark) {
    case '\'':
        return Accent::Acute;
    case '`':
        return Accent::Grave;
    case '^':
        return Accent::Circumflex;
    case ':':
        return Accent::Diaeresis;
    case '~':
        return Accent::Tilde;
    case 'o':
        return Accent::Ring;
    case '/':
        return Accent::Stroke;
    case 'v':
        return Accent::Caron;
    case ',':
        return Accent::Cedilla;
    case 'k':
        return Accent::Ogonek;
    case 'u':
        return Accent::Breve;
    case '"':
        return Accent::DoubleAcute;
    case '.':
        return Accent::DotAbove;
    default:
        return Accent::None;
    }
}

CodePageGlyph GlyphFromCells(const char* const cells[8], uint8_t code)
{
    CodePageGlyph glyph;
    if (code < 0x80)
        return glyph;
    const int index = code - 0x80;
    const char letter = cells[index / 16][(index % 16) * 2];
    const char mark = cells[index / 16][(index % 16) * 2 + 1];
    if (letter == '-')
        return glyph;
    if (letter == '#' && mark == '#') {
        glyph.kind = CodePageGlyph::Kind::OwnSymbol;
        return glyph;
    }
    glyph.kind = CodePageGlyph::Kind::Letter;
    glyph.accent = AccentOf(mark);
    static constexpr char kSmallSpecials[] = "!@#$%";
    static constexpr char kCapitalSpecials[] = "12345";
    if (const char* special = std::strchr(kSmallSpecials, letter)) {
        glyph.letter = kCapitalSpecials[special - kSmallSpecials];
        glyph.small = true;
    } else if (letter >= 'a' && letter <= 'z') {
        glyph.letter = static_cast<char>(letter - 'a' + 'A');
        glyph.small = true;
    } else {
        glyph.letter = letter;
    }
    return glyph;
}

// Windows-1251 pairs outside the А-Я block: capital, small.
constexpr uint8_t kCp1251Pairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

// Macintosh Roman 0x80-0xFF -> Windows-1252, 0 where Windows-1252 lacks the character.
constexpr uint8_t kMacToCp1252[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0x00, 0xC6, 0xD8,
    0x00, 0xB1, 0x00, 0x00, 0xA5, 0xB5, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xBA, 0x00, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0x00, 0x83, 0x00, 0x00, 0xAB, 0xBB, 0x85, 0xA0, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0x00, 0xFF, 0x9F, 0x00, 0x80, 0x8B, 0x9B, 0x00, 0x00,
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0x00, 0xD2, 0xDA, 0xDB, 0xD9, 0x00, 0x88, 0x98, 0xAF, 0x00, 0x00, 0x00, 0xB8, 0x00, 0x00, 0x00,
};

// Macintosh-only characters that the Symbol font also has.
constexpr uint8_t kMacToSymbol[][2] = {
    {0xAD, 0xB9}, // not equal
    {0xB0, 0xA5}, // infinity
    {0xB2, 0xA3}, // less or equal
    {0xB3, 0xB3}, // greater or equal
    {0xB6, 0xB6}, // partial differential
    {0xB7, 0xE5}, // n-ary summation
    {0xB8, 0xD5}, // n-ary product
    {0xB9, 0x70}, // pi
    {0xBA, 0xF2}, // integral
    {0xBD, 0x57}, // omega
    {0xC3, 0xD6}, // square root
    {0xC5, 0xBB}, // almost equal
    {0xC6, 0x44}, // delta
    {0xD7, 0xE0}, // lozenge
    {0xDA, 0xA4}, // fraction slash
};

} // namespace

CodePageGlyph Cp1252Glyph(uint8_t code)
{
    return GlyphFromCells(kCp1252Cells, code);
}
CodePageGlyph Cp1250Glyph(uint8_t code)
{
    return GlyphFromCells(kCp1250Cells, code);
}

uint8_t Cp1251CapitalOf(uint8_t code)
{
    if (code >= 0xE0)
        return static_cast<uint8_t>(code - 0x20);
    for (const auto& pair : kCp1251Pairs)
        if (pair[1] == code)
            return pair[0];
    return 0;
}

bool Cp1251IsLetter(uint8_t code)
{
    if (code >= 0xC0)
        return true;
    for (const auto& pair : kCp1251Pairs)
        if (pair[0] == code || pair[1] == code)
            return true;
    return false;
}

uint8_t MacRomanToCp1252(uint8_t code)
{
    return code < 0x80 ? code : kMacToCp1252[code - 0x80];
}

uint8_t MacRomanToSymbol(uint8_t code)
{
    for (const auto& pair : kMacToSymbol)
        if (pair[0] == code)
            return pair[1];
    return 0;
}

} // namespace qx
