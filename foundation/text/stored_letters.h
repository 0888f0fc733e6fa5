// Letters of stored text read in the code page of each byte's format run, for the code that
// takes names and words apart (initials, name pieces, title case).
//
// Stored text keeps each run in one code page (text_edge.h): "Ł" is one byte of Windows-1250
// and "王" two bytes of code page 936. The Windows-1252 tables of char_tables.h answer for the
// default code page; every other page is read through its converter, so a name that begins
// with a letter outside Latin-1 still begins with a letter. The classes answer what the
// character is in Unicode: a letter or digit, a capital, or a letter of a script without
// capitals (Han, kana, Hangul, Arabic, Hebrew, Thai), whose names have no initials.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

class CStyledString;

struct StoredChar {
    std::uint8_t length = 1;    // bytes of the character (2 for a double-byte one)
    bool letterOrDigit = false; // alphabetic (any script) or a decimal digit
    bool upper = false;         // a capital letter
    bool caseless = false;      // a letter of a script without capitals
    bool mark = false;          // a combining mark: drawn and kept with the character before it
    // For a one-byte character: the byte of its capital and of its small form in the same code
    // page (the byte itself when the page has no such form).
    char upperByte = 0;
    char lowerByte = 0;
    char32_t codePoint = 0; // the Unicode character; 0 when the bytes read as none
};

enum class CodePage : uint8_t;

// Whether a byte of `page` begins a two-byte character (the double-byte pages: Japanese,
// Chinese and Korean); the byte after it belongs to the same character.
bool IsLeadByte(CodePage page, unsigned char byte);

// Whether a byte of a single-byte code page is a combining mark (the tone marks of
// Windows-1258, the vowel signs of Thai, the points of Hebrew and Arabic): it belongs to the
// character before it. False for every byte of the double-byte pages.
bool IsCombiningMarkByte(CodePage page, unsigned char byte);

// The characters of `text`, one entry per character in text order, each read in the code page
// of the run its first byte lies in. A lead byte at the very end is one character that is no
// letter.
std::vector<StoredChar> ReadStoredChars(const CStyledString& text);

} // namespace qx
