// Archive forms of format runs, run arrays and styled strings (all numbers little-endian).
//
// Run (38 or 40 bytes):
// | field      | width    | content                                                          |
// |------------|----------|------------------------------------------------------------------|
// | length     | u16      | lengths below 0x7FFF                                             |
// |            | 2 x u16  | otherwise 0x8000 | (length >> 16), then length & 0xFFFF          |
// | style word | u16      | bits 0-2 bold/italic/underline, 4-7 character set low nibble,    |
// |            |          | 8 superscript, 9 subscript, 10-11 source set, 12-15 character    |
// |            |          | set high nibble                                                  |
// | point size | u16      |                                                                  |
// | face       | 32 bytes | NUL-padded name; read up to the first NUL (at most 31 bytes)     |
//
// Run array: compact form for exactly one plain run: 00, then the run length in the run's
// length form. Otherwise (also for no runs): 01, u16 run count, the runs.
// Styled string: the text in the string archive form, then the run array.
//
// Storing refuses (CArchiveException genericException, before writing anything of the array)
// more than 65,535 runs, which the u16 count can not hold. Loading checks each count against
// the bytes left before allocating, and repairs runs that do not cover the text exactly
// (64-bit sum) or carry a point size above 255 by one plain run over the text. The text is cut
// at its first NUL. Then NormalizeCharsets runs. Short reads: CArchiveException endOfFile.
#pragma once

#include <span>
#include <string_view>

#include "foundation/styled_string.h"
#include "platform/archive.h"

namespace qx {

// Largest number of runs or elements the u16 counts of these forms can hold.
inline constexpr int kMaxArchivedCount = 0xFFFF;

CArchive& StoreFormatRun(CArchive& ar, const FormatRun& run);
CArchive& LoadFormatRun(CArchive& ar, FormatRun& run);
CArchive& StoreFormatRunArray(CArchive& ar, const FormatRunArray& runs);
CArchive& LoadFormatRunArray(CArchive& ar, FormatRunArray& runs);
CArchive& StoreStyledString(CArchive& ar, const CStyledString& string);
// On failure the string is left empty.
CArchive& LoadStyledString(CArchive& ar, CStyledString& string);
// Reads past a styled string as LoadStyledString reads it, raising what it raises, keeping
// nothing.
CArchive& SkipStyledString(CArchive& ar);

// Reads the styled string at the front of an archive image in memory, for loaders that take
// the common case without a CArchive, and moves `bytes` past it. With `text`, the string
// must be in the compact form (one plain run), and its text as LoadStyledString keeps it (cut
// at the first NUL; it loads as one plain run over that text, none when empty) is set there,
// a view into `bytes`; without, it is read past as SkipStyledString reads it. False, nothing
// changed, on anything else (a wide string, runs when text is asked for, too few bytes): the
// CArchive functions then read it and raise what they raise.
bool ScanStyledString(std::span<const uint8_t>& bytes, std::string_view* text);

} // namespace qx
