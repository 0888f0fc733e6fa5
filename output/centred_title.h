// The centred title over a bibliography or a reference list.
#pragma once

namespace qx {

class BibliographyFormatter;
class CStyledString;
class StyledOutputSink;

// Writes `title` and two paragraph ends through the formatter's composer in a centred
// paragraph without indents or tabs; the sink's paragraph format is its default again after.
// The formatter's output run must have begun.
void WriteCentredTitle(BibliographyFormatter& formatter, StyledOutputSink& sink,
                       const CStyledString& title);

} // namespace qx
