// The contents of one output style: per reference type a bibliography entry format and the
// first- and subsequent-citation formats, kept serialised; the style-wide in-text citation and
// reference list settings; the journal list path and the include-bibliography flag.
//
// COutputStyleDoc wraps this with the document file header. Body layout after the header
// (integers little-endian; string = the archive's string form):
//
// | # | item                      | form                                                     |
// |---|---------------------------|----------------------------------------------------------|
// | 2 | journal list path         | string, relative to the program folder when inside it    |
// | 3 | include-bibliography flag | i32                                                      |
// | 4 | first-citation map        | format map                                               |
// | 5 | subsequent-citation map   | format map                                               |
// | 6 | in-text settings          | InTextCitationSettings archive                           |
// | 7 | bibliography map          | format map                                               |
// | 8 | reference list settings   | ReferenceListSettings archive                            |
//
// Format map: u16 entry count, then per entry u16 key (reference type), u16 length n and n
// bytes (one archived format). A later entry of the same key replaces the earlier one.
//
// Older versions read: 0x0400..0x04FF: path, LegacyCitationFormat, bibliography map,
// reference list settings; below 0x0400: path, LegacyCitationFormat, bibliography map (whose
// entries are then upgraded). The legacy format becomes the in-text settings and the
// "<Default>" citation formats, and the style's version becomes current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "styles/output_style_environment.h"
#include "styles/records/format_sets.h"
#include "styles/records/style_settings.h"
#include "styles/templates/template_codes.h"
#include "styles/templates/template_token_table.h"

namespace qx {

class CArchive;

// Saving a style whose serialised format does not fit the 16-bit entry length.
class StyleFormatTooLargeException : public CException {
public:
    StyleFormatTooLargeException(ReferenceType type, std::size_t size) : m_type(type), m_size(size)
    {
    }
    std::string GetErrorMessage() const override;

    ReferenceType m_type;
    std::size_t m_size;
};

class OutputStyle {
public:
    static constexpr std::uint16_t kFileKind = 0x8005;
    static constexpr std::size_t kMaxEntrySize = 0xFFFF;
    static constexpr std::size_t kMaxEntryCount = 0xFFFF;

    // An empty style: no formats, default settings, no journal list, flag 1, current version.
    OutputStyle() = default;

    // Gives the style of a new document its one bibliography definition: the default template
    // (converted to stored form with the "<Default>" workform's labels) under 0xFFFF.
    void InitNewStyle(const TemplateTokenTable::FieldLabelSource& defaultLabels);

    // Map operations. Load leaves the object untouched when the type has no entry; a damaged
    // entry leaves the object as far as it was read and is remembered, so storing the object
    // back unchanged keeps the entry's original bytes. Store never marks anything modified.
    bool HasEntryFormat(ReferenceType type) const { return m_entries.count(type) != 0; }
    void LoadEntryFormat(ReferenceType type, BibliographyEntryFormat& format) const;
    void StoreEntryFormat(ReferenceType type, const BibliographyEntryFormat& format);
    void RemoveEntryFormat(ReferenceType type) { m_entries.erase(type); }

    bool HasFirstCitationFormat(ReferenceType type) const { return m_first.count(type) != 0; }
    void LoadFirstCitationFormat(ReferenceType type, CitationFormat& format) const;
    void StoreFirstCitationFormat(ReferenceType type, const CitationFormat& format);
    void RemoveFirstCitationFormat(ReferenceType type) { m_first.erase(type); }

    bool HasSubsequentCitationFormat(ReferenceType type) const
    {
        return m_subsequent.count(type) != 0;
    }
    void LoadSubsequentCitationFormat(ReferenceType type, CitationFormat& format) const;
    void StoreSubsequentCitationFormat(ReferenceType type, const CitationFormat& format);
    void RemoveSubsequentCitationFormat(ReferenceType type) { m_subsequent.erase(type); }

    // The reference types with an entry, ascending.
    std::vector<ReferenceType> EntryFormatTypes() const;
    std::vector<ReferenceType> FirstCitationTypes() const;
    std::vector<ReferenceType> SubsequentCitationTypes() const;

    // Turns the style-wide citation format of an old style into the in-text settings and the
    // "<Default>" first (and, when they differ, subsequent) citation formats.
    void StoreLegacyCitationFormat(const LegacyCitationFormat& legacy);
    void ConvertLegacyCitationFormat(const LegacyCitationFormat& legacy, CitationFormat& format,
                                     bool first);
    // True when some author sheet abbreviates and its first and subsequent settings differ.
    static bool LegacySubsequentDiffers(const LegacyCitationFormat& legacy);

    // Rewrites the field tokens of bibliography definitions read from a style older than
    // 0x0400: field 9 to 10 where the workform needs it, then field 10 to its move target.
    void UpgradeEntryFormats(const OutputStyleEnvironment& environment);

    // Reads or writes items 2..8. Reading takes the layout of storedVersion (the header's
    // version) and leaves storedVersion current; writing always writes the current layout and
    // first refuses, before writing anything, an entry that does not fit (StyleFormatTooLarge).
    void SerializeBody(CArchive& ar, const OutputStyleEnvironment& environment);

    StyleVersion storedVersion = kCurrentStyleVersion;
    std::string journalListPath; // absolute; empty = none
    std::int32_t includeBibliography = 1;
    InTextCitationSettings inTextSettings;
    ReferenceListSettings referenceListSettings;

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        // Set when loading the entry failed: the image of the half-read object. Storing an
        // object with this image keeps the original bytes.
        std::vector<std::uint8_t> failedImage;
        bool failed = false;
    };
    using FormatMap = std::map<ReferenceType, Entry>;

    template <class Format> void Load(FormatMap& map, ReferenceType type, Format& format) const;
    template <class Format> void Store(FormatMap& map, ReferenceType type, const Format& format);
    template <class Format> std::vector<std::uint8_t> Image(const Format& format) const;

    static void WriteMap(CArchive& ar, const FormatMap& map);
    static void ReadMap(CArchive& ar, FormatMap& map);
    static void CheckEntrySizes(const FormatMap& map);
    static std::vector<ReferenceType> Keys(const FormatMap& map);

    // Loads mark entries that failed; the maps' bytes never change on a load.
    mutable FormatMap m_first;
    mutable FormatMap m_subsequent;
    mutable FormatMap m_entries;
};

} // namespace qx
