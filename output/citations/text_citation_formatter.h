// TextCitationFormatter: author/date in-text citations, "(Smith & Jones, 1999a; Brown, 2001)".
//
// The entries of a citation are ordered by the layout's in-text citation order: 0 as cited,
// 1 by author and date, 2 by date, 3 by date descending (a stable sort on the citation keys,
// citation_keys.h). Each entry is written as its preceding text, its record through the
// style's in-text template and its following text; the first citation of a reference list
// number uses the first-citation template, later ones the subsequent-citation template.
// Entries with the hide-all option write nothing; a citation whose entries are all hidden
// writes nothing at all, not even its delimiters.
#pragma once

#include <filesystem>
#include <set>

#include "output/citations/citation_keys.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/cited_record.h"

namespace qx {

class DBRecord;

class TextCitationFormatter : public CitationListFormatter {
public:
    TextCitationFormatter(COutputStyleDoc& style, const CitationLayout& layout,
                          CitationSortSettings sortSettings = CitationSortSettings::FromSettings());

    std::size_t FormatGroup(const CitationList& list, std::size_t start) override;
    void FormatSingle(const CitationEntry& entry) override;

private:
    // `authorShown`: the entry follows a work of the same authors in the citation, whose name
    // stands for both; only its date (and what else the template prints) follows.
    void WriteEntry(const CitationEntry& entry, const DBRecord& record, bool authorShown);
    // Loads the alternate texts of the entry's database folder when it differs from the last.
    void UseAlternateTextsOf(const CitationEntry& entry);

    CitationTemplateCache m_templates;
    CitedRecordCache m_records;
    std::set<int32_t> m_citedNumbers;
    CitationKeyBuilder m_keys;
    std::filesystem::path m_alternateFolder;
    bool m_alternateLoaded = false;
};

} // namespace qx
