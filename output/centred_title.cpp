/*
 * Writes a title centred by switching the sink's current paragraph format around a single composer
 * write.
 */
#include "output/centred_title.h"

#include "output/styled_output_sink.h"
#include "styles/format/bibliography_formatter.h"

namespace qx {

void WriteCentredTitle(BibliographyFormatter& formatter, StyledOutputSink& sink,
                       const CStyledString& title)
{
    ParagraphFormat centred;
    centred.alignment = kAlignCentred;
    sink.m_currentParagraph = centred;
    if (formatter.output.composer)
        formatter.output.composer->WriteFormatted(title + CStyledString("\r\r"), nullptr);
    // Restored even when there is no composer, so the text that follows is not centred.
    sink.m_currentParagraph = sink.m_pageFormat.defaultParagraph;
}

} // namespace qx
