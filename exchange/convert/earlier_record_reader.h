// Decoding one record of an earlier-version block database from its data stream (the data
// bytes of its block chain) into a DBRecord.
//
// Stream: format 20 has the workform number at byte 0, the record number (u32) at 1 and the
// tagged fields from 10; formats 12-14 the workform number at 3, the record number (u16
// big-endian) at 6 and the fields from 40. A stream too short for its numbers raises the
// end-of-file CFileException.
//
// Tagged fields: 0xFE opens an item, the next byte is its code and the bytes up to the next
// 0xFE its text; code c is field c - 3 (fields 1-45; other codes are passed over). A code of
// 0x5C or 0xFF ends the fields. After the fields: format 20 and Macintosh files of formats
// 12-14 may carry a style-run table (earlier_style_runs.h); other DOS-format files mark
// underlined text between underline delimiters. Last, the texts are converted to the
// database's character set (earlier_database_characters.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace qx {

class CStyledString;
class DBRecord;
class EarlierDatabaseFile;
class EarlierSettingsDocument;
struct EarlierDatabaseHeader;

using EarlierFieldTexts = std::array<std::string, 45>;

// Appends the texts of the tagged fields that start at `stream[start]` to `fields` (field 1
// first) and answers the offset just past the terminator (the stream's size when there is
// none).
size_t ParseEarlierTaggedFields(std::span<const uint8_t> stream, size_t start,
                                EarlierFieldTexts& fields);

// Cuts the field at every delimiter into pieces that alternate plain and underlined,
// beginning plain, dropping the delimiters. The field is replaced only when some text came
// before a delimiter; answers whether it was.
bool ApplyUnderlineDelimiter(CStyledString& field, uint8_t delimiter);

// Fills the empty record from the stream.
void DecodeEarlierRecord(const EarlierDatabaseHeader& header, std::span<const uint8_t> stream,
                         const EarlierSettingsDocument& settings, DBRecord& record);

// Reads the chain that starts at block `first` and decodes it into the empty record.
void ReadEarlierRecord(EarlierDatabaseFile& file, uint32_t first,
                       const EarlierSettingsDocument& settings, DBRecord& record);

} // namespace qx
