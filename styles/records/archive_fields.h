// Archive helpers shared by the output style records: one call per member serves both
// directions, so each record's Serialize lists its items once, in file order.
//
// Integers are 32-bit signed in memory. A byte item stores the low byte and loads it unsigned;
// a word item likewise with 16 bits. A choice is a byte item with a fixed list of values: a
// loaded value outside the list is replaced by the member's default, so damaged files never
// hand the formatter an index past a table.
#pragma once

#include <cstdint>

#include "platform/archive.h"

namespace qx {

class CStyledString;
struct FormatRun;

// Version of the output style whose archive is being read or written (the style file's
// header version); records whose form changed between versions branch on it.
using StyleVersion = std::uint16_t;
inline constexpr StyleVersion kStyleVersion0300 = 0x0300;
inline constexpr StyleVersion kStyleVersion0400 = 0x0400;
inline constexpr StyleVersion kCurrentStyleVersion = 0x0500;

void ArchiveInt(CArchive& ar, std::int32_t& value);
void ArchiveByte(CArchive& ar, std::int32_t& value);
void ArchiveWord(CArchive& ar, std::int32_t& value);
// A byte whose valid values are 0 .. count - 1.
void ArchiveChoice(CArchive& ar, std::int32_t& value, int count, std::int32_t defaultValue);
void ArchiveStyled(CArchive& ar, CStyledString& text);
void ArchiveString(CArchive& ar, std::string& text);
void ArchiveFormatRun(CArchive& ar, FormatRun& run);

// The reference list's number marks and paragraph layout, in the order both style families
// store them: prefix, suffix, alignment, first-line and hanging indents, line spacing, space
// after.
template <class ListSettings> void ArchiveListLayout(CArchive& ar, ListSettings& list)
{
    ArchiveStyled(ar, list.numberPrefix);
    ArchiveStyled(ar, list.numberSuffix);
    ArchiveInt(ar, list.alignment);
    ArchiveInt(ar, list.firstLineIndent);
    ArchiveInt(ar, list.hangingIndent);
    ArchiveInt(ar, list.lineSpacing);
    ArchiveInt(ar, list.spaceAfter);
}

// The schema word (written 0; any other value read is refused as bad schema), then the version
// word: written as `written`, answered as read (or as written when storing).
std::uint16_t ArchiveRecordHeader(CArchive& ar, std::uint16_t written);

} // namespace qx
