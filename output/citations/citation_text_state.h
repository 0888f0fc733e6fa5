// CitationTextState: a formatter state in citation mode whose output collects into one styled
// string, the common ground of the citation formatters. Runs carry no face or size of their
// own unless the template gives them one, so a citation takes the font of the text it lands in.
#pragma once

#include "output/composer_sink_adapter.h"
#include "output/styled_string_output.h"
#include "styles/format/formatter_state.h"
#include "styles/format/template_caches.h"

namespace qx {

class COutputStyleDoc;
class FormattableRecord;

class CitationTextState {
public:
    CitationTextState();
    CitationTextState(const CitationTextState&) = delete;
    CitationTextState& operator=(const CitationTextState&) = delete;

    PunctuationComposer& Composer() { return *state.output.composer; }

    // Formats the record with its in-text citation template (first or subsequent), showing
    // the citation number `number`, at least `leastAuthors` names and the year letter of
    // `yearSuffix`; the three values and the hide-author flag are back at 0 afterwards.
    void FormatCitation(CitationTemplateCache& templates, const COutputStyleDoc* style,
                        const FormattableRecord& record, bool subsequent, bool hideAuthor,
                        int32_t number, int32_t leastAuthors, int32_t yearSuffix);

    // The text collected since the last call; a comma, colon or semicolon that ends it stays
    // out. The composer is flushed and the collected text emptied.
    CStyledString TakeText();

    FormatterState state;

private:
    StyledStringSink m_sink;
    ComposerSinkAdapter m_adapter{m_sink};
};

} // namespace qx
