/*
 * Runs a record through its compiled citation template and collects the printed text. The
 * formatter writes through the punctuation composer and the adapter into the sink's string, which
 * TakeText hands over and clears. One object serves many citations, so the per-citation options
 * are reset after each.
 */
#include "output/citations/citation_text_state.h"

#include "styles/format/compiled_template.h"
#include "styles/format/formattable_record.h"

namespace qx {

CitationTextState::CitationTextState()
{
    m_sink.m_pageFormat.defaultFont = FontDescriptor("", 0, 0, 0);
    // The state points into this object's own adapter, which is why copying is deleted.
    state.output.sink = &m_adapter;
    state.output.composer = std::make_unique<PunctuationComposer>(&m_adapter);
    state.output.begun = true;
    state.options.citationMode = true;
}

void CitationTextState::FormatCitation(CitationTemplateCache& templates,
                                       const COutputStyleDoc* style,
                                       const FormattableRecord& record, bool subsequent,
                                       bool hideAuthor, int32_t number, int32_t leastAuthors,
                                       int32_t yearSuffix)
{
    const std::unique_ptr<CompiledTemplate> compiled =
        templates.GetTemplate(style, record, record.GetWorkformId(), subsequent, hideAuthor);
    state.options.subsequentCitation = subsequent;
    state.options.hideAuthor = hideAuthor;
    state.options.leastAuthorCount = leastAuthors;
    state.options.yearSuffixIndex = yearSuffix;
    state.entry.currentNumber = number;
    state.entry.atStart = true;
    compiled->Format(state, record);
    state.options.subsequentCitation = false;
    state.options.hideAuthor = false;
    state.options.leastAuthorCount = 0;
    state.options.yearSuffixIndex = 0;
}

CStyledString CitationTextState::TakeText()
{
    // The copy comes before the flush: punctuation the composer still holds back then reaches the
    // sink too late to be returned, and is emptied with the rest.
    CStyledString text = m_sink.GetString();
    Composer().Flush();
    m_sink.GetString().Empty();
    return text;
}

} // namespace qx
