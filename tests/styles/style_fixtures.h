// Test helpers: pieces of output style files, built by hand in the layout of each version.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "styles/records/format_sets.h"
#include "tests/styles/archive_bytes.h"

namespace qx::test {

// The low byte goes first, so Word(0x0102) gives 02 01. The cast to a byte drops the high half of
// the unshifted value.
inline Bytes Word(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}
inline Bytes Int(std::int32_t value)
{
    // Going through the unsigned type keeps the bit pattern of negative values, so Int(-2) gives
    // FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// A format map as the file holds it.
inline Bytes Map(const std::vector<std::pair<std::uint16_t, Bytes>>& entries)
{
    // The entry count comes first, then key, byte length and bytes for each entry: one entry with
    // key 3 and the byte AA gives 01 00 03 00 01 00 AA. Count and lengths are 16-bit words, so
    // both must stay below 65536.
    Bytes bytes = Word(static_cast<std::uint16_t>(entries.size()));
    for (const auto& [key, entry] : entries)
        bytes = Concat({bytes, Word(key), Word(static_cast<std::uint16_t>(entry.size())), entry});
    return bytes;
}

// The record is taken by value, so Serialize runs on a copy and a temporary can be passed.
template <class Record> Bytes RecordBytes(Record record)
{
    return StoreBytes([&](CArchive& ar) { record.Serialize(ar); });
}

template <class Format> Bytes FormatBytes(Format format)
{
    return StoreBytes([&](CArchive& ar) { format.Serialize(ar, kCurrentStyleVersion); });
}

// Titles and journal in the layout of a style version.
template <class Formats> void StoreTitlesAndJournal(CArchive& ar, Formats& f, StyleVersion version)
{
    // Titles 1 and any after 3 have no place in the older layout. The journal part is then a
    // leading byte, the title case and an empty string.
    if (version < kStyleVersion0400) {
        for (int i : {0, 2, 3})
            f.titles[i].Serialize(ar);
        ar << std::uint8_t{0} << static_cast<std::uint8_t>(f.journal.titleCase) << std::string();
    } else {
        for (auto& title : f.titles)
            title.Serialize(ar);
        f.journal.Serialize(ar, version);
    }
}

// EntryBytes and LegacyBytes both end with these parts, in this order.
template <class Formats> void StoreTail(CArchive& ar, Formats& f)
{
    for (auto& date : f.dates)
        date.Serialize(ar);
    f.keywords.Serialize(ar);
    f.pageNumbers.Serialize(ar);
}

inline Bytes EntryBytes(BibliographyEntryFormat f, StyleVersion version)
{
    return StoreBytes([&](CArchive& ar) {
        StoreStyledString(ar, f.templateText);
        for (auto& sheet : f.authors)
            sheet.Serialize(ar);
        StoreTitlesAndJournal(ar, f, version);
        StoreTail(ar, f);
    });
}

inline Bytes LegacyBytes(LegacyCitationFormat f, StyleVersion version)
{
    return StoreBytes([&](CArchive& ar) {
        StoreStyledString(ar, f.templateText);
        StoreStyledString(ar, f.leftDelimiter);
        StoreStyledString(ar, f.rightDelimiter);
        StoreStyledString(ar, f.citationSeparator);
        ar << static_cast<std::uint8_t>(f.useNumberRanges);
        StoreStyledString(ar, f.rangeSeparator);
        // The test is strict: version 0x0400 itself has no sort order byte, although it already
        // has the newer titles layout.
        if (version > kStyleVersion0400)
            ar << static_cast<std::uint8_t>(f.citationSortOrder);
        for (auto& sheet : f.authors)
            sheet.Serialize(ar);
        StoreTitlesAndJournal(ar, f, version);
        StoreTail(ar, f);
    });
}

} // namespace qx::test
