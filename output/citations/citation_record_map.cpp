/*
 * Finds cited records whose in-text citations read alike and numbers them for the year letter. The
 * records arrive in sorted order from the tree's cursor, each is formatted without a letter,
 * reduced to bare words and compared with the one before it. The results go into the shared map,
 * so the tree must be filled first.
 */
#include "output/citations/citation_record_map.h"

#include "database/record.h"
#include "foundation/text/char_tables.h"
#include "output/citations/citation_entry.h"
#include "output/citations/citation_list_formatter.h"
#include "output/citations/citation_text_state.h"
#include "output/citations/cited_record.h"
#include "output/citations/reference_list_sort.h"
#include "styles/format/db_record_view.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_parser.h"

namespace qx {

std::string NormalizeCitationText(const std::string& text)
{
    std::string normal;
    bool inWord = false;
    for (const char c : text) {
        if (IsLetterOrDigitChar(c)) {
            // The blank is added when the next word starts, so punctuation at either end leaves
            // none: "(Smith, 2001)" becomes "smith 2001".
            if (!inWord && !normal.empty())
                normal += ' ';
            normal += CharToLower(c);
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return normal;
}

void AssignDisambiguationIndices(COutputStyleDoc& style, ReferenceListSortTree& tree,
                                 CitationRecordMap& map, CitedRecordCache& records)
{
    CitationTextState plain;
    CitationTemplateCache templates;
    ReferenceListSortCursor cursor(tree);
    DBRecordStore* database = nullptr;
    int32_t number = 0;
    std::string previous;
    CitedRecordInfo* first = nullptr; // the first record of the current run
    int32_t runLength = 0;
    while (cursor.Next(database, number)) {
        const DBRecordView record(records.Get(database, number));
        plain.FormatCitation(templates, &style, record, false, false, 0, 0, 0);
        const std::string text = NormalizeCitationText(plain.TakeText().GetText());
        // Entries of a std::map stay in place when others are added, so `first` remains valid
        // while the run grows.
        CitedRecordInfo& info = map[{database, number}];
        if (first == nullptr || text != previous) {
            info.disambiguationIndex = 0;
            first = &info;
            runLength = 1;
        } else {
            // The first record of a run gets its 1 once a second one matches: texts A, A, A, B
            // give 1, 2, 3, 0.
            first->disambiguationIndex = 1;
            info.disambiguationIndex = ++runLength;
        }
        previous = text;
    }
}

bool CitationTemplateShowsDate(const COutputStyleDoc& style)
{
    const TemplateElementList parsed = ParseDefaultCitationTemplate(style);
    for (const TemplateElement& e : parsed.Elements()) {
        if (e.kind != TemplateElementKind::FieldToken)
            continue;
        if (e.code == TemplateCode::Date || e.code == FieldTemplateCode(12) ||
            e.code == FieldTemplateCode(20) || e.code == FieldTemplateCode(21))
            return true;
    }
    return false;
}

} // namespace qx
