// CKivGenerateBibliography: the automation object "Quillex5.GenerateBibliography" through which
// a word processor formats the citations of one document: AddCitation for each citation in
// document order, SpecifyReferenceListFormat, GenerateCitationsAndList, then
// GetFormattedCitation for each index and GetReferenceListFilename. One object serves one run
// of one document; main thread only.
//
// A run formats the citations with the layout's output style and writes the reference list
// into a new temporary file; a further run deletes the file of the one before. After a run the
// marked set of each database cited is exactly its cited records (the user's marks are
// replaced). Destroying the object deletes the reference list file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_based_document.h"
#include "foundation/styled_string_array.h"
#include "foundation/transfer/object_variant.h"
#include "output/citations/citation_entry.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class CitationServices;

class CKivGenerateBibliography {
public:
    explicit CKivGenerateBibliography(CitationServices& services) : m_services(services) {}
    ~CKivGenerateBibliography();
    CKivGenerateBibliography(const CKivGenerateBibliography&) = delete;
    CKivGenerateBibliography& operator=(const CKivGenerateBibliography&) = delete;

    bool Initialize() { return true; }
    // Adds the referenced record with the options of the text (citation_options_parser.h).
    // The database document is held until the object goes. Errors as CKivMatchCitation's.
    void AddCitation(const VariantBlob& reference, const std::string& options, bool grouped);
    // The CitationLayout image and the reference list's file kind (0 RTF, 1 RTF for
    // WordPerfect, 2 HTML, 3 text; another kind fails the run).
    void SpecifyReferenceListFormat(const VariantBlob& layout, int16_t fileKind);
    // Formats the citations and writes the reference list (reference_list_writer.h).
    void GenerateCitationsAndList();
    // The formatted citation of the index as a styled-string image: a citation's text stands at
    // its first entry, the grouped entries after it are empty. Message IDS_CITATION_OUT_OF_RANGE
    // for an index outside the citations formatted.
    VariantBlob GetFormattedCitation(int16_t index) const;
    // The reference list's path: empty before a run or when the style includes no list.
    const std::string& GetReferenceListFilename() const { return m_listFile; }
    // The style's reference-list settings with order 2, and its in-text citation settings.
    std::pair<VariantBlob, VariantBlob> GetDefaultLayouts(const std::string& stylePath);
    bool GetPreviewData() { return false; }

    const CitationList& GetCitations() const { return m_citations; }

private:
    void DeleteListFile();

    CitationServices& m_services;
    std::vector<DocumentRef> m_databases; // each cited database once
    CitationList m_citations;
    CitationLayout m_layout;
    CStyledStringArray m_formatted;
    std::string m_listFile;
    int16_t m_fileKind = 0;
};

} // namespace qx
