// Translation of text from the DOS (code page 437) and Macintosh Roman character sets to
// Windows-1252, for imported files written on those systems.
//
// Bytes 0-127 stay as they are, except byte 20, which becomes a carriage return (13).
// Higher bytes map to the same character in Windows-1252 where it exists there. Without a
// counterpart, DOS box-drawing characters become "|" (166, broken bar), "+" or "-", and
// the rest "_"; Macintosh characters become 128. These are fixed tables, never the locale.
#pragma once

#include <array>
#include <string>

namespace qx {

extern const std::array<unsigned char, 256> DosToAnsiTable;
extern const std::array<unsigned char, 256> MacToAnsiTable;

// Map each byte up to the first zero byte (or the whole string) through the table, in place.
void ConvertDosToAnsi(char* text);
void ConvertDosToAnsi(std::string& text);
void ConvertMacToAnsi(char* text);
void ConvertMacToAnsi(std::string& text);

// Maps the bytes of the zero-terminated `source` into `destination` (which may be the
// same buffer) without writing a terminator; `destination` holds at least as many bytes.
void ConvertMacToAnsiBuffer(const char* source, char* destination);

} // namespace qx
