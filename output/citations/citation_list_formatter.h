// Formatting in-text citations: a citation list (citation_entry.h) becomes one styled text per
// citation, stored at the index of the citation's first entry (the other entries of a
// citation get empty texts).
//
// FormatInTextCitations picks the formatter for the style: the NumberedCitationFormatter when
// the style's "<Default>" first-citation template is nothing but citation-number tokens, else
// the TextCitationFormatter (author/date). Every formatter is used for one list:
// construct, BeginList, FormatList, EndList, destroy. The style must stay open meanwhile.
//
// Numbered citations: the left delimiter, the numbers in ascending order (a stable sort, so
// equal numbers keep document order) joined by the citation separator, the right delimiter.
// With number ranges on, three or more numbers that follow one by one, none with a preceding
// or following text, print as first, range separator, last: 7, 2, 3, 4, 9 gives "[2-4,7,9]".
// Delimiters carry no character format of their own; the numbers and their texts take the
// style bits of the template's first run.
#pragma once

#include <cstddef>
#include <map>

#include "foundation/styled_string_array.h"
#include "output/citations/citation_entry.h"
#include "output/citations/citation_keys.h"
#include "output/citations/citation_text_state.h"
#include "styles/records/bibliography_layout.h"
#include "styles/templates/template_codes.h"
#include "styles/templates/template_parser.h"

namespace qx {

class COutputStyleDoc;

class CitationListFormatter {
public:
    // The delimiters come from the style's in-text citation settings; alternate texts are on
    // when the layout asks for them.
    CitationListFormatter(COutputStyleDoc& style, const CitationLayout& layout);
    virtual ~CitationListFormatter();
    CitationListFormatter(const CitationListFormatter&) = delete;
    CitationListFormatter& operator=(const CitationListFormatter&) = delete;

    virtual void BeginList() {}
    // Sizes `result` to the list and fills it citation by citation.
    virtual void FormatList(const CitationList& list, CStyledStringArray& result);
    virtual void EndList() {}
    // Formats the citation of entry `start` and the grouped entries after it; answers how many
    // entries it took.
    virtual std::size_t FormatGroup(const CitationList& list, std::size_t start) = 0;
    virtual void FormatSingle(const CitationEntry& entry) = 0;
    // The format citation texts of the reference type take: only the style bits of the first
    // run of the type's first-citation template ("<Default>" for a type the style has no
    // citation format for); no face, size or character set.
    virtual FormatRun GetCitationRunFormat(ReferenceType type) const;

    const CitationDelimiters& Delimiters() const { return m_delimiters; }

protected:
    COutputStyleDoc& m_style;
    CitationLayout m_layout;
    CitationTextState m_text;
    CitationDelimiters m_delimiters;

private:
    mutable std::map<ReferenceType, FormatRun> m_runFormats; // loaded once per type
};

class NumberedCitationFormatter : public CitationListFormatter {
public:
    using CitationListFormatter::CitationListFormatter;
    std::size_t FormatGroup(const CitationList& list, std::size_t start) override;
    void FormatSingle(const CitationEntry& entry) override;
};

// The citation numbers of a citation's entries as text: sorted, separated, with ranges.
CStyledString BuildCitationNumbers(std::vector<CitationEntry> entries,
                                   const CitationDelimiters& delimiters);

// The style's "<Default>" first-citation template, parsed.
TemplateElementList ParseDefaultCitationTemplate(const COutputStyleDoc& style);

// Whether the style's citations are numbers (see above).
bool IsNumberedCitationStyle(const COutputStyleDoc& style);

// Formats every citation of the list with the formatter the style calls for. Author/date
// citations load the records they cite (CitedRecordException when one cannot be loaded).
void FormatInTextCitations(
    const CitationList& list, const CitationLayout& layout, COutputStyleDoc& style,
    CStyledStringArray& result,
    CitationSortSettings sortSettings = CitationSortSettings::FromSettings());

} // namespace qx
