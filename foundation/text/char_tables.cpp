/*
 * Builds the fold, case and class tables at compile time and answers the character functions by
 * indexing them with a byte. Folding and case mapping are separate: byte 0xE9 folds to plain E,
 * while CharToUpper gives its accented capital 0xC9. Both start as the identity, so a byte without
 * a rule maps to itself.
 */
#include "foundation/text/char_tables.h"

#include <cstdint>

namespace qx {
namespace {

using Table = std::array<unsigned char, 256>;

constexpr void MapRange(Table& t, int first, int last, int to)
{
    for (int c = first; c <= last; ++c)
        t[c] = static_cast<unsigned char>(to);
}

constexpr Table MakeFoldTable()
{
    Table t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 32);
    MapRange(t, 192, 198, 'A');
    MapRange(t, 224, 230, 'A');
    t[199] = t[231] = 'C';
    MapRange(t, 200, 203, 'E');
    MapRange(t, 232, 235, 'E');
    MapRange(t, 204, 207, 'I');
    MapRange(t, 236, 239, 'I');
    t[209] = t[241] = 'N';
    MapRange(t, 210, 214, 'O');
    MapRange(t, 242, 246, 'O');
    t[140] = 'O';
    t[138] = 'S';
    MapRange(t, 217, 220, 'U');
    MapRange(t, 249, 252, 'U');
    t[221] = t[253] = t[255] = t[159] = 'Y';
    t[145] = t[146] = '\'';
    t[147] = t[148] = '"';
    return t;
}

// Character classes, one bit each.
constexpr std::uint8_t kLetter = 1;
constexpr std::uint8_t kUpper = 2;
constexpr std::uint8_t kDigit = 4;

struct CaseTables {
    Table upper{};
    Table lower{};
    std::array<std::uint8_t, 256> classes{};
};

constexpr CaseTables MakeCaseTables()
{
    CaseTables t;
    for (int c = 0; c < 256; ++c)
        t.upper[c] = t.lower[c] = static_cast<unsigned char>(c);
    // Writes both directions of a pair and its classes together, so the upper and lower tables
    // stay inverse for paired letters.
    auto pair = [&t](int upper, int lower) {
        t.upper[lower] = static_cast<unsigned char>(upper);
        t.lower[upper] = static_cast<unsigned char>(lower);
        t.classes[upper] |= kLetter | kUpper;
        t.classes[lower] |= kLetter;
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    // Capitals sit 32 below their small letters: 0xC0 pairs with 0xE0, 0xDE with 0xFE. The range
    // ends before 0xDF, which has no capital and gets its class further down.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            pair(c, c + 32); // 0xD7/0xF7 are the multiplication and division signs
    pair(0x8A, 0x9A);        // S with caron
    pair(0x8C, 0x9C);        // OE ligature
    pair(0x8E, 0x9E);        // Z with caron
    pair(0x9F, 0xFF);        // Y with diaeresis
    // Letters without a partner of the other case in the set.
    for (int c : {0x83, 0x88, 0xAA, 0xB5, 0xBA, 0xDF})
        t.classes[c] |= kLetter;
    for (int c = '0'; c <= '9'; ++c)
        t.classes[c] |= kDigit;
    return t;
}

constexpr CaseTables kCase = MakeCaseTables();

inline unsigned char Byte(char c)
{
    // Where char is signed, 0xE9 arrives as -23 and would index before the table without this
    // cast.
    return static_cast<unsigned char>(c);
}

} // namespace

// constinit rejects run-time initialisation, so static constructors in other files already find
// the table filled.
constinit const Table LetterFoldTable = MakeFoldTable();

void BuildLetterFoldTable() {}

char CharToUpper(char c)
{
    return static_cast<char>(kCase.upper[Byte(c)]);
}
char CharToLower(char c)
{
    return static_cast<char>(kCase.lower[Byte(c)]);
}

void UpperCaseString(char* text)
{
    for (; *text; ++text)
        *text = CharToUpper(*text);
}

void UpperCaseString(std::string& text)
{
    for (char& c : text)
        c = CharToUpper(c);
}

void LowerCaseBuffer(char* text, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        text[i] = CharToLower(text[i]);
}

bool IsLetterChar(char c)
{
    return kCase.classes[Byte(c)] & kLetter;
}
bool IsLetterOrDigitChar(char c)
{
    return kCase.classes[Byte(c)] & (kLetter | kDigit);
}
bool IsUpperCaseChar(char c)
{
    return kCase.classes[Byte(c)] & kUpper;
}

} // namespace qx
