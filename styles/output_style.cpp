/*
 * Holds the formats of a style as byte blocks, one per reference type, and turns a block into an
 * object only when a caller asks for it. Load parses a block into the caller's object, and Store
 * turns the object back into bytes through Image. SerializeBody moves the current layout's blocks
 * between maps and archive without parsing them, so a damaged format shows up at Load and not when
 * the file is opened. Bodies of older versions are converted while reading, by
 * StoreLegacyCitationFormat and UpgradeEntryFormats.
 */
#include "styles/output_style.h"

#include <cstdio>

#include "platform/archive.h"
#include "platform/file.h"
#include "styles/journal_list_path.h"
#include "styles/templates/template_conversion.h"

namespace qx {
namespace {

// The bibliography template of a new style, in display form for the "<Default>" workform.
constexpr const char* kDefaultTemplate =
    "|Rec# <Record ID>. |<01 Author, Analytic>|, <02 Author Role>|; <16 Author, Subsidiary>|, "
    "<17 Author Role>|. <04 Title, Analytic>. |<06 Connective Phrase>: |<07 Author, "
    "Monographic>|, <08 Author Role>|. <09 Title, Monographic>. |<15 Edition> ed.| <18 Place "
    "of Publication>: |<19 Publisher Name>; |<20 Date of Publication>|;<22 Volume ID>|: <24 "
    "Issue ID>|:<25 Location in Work>|. <30 Series Editor>|, <31 Series Editor Role>|; <32 "
    "Series Title>|; <33 Series Volume ID>|.|<42 Notes>.|<43 Abstract>.|<44 Call Number>.|<45 "
    "Keywords>.";

constexpr unsigned kArchiveBufferSize = 4096;

bool SameAbbreviation(const AuthorAbbreviation& a, const AuthorAbbreviation& b)
{
    return a.abbreviate == b.abbreviate && a.threshold == b.threshold &&
           a.listFirstCount == b.listFirstCount && a.text == b.text;
}

// Overwrites every stored token of field `from` with that of field `to` (same length, so the
// runs stay as they are).
void MoveFieldTokens(CStyledString& text, int from, int to)
{
    const std::string find = TemplateTokenTable::StoredToken(FieldTemplateCode(from));
    const std::string put = TemplateTokenTable::StoredToken(FieldTemplateCode(to));
    std::string& bytes = text.Text();
    // The search goes on behind the token just written, so a replaced token is not looked at
    // again.
    for (std::size_t at = bytes.find(find); at != std::string::npos;
         at = bytes.find(find, at + put.size()))
        bytes.replace(at, put.size(), put);
}

} // namespace

std::string StyleFormatTooLargeException::GetErrorMessage() const
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "The output style cannot be saved: a format of reference type %u takes %zu "
                  "bytes, more than the %zu a style file can hold.",
                  static_cast<unsigned>(m_type), m_size, OutputStyle::kMaxEntrySize);
    return text;
}

template <class Format> std::vector<std::uint8_t> OutputStyle::Image(const Format& format) const
{
    // Serialize also loads into its object and so cannot take a const one; it runs on a copy.
    Format copy = format;
    CMemFile file;
    CArchive ar(&file, CArchive::store, kArchiveBufferSize);
    copy.Serialize(ar, storedVersion);
    // The archive buffers its output, so it is closed before the file gives up its bytes.
    ar.Close();
    return file.Detach();
}

template <class Format>
void OutputStyle::Load(FormatMap& map, ReferenceType type, Format& format) const
{
    auto it = map.find(type);
    // Without an entry the caller's values stay, which lets callers pass an object filled with
    // defaults.
    if (it == map.end())
        return;
    Entry& entry = it->second;
    CMemFile file(entry.bytes);
    // A failed read is not reported to the caller; the marks left in the entry are its only trace,
    // which is why the maps are mutable.
    try {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        format.Serialize(ar, storedVersion);
    } catch (const CException&) {
        // The object keeps what was read. Remember how it looks, so that storing it back
        // unchanged cannot replace the damaged entry by a shortened one.
        entry.failed = true;
        entry.failedImage = Image(format);
    }
}

template <class Format>
void OutputStyle::Store(FormatMap& map, ReferenceType type, const Format& format)
{
    std::vector<std::uint8_t> image = Image(format);
    Entry& entry = map[type];
    // Say 300 damaged bytes could be read only in part and the object's image came to 120 bytes.
    // Storing those same 120 bytes keeps the 300; an image that differs in one byte replaces them
    // for good and clears the marks.
    if (entry.failed && image == entry.failedImage)
        return;
    entry.bytes = std::move(image);
    entry.failed = false;
    entry.failedImage.clear();
}

void OutputStyle::LoadEntryFormat(ReferenceType type, BibliographyEntryFormat& format) const
{
    Load(m_entries, type, format);
}
void OutputStyle::StoreEntryFormat(ReferenceType type, const BibliographyEntryFormat& format)
{
    Store(m_entries, type, format);
}
void OutputStyle::LoadFirstCitationFormat(ReferenceType type, CitationFormat& format) const
{
    Load(m_first, type, format);
}
void OutputStyle::StoreFirstCitationFormat(ReferenceType type, const CitationFormat& format)
{
    Store(m_first, type, format);
}
void OutputStyle::LoadSubsequentCitationFormat(ReferenceType type, CitationFormat& format) const
{
    Load(m_subsequent, type, format);
}
void OutputStyle::StoreSubsequentCitationFormat(ReferenceType type, const CitationFormat& format)
{
    Store(m_subsequent, type, format);
}

// std::map iterates by rising key, so the types come out sorted and the default type 0xFFFF comes
// last.
std::vector<ReferenceType> OutputStyle::Keys(const FormatMap& map)
{
    std::vector<ReferenceType> keys;
    for (const auto& [key, entry] : map)
        keys.push_back(key);
    return keys;
}
std::vector<ReferenceType> OutputStyle::EntryFormatTypes() const
{
    return Keys(m_entries);
}
std::vector<ReferenceType> OutputStyle::FirstCitationTypes() const
{
    return Keys(m_first);
}
std::vector<ReferenceType> OutputStyle::SubsequentCitationTypes() const
{
    return Keys(m_subsequent);
}

void OutputStyle::InitNewStyle(const TemplateTokenTable::FieldLabelSource& defaultLabels)
{
    BibliographyEntryFormat format;
    // A new style has no entry yet, so this leaves the format's own defaults; with an entry, its
    // settings other than the template would be kept.
    LoadEntryFormat(kDefaultReferenceType, format);
    format.templateText =
        DisplayToStoredTemplate(CStyledString(kDefaultTemplate), defaultLabels, false);
    StoreEntryFormat(kDefaultReferenceType, format);
}

void OutputStyle::ConvertLegacyCitationFormat(const LegacyCitationFormat& legacy,
                                              CitationFormat& format, bool first)
{
    // Style-wide settings go into this object, not into the format passed in, so converting twice
    // simply writes them twice. Only the author abbreviation depends on `first`.
    inTextSettings.citationOrder = legacy.citationSortOrder;
    inTextSettings.leftDelimiter = legacy.leftDelimiter;
    inTextSettings.rightDelimiter = legacy.rightDelimiter;
    inTextSettings.citationSeparator = legacy.citationSeparator;
    inTextSettings.useNumberRanges = legacy.useNumberRanges;
    inTextSettings.rangeSeparator = legacy.rangeSeparator;

    format.templateText = legacy.templateText;
    for (std::size_t i = 0; i < format.authors.size(); ++i) {
        const LegacyCitationAuthorFormatSheet& from = legacy.authors[i];
        CitationAuthorFormatSheet& to = format.authors[i];
        to.authorList.abbreviation = first ? from.authorList.first : from.authorList.subsequent;
        to.authorList.emptyAuthor = from.authorList.emptyAuthor;
        to.separators = from.separators;
        to.names = from.names;
        to.text = from.text;
    }
    for (std::size_t i = 0; i < format.titles.size(); ++i)
        format.titles[i].titleCase = legacy.titles[i].titleCase;
    format.journal.titleCase = legacy.journal.titleCase;
    format.journal.journalListPath = legacy.journal.journalListPath;
    for (std::size_t i = 0; i < format.dates.size(); ++i) {
        // Assigning the whole date sheet would also overwrite the caption id, so the format's own
        // id is saved and put back.
        const std::int32_t caption = format.dates[i].captionStringId;
        format.dates[i] = legacy.dates[i];
        format.dates[i].captionStringId = caption;
    }
    format.keywords = legacy.keywords;
    format.pageNumbers = legacy.pageNumbers;
}

bool OutputStyle::LegacySubsequentDiffers(const LegacyCitationFormat& legacy)
{
    for (const LegacyCitationAuthorFormatSheet& sheet : legacy.authors) {
        const LegacyCitationAuthorListPage& list = sheet.authorList;
        // If both lists have abbreviation off, thresholds of 3 and 6 do not count as a difference;
        // if either is on, they do.
        if ((list.first.abbreviate || list.subsequent.abbreviate) &&
            !SameAbbreviation(list.first, list.subsequent))
            return true;
    }
    return false;
}

void OutputStyle::StoreLegacyCitationFormat(const LegacyCitationFormat& legacy)
{
    CitationFormat format;
    ConvertLegacyCitationFormat(legacy, format, true);
    StoreFirstCitationFormat(kDefaultReferenceType, format);
    // Equal settings add no subsequent entry. Otherwise the same object is converted again, which
    // changes just the abbreviations.
    if (LegacySubsequentDiffers(legacy)) {
        ConvertLegacyCitationFormat(legacy, format, false);
        StoreSubsequentCitationFormat(kDefaultReferenceType, format);
    }
}

void OutputStyle::UpgradeEntryFormats(const OutputStyleEnvironment& environment)
{
    const StyleVersion readVersion = storedVersion;
    for (auto& [type, entry] : m_entries) {
        BibliographyEntryFormat format;
        CMemFile in(entry.bytes);
        try {
            CArchive ar(&in, CArchive::load, kArchiveBufferSize);
            format.Serialize(ar, readVersion);
        } catch (const CException&) {
            // Leave a damaged entry as it is rather than store a shortened one.
            continue;
        }
        // The order matters when both moves apply. With a move target of 25, a field 9 token
        // becomes 10 here and 25 in the next step; the other way round it would stop at 10. A rule
        // that is not set means no move.
        if (environment.needsField9To10Move && environment.needsField9To10Move(type))
            MoveFieldTokens(format.templateText, 9, 10);
        if (environment.needsField10Move && environment.needsField10Move(type))
            MoveFieldTokens(format.templateText, 10, environment.field10MoveTarget);
        entry.bytes = Image(format);
    }
}

void OutputStyle::CheckEntrySizes(const FormatMap& map)
{
    if (map.size() > kMaxEntryCount) // every one of the 65,536 keys has an entry
        throw CArchiveException(CArchiveException::genericException);
    // 65,535 bytes still fit the 16-bit length; 65,536 do not.
    for (const auto& [type, entry] : map)
        if (entry.bytes.size() > kMaxEntrySize)
            throw StyleFormatTooLargeException(type, entry.bytes.size());
}

// Relies on CheckEntrySizes having passed. Without it the casts would wrap: 65,536 entries would
// be written as a count of 0, and an entry of 70,000 bytes with a length of 4,464, so a reader
// would lose its place.
void OutputStyle::WriteMap(CArchive& ar, const FormatMap& map)
{
    ar << static_cast<std::uint16_t>(map.size());
    for (const auto& [type, entry] : map) {
        ar << type << static_cast<std::uint16_t>(entry.bytes.size());
        if (!entry.bytes.empty())
            ar.Write(entry.bytes.data(), entry.bytes.size());
    }
}

// Adds to the map it is given and does not clear it, so entries of types the archive lacks would
// survive; the style should be empty before reading.
void OutputStyle::ReadMap(CArchive& ar, FormatMap& map)
{
    std::uint16_t count = 0;
    ar >> count;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t type = 0;
        std::uint16_t length = 0;
        ar >> type >> length;
        ar.RequireBytes(length);
        Entry entry;
        entry.bytes.resize(length);
        if (length > 0)
            ar.ReadExact(entry.bytes.data(), length);
        map[type] = std::move(entry);
    }
}

void OutputStyle::SerializeBody(CArchive& ar, const OutputStyleEnvironment& environment)
{
    if (ar.IsStoring()) {
        CheckEntrySizes(m_first);
        CheckEntrySizes(m_subsequent);
        CheckEntrySizes(m_entries);
        ar << MakeStoredJournalListPath(journalListPath);
        ar << includeBibliography;
        WriteMap(ar, m_first);
        WriteMap(ar, m_subsequent);
        inTextSettings.Serialize(ar);
        WriteMap(ar, m_entries);
        referenceListSettings.Serialize(ar);
        return;
    }

    std::string stored;
    ar >> stored;
    journalListPath = ResolveJournalListPath(stored, environment);
    if (storedVersion >= kCurrentStyleVersion) {
        ar >> includeBibliography;
        ReadMap(ar, m_first);
        ReadMap(ar, m_subsequent);
        inTextSettings.Serialize(ar);
        ReadMap(ar, m_entries);
        referenceListSettings.Serialize(ar);
        return;
    }

    // Old bodies carry no include-bibliography flag, so the member keeps its value, 1 in a fresh
    // style. The reads must follow this order because the archive is sequential.
    LegacyCitationFormat legacy;
    legacy.Serialize(ar, storedVersion);
    StoreLegacyCitationFormat(legacy);
    ReadMap(ar, m_entries);
    if (storedVersion >= kStyleVersion0400)
        referenceListSettings.Serialize(ar);
    else
        UpgradeEntryFormats(environment);
    storedVersion = kCurrentStyleVersion;
}

} // namespace qx
