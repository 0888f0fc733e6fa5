/*
 * Classifies the bytes of the Windows Latin, Greek and Cyrillic code pages and converts Macintosh
 * Roman bytes, using constant tables alone. The five Latin functions pass their own cell table to
 * GlyphFromCells, which decodes a cell into kind, letter, accent and case. Greek letters come from
 * a list of exceptions, then from two code ranges. Cyrillic letters are first reduced to their
 * capital, whose place in one order gives the weight.
 */
#include "database/collation/code_page_letters.h"

#include <cstring>
#include <iterator>

namespace qx {
namespace {

// Two characters per byte, bytes 0x80-0xFF, sixteen to a row.
// First: the letter ('A'-'Z', 'a'-'z'; '1'/'!' thorn, '2'/'@' eth, '3'/'#' ae, '4'/'$' oe,
// '%' sharp s), or '-' for a symbol that Windows-1252 has at the same code, '#' twice for one
// it lacks, '*' for a combining accent. Second: the accent (' ' none, ' acute, ` grave,
// ^ circumflex, : diaeresis, ~ tilde, o ring, / stroke, v caron, , cedilla or comma below,
// k ogonek, u breve, " double acute, . dot above, _ macron, h horn, q hook above, d dot below,
// i dotless).
constexpr const char* kCp1252Cells[8] = {
    "--------------------Sv--4 --Zv--", "--------------------sv--$ --zvY:",
    "--------------------------------", "--------------------------------",
    "A`A'A^A~A:Ao3 C,E`E'E^E:I`I'I^I:", "2 N~O`O'O^O~O:--O/U`U'U^U:Y'1 % ",
    "a`a'a^a~a:ao# c,e`e'e^e:i`i'i^i:", "@ n~o`o'o^o~o:--o/u`u'u^u:y'! y:",
};

// Each row must stay 32 characters long, because a cell is found by position alone. The escaped
// double quote counts as one character: 0xD5 is row 5, cell 5, and reads as O with a double acute.
constexpr const char* kCp1250Cells[8] = {
    "--##--##--------##--Sv--S'TvZvZ'", "##--------------##--sv--s'tvzvz'",
    "--####L/--Ak--------S,--------Z.", "----##l/----------aks,--Lv##lvz.",
    "R'A'A^AuA:L'C'C,CvE'EkE:EvI'I^Dv", "D/N'NvO'O^O\"O:--RvUoU'U\"U:Y'T,% ",
    "r'a'a^aua:l'c'c,cve'eke:evi'i^dv", "d/n'nvo'o^o\"o:--rvuou'u\"u:y't,##",
};

// 0xDD and 0xFD both keep the base letter I; only the accent, DotAbove or Dotless, sets them
// apart.
constexpr const char* kCp1254Cells[8] = {
    "--##----------------Sv--4 ######", "##------------------sv--$ ####Y:",
    "--------------------------------", "--------------------------------",
    "A`A'A^A~A:Ao3 C,E`E'E^E:I`I'I^I:", "GuN~O`O'O^O~O:--O/U`U'U^U:I.S,% ",
    "a`a'a^a~a:ao# c,e`e'e^e:i`i'i^i:", "gun~o`o'o^o~o:--o/u`u'u^u:iis,y:",
};

constexpr const char* kCp1257Cells[8] = {
    "--##--##--------##--##--########", "##--------------##--##--########",
    "--##------##----O/--R,--------3 ", "----------------o/--r,--------# ",
    "AkIkA_C'A:AoEkE_CvE'Z'E.G,K,I_L,", "SvN'N,O'O_O~O:--UkL/S'U_U:Z.Zv% ",
    "akika_c'a:aoeke_cve'z'e.g,k,i_l,", "svn'n,o'o_o~o:--ukl/s'u_u:z.zv##",
};

// The five cells that begin with an asterisk (0xCC, 0xD2, 0xDE, 0xEC, 0xF2) come out as
// Kind::Mark, with an accent but no letter.
constexpr const char* kCp1258Cells[8] = {
    "--##----------------##--4 ######", "##------------------##--$ ####Y:",
    "--------------------------------", "--------------------------------",
    "A`A'A^AuA:Ao3 C,E`E'E^E:*`I'I^I:", "D/N~*qO'O^OhO:--O/U`U'U^U:Uh*~% ",
    "a`a'a^aua:ao# c,e`e'e^e:*'i'i^i:", "d/n~*do'o^oho:--o/u`u'u^u:uh##y:",
};

// Windows-1253 letters outside the plain alphabet (capitals 0xC1-0xD9, small 0xE1-0xF9).
struct GreekCell {
    uint8_t code;
    uint8_t capital;
    Accent accent;
    bool small;
};
// Searched before the ranges in Cp1253Letter. Final sigma depends on that: 0xF2 lies in the small
// range and would become 0xD2, which is no capital, instead of sharing weight 0xD3 with 0xF3.
constexpr GreekCell kCp1253Accented[] = {
    {0xA2, 0xC1, Accent::Acute, false},         {0xB8, 0xC5, Accent::Acute, false},
    {0xB9, 0xC7, Accent::Acute, false},         {0xBA, 0xC9, Accent::Acute, false},
    {0xBC, 0xCF, Accent::Acute, false},         {0xBE, 0xD5, Accent::Acute, false},
    {0xBF, 0xD9, Accent::Acute, false},         {0xC0, 0xC9, Accent::DiaeresisAcute, true},
    {0xDA, 0xC9, Accent::Diaeresis, false},     {0xDB, 0xD5, Accent::Diaeresis, false},
    {0xDC, 0xC1, Accent::Acute, true},          {0xDD, 0xC5, Accent::Acute, true},
    {0xDE, 0xC7, Accent::Acute, true},          {0xDF, 0xC9, Accent::Acute, true},
    {0xE0, 0xD5, Accent::DiaeresisAcute, true}, {0xF2, 0xD3, Accent::None, true}, // final sigma
    {0xFA, 0xC9, Accent::Diaeresis, true},      {0xFB, 0xD5, Accent::Diaeresis, true},
    {0xFC, 0xCF, Accent::Acute, true},          {0xFD, 0xD5, Accent::Acute, true},
    {0xFE, 0xD9, Accent::Acute, true},
};

// Windows-1251 capitals in the order of Cp1251Letter; Ё is Е with a diaeresis.
constexpr uint8_t kCyrillicOrder[] = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xA5, 0x81, 0xC4, 0x80, 0xC5, 0xAA, 0xC6, 0xC7, 0xBD, 0xC8, 0xB2, 0xAF,
    0xC9, 0xA3, 0xCA, 0x8D, 0xCB, 0x8A, 0xCC, 0xCD, 0x8C, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0x8E, 0xD3,
    0xA1, 0xD4, 0xD5, 0xD6, 0xD7, 0x8F, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
};
constexpr uint8_t kCyrillicCapitalYo = 0xA8;
// Added to an index from 0 to 45, so weights run from 0x81 to 0xAE and never collide with 0, which
// means no letter.
constexpr uint8_t kFirstCyrillicWeight = 0x81;
constexpr uint8_t kCyrillicCapitalYe = 0xC5;

// Marks that are letters stay lower case in capital cells too, as in Ao and Sv. No mark yields
// DiaeresisAcute; that accent comes from the Greek table. A blank falls to the default.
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
    case '_':
        return Accent::Macron;
    case 'h':
        return Accent::Horn;
    case 'q':
        return Accent::HookAbove;
    case 'd':
        return Accent::DotBelow;
    case 'i':
        return Accent::Dotless;
    default:
        return Accent::None;
    }
}

// Takes the row from the high half of the byte and the cell from the low half. In Windows-1252,
// 0xE6 gives index 102, so row 6, characters 12 and 13: '#' and a blank, hence a small letter '3'
// without accent.
CodePageGlyph GlyphFromCells(const char* const cells[8], uint8_t code)
{
    CodePageGlyph glyph;
    // Lower codes have no cell and would make the index negative; they get the default glyph, a
    // Symbol.
    if (code < 0x80)
        return glyph;
    const int index = code - 0x80;
    const char letter = cells[index / 16][(index % 16) * 2];
    const char mark = cells[index / 16][(index % 16) * 2 + 1];
    if (letter == '-')
        return glyph;
    // Both characters must be tested, since '#' followed by a blank is small ae.
    if (letter == '#' && mark == '#') {
        glyph.kind = CodePageGlyph::Kind::OwnSymbol;
        return glyph;
    }
    if (letter == '*') {
        glyph.kind = CodePageGlyph::Kind::Mark;
        glyph.accent = AccentOf(mark);
        return glyph;
    }
    glyph.kind = CodePageGlyph::Kind::Letter;
    glyph.accent = AccentOf(mark);
    // The two strings run in parallel: the place of a small special gives its capital's id. Sharp
    // s becomes '5' and counts as small; no cell holds a '5' itself.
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
// For example, 0xA3 is L with a stroke here, while Cp1252Glyph answers a symbol for the same byte.
CodePageGlyph Cp1250Glyph(uint8_t code)
{
    return GlyphFromCells(kCp1250Cells, code);
}

CodePageGlyph Cp1254Glyph(uint8_t code)
{
    return GlyphFromCells(kCp1254Cells, code);
}
CodePageGlyph Cp1257Glyph(uint8_t code)
{
    return GlyphFromCells(kCp1257Cells, code);
}
CodePageGlyph Cp1258Glyph(uint8_t code)
{
    return GlyphFromCells(kCp1258Cells, code);
}

// Small letters are moved down by 0x20 to their capital: 0xE1 gives weight 0xC1, small, without
// accent. 0xDC gives the same weight with an acute, from the exceptions.
AlphabetLetter Cp1253Letter(uint8_t code)
{
    for (const GreekCell& cell : kCp1253Accented)
        if (cell.code == code)
            return {cell.capital, cell.accent, cell.small};
    // 0xD2 is the one code in this range without a letter; it falls through to weight 0.
    if (code >= 0xC1 && code <= 0xD9 && code != 0xD2)
        return {code, Accent::None, false};
    if (code >= 0xE1 && code <= 0xF9)
        return {static_cast<uint8_t>(code - 0x20), Accent::None, true};
    return {};
}

// For 0xB8 the pair table gives capital 0xA8, which is not in kCyrillicOrder and is swapped for
// 0xC5 at index 8. The result is weight 0x89, small, with a diaeresis; 0xE5 gets the same weight
// without accent.
AlphabetLetter Cp1251Letter(uint8_t code)
{
    const uint8_t capital = Cp1251CapitalOf(code);
    const bool small = capital != 0;
    const uint8_t letter = small ? capital : code;
    const bool yo = letter == kCyrillicCapitalYo;
    const uint8_t placed = yo ? kCyrillicCapitalYe : letter;
    for (size_t i = 0; i < std::size(kCyrillicOrder); ++i)
        if (kCyrillicOrder[i] == placed)
            return {static_cast<uint8_t>(kFirstCyrillicWeight + i),
                    yo ? Accent::Diaeresis : Accent::None, small};
    return {};
}

// The main block has a fixed distance of 0x20, but the other pairs do not: 0x90 belongs to 0x80
// and 0xBC to 0xA3, hence the list. A capital answers 0, just as a non-letter does.
uint8_t Cp1251CapitalOf(uint8_t code)
{
    if (code >= 0xE0)
        return static_cast<uint8_t>(code - 0x20);
    for (const auto& pair : kCp1251Pairs)
        if (pair[1] == code)
            return pair[0];
    return 0;
}

// Accepts both cases, so unlike Cp1251CapitalOf it compares both ends of each pair.
bool Cp1251IsLetter(uint8_t code)
{
    if (code >= 0xC0)
        return true;
    for (const auto& pair : kCp1251Pairs)
        if (pair[0] == code || pair[1] == code)
            return true;
    return false;
}

// ASCII bytes come back unchanged, so 0 means a missing character only from 0x80 up. 0x8A is entry
// 10 and gives 0xE4.
uint8_t MacRomanToCp1252(uint8_t code)
{
    return code < 0x80 ? code : kMacToCp1252[code - 0x80];
}

// Each listed byte is one for which MacRomanToCp1252 answers 0, so the two mappings never compete.
// ASCII bytes are not listed and give 0 here.
uint8_t MacRomanToSymbol(uint8_t code)
{
    for (const auto& pair : kMacToSymbol)
        if (pair[0] == code)
            return pair[1];
    return 0;
}

} // namespace qx
