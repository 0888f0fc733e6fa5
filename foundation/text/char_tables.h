// Character tables of the Windows-1252 ("ANSI") set: letter folding, case mapping and
// letter classes.
//
// Comparison keys, term keys and sort keys are built from these tables and stored in
// files, so they are fixed tables in the code: they never consult the process locale and
// give the same bytes on every machine. Characters are 8-bit bytes; the functions take a
// `char` (signed or not) and treat it as the byte it holds.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace qx {

// Folds a byte to an unaccented capital letter: a-z to A-Z, accented Latin letters to
// their base capital, curly quotes to straight ones, everything else to itself. The
// small oe ligature, s and z with caron, O with stroke, eth, thorn and sharp s stay.
extern const std::array<unsigned char, 256> LetterFoldTable;

// The table is built at compile time, so no index can ever see it unbuilt; the start-up
// sequence still calls this at its place, where further set-up may one day go.
void BuildLetterFoldTable();

inline unsigned char FoldLetter(char c)
{
    return LetterFoldTable[static_cast<unsigned char>(c)];
}

// Upper- and lower-case forms within Windows-1252: a-z and the accented letters whose
// other case exists in the set (y with diaeresis 0xFF <-> 0x9F, s/z with caron, the oe
// ligature). Sharp s, micro sign and f with hook have no capital in the set and stay.
char CharToUpper(char c);
char CharToLower(char c);

// Upper-cases a zero-terminated text in place.
void UpperCaseString(char* text);
void UpperCaseString(std::string& text);
// Lower-cases `count` bytes in place (zero bytes included).
void LowerCaseBuffer(char* text, std::size_t count);

// Letter: every character of Windows-1252 that Unicode calls alphabetic: A-Z, a-z, the
// accented Latin letters, the ligatures, f with hook, the modifier circumflex, the ordinal
// indicators and the micro sign. Digit: 0-9 only.
bool IsLetterChar(char c);
bool IsLetterOrDigitChar(char c);
bool IsUpperCaseChar(char c);

} // namespace qx
