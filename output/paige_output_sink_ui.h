// PaigeOutputSink: the output sink that shows formatted output in a styled-text control (the
// preview pane, the style editors' preview, the text view of imported web pages).
//
// Each run gets the current font (face, size, character set and the style bits bold,
// italic, underline, superscript and subscript; other bits are dropped) exactly, whatever the
// run before it had. A paragraph takes the paragraph format current when its first run is
// written (after a paragraph end, 13); indents, alignment, line spacing, space after and tab
// positions are shown (tab kinds are not: the control has left tabs only). The text is put
// into the control in one step at EndOutput, which also scrolls to the top with the caret at 0;
// make a new sink for each output.
#pragma once

#include <vector>

#include "foundation/styled_text/paige_buffer_ui.h"
#include "output/styled_output_sink.h"

namespace qx {

class CPaigeEdit;

class PaigeOutputSink : public StyledOutputSink {
public:
    // `target` is not owned and must outlive the output.
    explicit PaigeOutputSink(CPaigeEdit* target);

    // Empties the control; the page format's font becomes the format of new text.
    void BeginOutput() override;
    void EndOutput() override;
    void WriteRun(const char* text, int length) override;

private:
    CPaigeEdit* m_target;
    bool m_paragraphPending = true;
    wxRichTextAttr m_paragraph; // the paragraph format of the paragraph being written
    std::vector<PaigePiece> m_pieces;
};

// The control's paragraph attributes of a paragraph format (tenths of a millimetre).
wxRichTextAttr ParagraphAttrFromFormat(const ParagraphFormat& format);

} // namespace qx
