/*
 * Two 256-entry tables, built at compile time from the high halves below, drive every conversion
 * here. The public functions only pick a table; the two Convert helpers walk the text and replace
 * each byte by its table entry. Since one byte always gives one byte, lengths do not change and
 * the work is done in place. No entry above 0 is 0, so converting cannot shorten a zero-terminated
 * text.
 */
#include "foundation/text/code_pages.h"

#include <cstdint>

namespace qx {
namespace {

using Table = std::array<unsigned char, 256>;

constexpr unsigned char kBar = 166; // broken bar: vertical lines
constexpr unsigned char kDosNone = '_';
constexpr unsigned char kMacNone = 128;

// Windows-1252 codes of DOS bytes 128-255; 0 marks a byte decided by the rules below.
constexpr std::uint8_t kDosHigh[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, // 128
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
    0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 'P',  0x83, // 144
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,
    0xBF, 0,    0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, // 160
    0,    0,    0,    kBar, kBar, kBar, kBar, '+',
    '+',  kBar, kBar, '+',  '+',  '+',  '+',  '+', // 176
    '+',  '-',  '-',  '+',  '-',  '+',  kBar, kBar,
    '+',  '+',  '-',  '-',  kBar, '-',  '+',  '-', // 192
    '-',  '-',  '-',  '+',  '+',  '+',  '+',  '+',
    '+',  '+',  '+',  0,    0,    kBar, 0,    0, // 208
    0,    0xDF, 0,    0xB6, 0,    0,    0xB5, 0,
    0,    0,    0,    0,    0,    0,    0,    0, // 224
    0,    0xB1, 0,    0,    0,    0,    0xF7, 0,
    0xB0, 0x95, 0xB7, 0,    'n',  0xB2, 0,    0, // 240
};

// Windows-1252 codes of Macintosh Roman bytes 128-255; 0 marks a character missing there.
constexpr std::uint8_t kMacHigh[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1,
    0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8, // 128
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3,
    0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC, // 144
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF,
    0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0xAD, 0xC6, 0xD8, // 160
    0,    0xB1, 0,    0,    0xA5, 0xB5, 0,    0,
    0,    0,    0,    0xAA, 0xBA, 0,    0xE6, 0xF8, // 176
    0xBF, 0xA1, 0xAC, 0,    0x83, 0,    0,    0xAB,
    0xBB, 0x85, 0xA0, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C, // 192
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0,
    0xFF, 0x9F, 0,    0xA4, 0x8B, 0x9B, 0,    0, // 208
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1,
    0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4, // 224
    0,    0xD2, 0xDA, 0xDB, 0xD9, 0,    0x88, 0x98,
    0xAF, 0,    0,    0,    0xB8, 0,    0,    0, // 240
};

// Bytes 0-127 start as themselves and each upper byte takes its entry in `high`, with 0 there
// replaced by `none`. For the Macintosh table, byte 128 reads high[0] and gives 0xC4, while byte
// 176 reads high[48], finds 0 and gives 128.
constexpr Table MakeTable(const std::uint8_t (&high)[128], unsigned char none)
{
    Table t{};
    for (int c = 0; c < 128; ++c)
        t[c] = static_cast<unsigned char>(c);
    // Overrides the identity entry, so it has to come after the first loop.
    t[20] = 13;
    for (int c = 0; c < 128; ++c)
        t[128 + c] = high[c] ? high[c] : none;
    return t;
}

void Convert(const Table& table, char* text)
{
    // The test reads the byte before it is replaced. The cast to unsigned char matters where char
    // is signed: byte 0xE9 would otherwise index the table at -23.
    for (; *text; ++text)
        *text = static_cast<char>(table[static_cast<unsigned char>(*text)]);
}

void Convert(const Table& table, std::string& text)
{
    for (char& c : text) {
        // Stops where the char* form would, so bytes behind an embedded zero stay untranslated.
        if (c == '\0')
            break;
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    }
}

} // namespace

// constinit makes the compiler refuse a table that needs code at startup, so static objects in
// other sources can convert text before main.
constinit const Table DosToAnsiTable = MakeTable(kDosHigh, kDosNone);
constinit const Table MacToAnsiTable = MakeTable(kMacHigh, kMacNone);

void ConvertDosToAnsi(char* text)
{
    Convert(DosToAnsiTable, text);
}
void ConvertDosToAnsi(std::string& text)
{
    Convert(DosToAnsiTable, text);
}
void ConvertMacToAnsi(char* text)
{
    Convert(MacToAnsiTable, text);
}
void ConvertMacToAnsi(std::string& text)
{
    Convert(MacToAnsiTable, text);
}

void ConvertMacToAnsiBuffer(const char* source, char* destination)
{
    // Each byte is read before its place is written, which is why both pointers may be equal. A
    // destination that starts inside the source would overwrite bytes still to be read.
    for (; *source; ++source, ++destination)
        *destination = static_cast<char>(MacToAnsiTable[static_cast<unsigned char>(*source)]);
}

} // namespace qx
