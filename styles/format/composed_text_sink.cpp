/*
 * Ends an entry's paragraph in the sink's default face and size, adding a form feed on request.
 */
#include "styles/format/composed_text_sink.h"

namespace qx {

void ComposedTextSink::EndEntryParagraph(bool pageBreak)
{
    const ComposedRunFormat plain{0, DefaultFace(), DefaultPointSize(), 0};
    WriteComposedRun(plain, &kEntryParagraphEnd, 1);
    if (pageBreak)
        WriteComposedRun(plain, &kEntryPageBreak, 1);
}

} // namespace qx
