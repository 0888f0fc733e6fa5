// CVKOutputStyleDoc: a sibling-product output style file (".os", kind 0xC005, version 5, a
// stream file), read only to be converted into an output style of this system; it is never
// shown in a window.
//
// Body after the common file header (v = the header's version, 0..5; records as in
// vk_style_records.h; writing always writes version 5):
//
// | # | item                      | form                                                     |
// |---|---------------------------|----------------------------------------------------------|
// | 1 | a string                  | the archive's string form; dropped, written empty        |
// | 2 | style-wide citation       | VKCitationFormat of version v                            |
// | 3 | entry formats             | u16 count, then per format u16 reference type, u16       |
// |   |                           | length n and n bytes (one archived VKEntryFormat)        |
// | 4 | reference list settings   | none for v = 0; old form for v <= 1; else the record     |
//
// Every count and length is checked against the bytes left before anything is read for it.
// A file older than version 5 has its entry formats read in its own version and stored again
// in version 5, so every later load and a save see the current form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "foundation/stream_file_document.h"
#include "styles/sibling/vk_style_records.h"

namespace qx {

// Resource id and document strings of the sibling style template.
inline constexpr unsigned kVKStyleTemplateId = 17000;
inline constexpr const char* kVKStyleDocStrings = "\nVKStyle\nVKStyle\nVKStyles (*.os)\n.os";

class CVKOutputStyleDoc : public CStreamFileDocument {
public:
    using ReferenceType = std::uint16_t;

    CVKOutputStyleDoc() = default;

    // Whether an entry format is stored for the type.
    bool HasTypeFormat(ReferenceType type) const { return m_formats.count(type) != 0; }
    // Reads the type's format into `format` in the document's version. Nothing happens when
    // the type has none; a damaged format is swallowed, leaving `format` as far as it was read,
    // and answers false.
    bool LoadTypeFormat(ReferenceType type, VKEntryFormat& format) const;
    // Stores the format in version 5, replacing the type's earlier one.
    void StoreTypeFormat(ReferenceType type, const VKEntryFormat& format);
    // The types with a format, ascending.
    std::vector<ReferenceType> TypeFormats() const;
    // The types whose format could not be read whole (by a load, or by the upgrade of an older
    // file): a conversion uses them as far as they were read and says so.
    const std::set<ReferenceType>& DamagedTypes() const { return m_damaged; }

    VKCitationFormat& GetCitationFormat() { return m_citation; }
    const VKCitationFormat& GetCitationFormat() const { return m_citation; }
    VKReferenceListSettings& GetReferenceListSettings() { return m_referenceList; }
    const VKReferenceListSettings& GetReferenceListSettings() const { return m_referenceList; }
    // The version the records of this document are read in.
    VKStyleVersion GetVersion() const { return m_version; }

    uint16_t GetFileKind() const override;
    uint16_t GetFileVersion() const override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

private:
    std::map<ReferenceType, std::vector<std::uint8_t>> m_formats;
    mutable std::set<ReferenceType> m_damaged;
    VKCitationFormat m_citation;
    VKReferenceListSettings m_referenceList;
    VKStyleVersion m_version = kVKStyleVersion;
};

// The document template of sibling styles: made on first use, never registered with the
// application (so Open never offers ".os" files), deleted at program exit.
class VKStyleTemplateHolder {
public:
    // Opens the file with the open flags (9: no window, read-only) and answers the document,
    // or null after the failure was reported. A document opened without a window closes with
    // its last reference: hold it with a VKStyleDocRef.
    static CVKOutputStyleDoc* OpenStyle(const std::filesystem::path& path,
                                        unsigned flags = kOpenNoWindow | kOpenReadOnly);
};

// Holds a sibling style: a reference added on construction, released on destruction.
using VKStyleDocRef = DocumentRef;

} // namespace qx
