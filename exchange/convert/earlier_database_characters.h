// The character tables of earlier-version block databases (".DAT"): the DOS table their texts
// pass through when the file's Macintosh flag is off, and the field masks of the twenty
// built-in (lettered) workforms A to T that the style-run tables count characters through.
//
// The DOS table here is the block databases' own: it is not ConvertDosToAnsi's table
// (code_pages.h). Bytes 0-127 stay, except 20, which becomes a carriage return; the Greek and
// mathematical characters of code page 437 become the characters of the "Symbol" face, so a
// converted byte in IsEarlierSymbolByte's list is shown in that face.
#pragma once

#include <array>
#include <cstdint>

namespace qx {

class CStyledString;
class DBRecord;

extern const std::array<uint8_t, 256> EarlierDosToAnsiTable;

// Source bytes 159, 224-240, 242-245, 247, 249 and 251.
bool IsEarlierSymbolByte(uint8_t source);

// Whether built-in workform 0-19 uses field 1-45 (false for any other workform or field).
bool EarlierBuiltInUsesField(int workform, int field);

// Rebuilds the field byte by byte through EarlierDosToAnsiTable; each byte keeps the format of
// the run it was in, and a byte of the Symbol list takes a copy of it with the face "Symbol"
// (symbol character set).
void ConvertDosFieldText(CStyledString& field);

// Every non-empty field 1-45 of the record in place: from the Macintosh character set with the
// flag, else through ConvertDosFieldText. Runs are kept.
void ConvertRecordCharacters(bool macintosh, DBRecord& record);

} // namespace qx
