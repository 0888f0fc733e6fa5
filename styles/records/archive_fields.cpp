/*
 * Moves single values to or from an archive, with the archive's own direction deciding whether the
 * value is written or replaced. Callers therefore run the same sequence of calls both ways, and
 * that sequence fixes the file layout.
 */
#include "styles/records/archive_fields.h"

#include "foundation/styled_string.h"
#include "foundation/styled_string_archive.h"

namespace qx {

void ArchiveInt(CArchive& ar, std::int32_t& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// Values outside 0 to 255 don't survive a round trip: 300 is stored as 44, and -1 comes back as
// 255.
void ArchiveByte(CArchive& ar, std::int32_t& value)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::uint8_t>(value);
    } else {
        std::uint8_t byte = 0;
        ar >> byte;
        value = byte;
    }
}

void ArchiveWord(CArchive& ar, std::int32_t& value)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::uint16_t>(value);
    } else {
        std::uint16_t word = 0;
        ar >> word;
        value = word;
    }
}

// Only loading is checked, and the byte is never negative then, so one upper bound is enough. With
// count 4 and default 2, a stored 9 loads as 2.
void ArchiveChoice(CArchive& ar, std::int32_t& value, int count, std::int32_t defaultValue)
{
    ArchiveByte(ar, value);
    if (ar.IsLoading() && value >= count)
        value = defaultValue;
}

void ArchiveStyled(CArchive& ar, CStyledString& text)
{
    if (ar.IsStoring())
        StoreStyledString(ar, text);
    else
        LoadStyledString(ar, text);
}

void ArchiveString(CArchive& ar, std::string& text)
{
    if (ar.IsStoring())
        ar << text;
    else
        ar >> text;
}

void ArchiveFormatRun(CArchive& ar, FormatRun& run)
{
    if (ar.IsStoring())
        StoreFormatRun(ar, run);
    else
        LoadFormatRun(ar, run);
}

std::uint16_t ArchiveRecordHeader(CArchive& ar, std::uint16_t written)
{
    if (ar.IsStoring()) {
        ar << std::uint16_t{0} << written;
        return written;
    }
    std::uint16_t schema = 0;
    ar >> schema;
    if (schema != 0)
        ar.ThrowException(CArchiveException::badSchema);
    std::uint16_t version = 0;
    ar >> version;
    return version;
}

} // namespace qx
