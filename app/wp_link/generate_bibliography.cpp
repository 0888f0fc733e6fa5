/*
 * Gathers a document's citations one by one, formats them in a single run and hands back each
 * result by index. Entries carry plain document pointers, so a hold on each cited database is kept
 * beside them. The layout and file kind are only stored until the run reads them, so they must be
 * set before it. Nothing here empties the citation list after a run.
 */
#include "app/wp_link/generate_bibliography.h"

#include <algorithm>
#include <filesystem>

#include "app/wp_link/citation_objects.h"
#include "app/wp_link/citation_options_parser.h"
#include "app/wp_link/citation_services.h"
#include "app/wp_link/match_citation.h"
#include "database/db_document.h"
#include "database/record_set.h"
#include "exchange/import/automation_errors.h"
#include "foundation/messages/messages.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/reference_list_writer.h"
#include "resources/strings_wp_link.h"
#include "styles/output_style_doc.h"

namespace qx {

CKivGenerateBibliography::~CKivGenerateBibliography()
{
    DeleteListFile();
}

void CKivGenerateBibliography::DeleteListFile()
{
    if (m_listFile.empty())
        return;
    // The error-code form does not throw when the file cannot be removed; an exception leaving the
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove(m_listFile, ignored);
    m_listFile.clear();
}

void CKivGenerateBibliography::AddCitation(const VariantBlob& reference, const std::string& options,
                                           bool grouped)
{
    CitationReference cited;
    VariantToObject(reference, cited);
    DBDocument& doc = OpenReferencedDatabase(m_services, cited);
    // Held before the options are parsed: if the parser throws, this hold is let go and neither
    // list has changed.
    DocumentRef held(&doc);
    CitationOptions parsed;
    CitationOptionsParser::Parse(options, parsed);
    // Documents are compared by address, so three citations from two databases leave three entries
    // but two holds.
    if (std::none_of(m_databases.begin(), m_databases.end(),
                     [&doc](const DocumentRef& ref) { return ref.Get() == &doc; }))
        m_databases.push_back(held);
    m_citations.emplace_back(&doc, cited.recordNumber, 0, grouped, std::move(parsed));
}

void CKivGenerateBibliography::SpecifyReferenceListFormat(const VariantBlob& layout,
                                                          int16_t fileKind)
{
    // Decoded into a local first, so a damaged image throws before the stored layout or file kind
    // changes.
    CitationLayout loaded;
    VariantToObject(layout, loaded);
    m_layout = loaded;
    m_fileKind = fileKind;
}

void CKivGenerateBibliography::GenerateCitationsAndList()
{
    // Must come before the run, which fills in a new path; the old one would be lost and its file
    // left behind.
    DeleteListFile();
    GenerateCitationsAndReferenceList(m_citations, m_layout, m_fileKind, m_formatted, m_listFile,
                                      m_services.RunServices());
    // Each database's marked set becomes exactly its cited records.
    for (DocumentRef& ref : m_databases) {
        auto& doc = static_cast<DBDocument&>(*ref.Get());
        RecordSet cited;
        // Record numbers mean something only within their own database, so entries of other
        // documents are skipped.
        for (const CitationEntry& entry : m_citations)
            if (entry.database == &doc)
                cited.Add(entry.recordNumber);
        doc.Records().ReplaceMarkedSet(cited);
    }
}

VariantBlob CKivGenerateBibliography::GetFormattedCitation(int16_t index) const
{
    // With three formatted citations, 0 to 2 pass. Before a run the array is empty and every index
    // is refused.
    if (index < 0 || index >= m_formatted.GetSize())
        throw AutomationMessageError(LoadMessageText(IDS_CITATION_OUT_OF_RANGE));
    return StyledStringToVariant(m_formatted[index]);
}

std::pair<VariantBlob, VariantBlob>
CKivGenerateBibliography::GetDefaultLayouts(const std::string& stylePath)
{
    DocumentRef held = m_services.RunServices().openOutputStyle(stylePath);
    if (!held)
        CUserException::Throw();
    auto& style = static_cast<COutputStyleDoc&>(*held.Get());
    // A copy, so changing the order below leaves the style document as it was.
    ReferenceListSettings list = style.Style().referenceListSettings;
    // Author/date/title, except that a numbered style keeps its own order: its "Record Number"
    // order lists a manuscript's references as they are first cited, numbered so.
    if (!IsNumberedCitationStyle(style))
        list.order = 2;
    InTextCitationSettings inText = style.Style().inTextSettings;
    return {ObjectToVariant(list), ObjectToVariant(inText)};
}

} // namespace qx
