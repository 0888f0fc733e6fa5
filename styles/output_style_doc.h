// COutputStyleDoc: the document of one output style file (".qos", kind 0x8005, version 0x0500,
// a stream file: header words 0xFFFF). The style itself, with its map operations, settings and
// body layout, is the OutputStyle it holds; the document adds the common file header, the new
// style's default contents and the file's life cycle.
//
// Reading accepts every version up to 0x0500 and leaves the stored version at 0x0500, so the
// next save writes the current layout. Damaged items end the open with an archive exception;
// a save that cannot hold a format (StyleFormatTooLargeException) is refused before any byte
// of the file is replaced.
#pragma once

#include <cstdint>

#include "foundation/stream_file_document.h"
#include "styles/output_style.h"
#include "styles/output_style_environment.h"

namespace qx {

// Resource id and document strings under which the program registers the style template.
inline constexpr unsigned kOutputStyleTemplateId = 135;
inline constexpr const char* kOutputStyleDocStrings =
    "\nUntitled Output Style\nOutput Style\nOutput Styles (*.qos)\n.qos\n\n\n.QOS\nOutput Style";

class COutputStyleDoc : public CStreamFileDocument {
public:
    COutputStyleDoc() = default;

    // The style's contents; code that only reads or fills a style takes an OutputStyle.
    OutputStyle& Style() { return m_style; }
    const OutputStyle& Style() const { return m_style; }

    // The map operations of the style (see OutputStyle).
    bool HasEntryFormat(ReferenceType t) const { return m_style.HasEntryFormat(t); }
    void LoadEntryFormat(ReferenceType t, BibliographyEntryFormat& f) const
    {
        m_style.LoadEntryFormat(t, f);
    }
    void StoreEntryFormat(ReferenceType t, const BibliographyEntryFormat& f)
    {
        m_style.StoreEntryFormat(t, f);
    }
    void RemoveEntryFormat(ReferenceType t) { m_style.RemoveEntryFormat(t); }
    bool HasFirstCitationFormat(ReferenceType t) const { return m_style.HasFirstCitationFormat(t); }
    void LoadFirstCitationFormat(ReferenceType t, CitationFormat& f) const
    {
        m_style.LoadFirstCitationFormat(t, f);
    }
    void StoreFirstCitationFormat(ReferenceType t, const CitationFormat& f)
    {
        m_style.StoreFirstCitationFormat(t, f);
    }
    void RemoveFirstCitationFormat(ReferenceType t) { m_style.RemoveFirstCitationFormat(t); }
    bool HasSubsequentCitationFormat(ReferenceType t) const
    {
        return m_style.HasSubsequentCitationFormat(t);
    }
    void LoadSubsequentCitationFormat(ReferenceType t, CitationFormat& f) const
    {
        m_style.LoadSubsequentCitationFormat(t, f);
    }
    void StoreSubsequentCitationFormat(ReferenceType t, const CitationFormat& f)
    {
        m_style.StoreSubsequentCitationFormat(t, f);
    }
    void RemoveSubsequentCitationFormat(ReferenceType t)
    {
        m_style.RemoveSubsequentCitationFormat(t);
    }
    void StoreLegacyCitationFormat(const LegacyCitationFormat& legacy)
    {
        m_style.StoreLegacyCitationFormat(legacy);
    }

    uint16_t GetFileKind() const override;
    uint16_t GetFileVersion() const override;

    void Serialize(CArchive& ar) override;
    // A new style: one bibliography definition (the default template under "<Default>"), no
    // citation formats, default settings, no journal list, include-bibliography 1.
    bool OnNewDocument() override;
    void DeleteContents() override;
    // Saving first stores what the editor windows hold and have not stored yet (a template
    // being typed), so Save writes what the user sees; a window that refuses keeps the file
    // unsaved.
    bool DoSave(const std::filesystem::path& path, bool replace = true) override;

    // What every style document reads and writes with: set once by the program at start-up
    // (workform rules, program and list folders, the "<Default>" labels). Without labels a new
    // style takes the built-in field names.
    static void SetEnvironment(const OutputStyleEnvironment& environment);
    static const OutputStyleEnvironment& GetEnvironment();

private:
    OutputStyle m_style;
};

} // namespace qx
