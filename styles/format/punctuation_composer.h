// PunctuationComposer: every piece of formatted text passes through one composer on its way to
// the sink. It remembers the punctuation that ends what it has written, so a template text that
// starts with punctuation does not double it ("J." then ". " gives "J. "), and it holds back a
// trailing comma, colon or semicolon until the next piece shows whether a period replaces it
// ("Smith," then "." gives "Smith."). Terminal marks are . ! ?, pausing marks , : ; and only the
// blank (0x20) counts as white space.
//
// Values (WriteFormatted) are written whole, after any held-back tail; template texts (Write)
// have their start resolved against the tail. Flush ends an entry or citation: it writes a
// held-back tail and forgets the tail, so no resolution reaches across entries.
#pragma once

#include <cstdint>

#include "foundation/styled_string.h"
#include "platform/object.h"
#include "styles/format/composed_text_sink.h"

namespace qx {

class PunctuationComposer : public CObject {
public:
    // The sink is not owned and must outlive the composer.
    explicit PunctuationComposer(ComposedTextSink* sink);

    // Writes a held-back tail and empties the tail.
    virtual void Flush();
    // Writes a value; `runFormat` (may be null) adds its style bits to every run and supplies
    // the face and size of runs that have none.
    virtual void WriteFormatted(const CStyledString& text, const FormatRun* runFormat);
    // Writes a template text after resolving its leading punctuation against the tail.
    virtual void Write(const CStyledString& text);

    bool IsHolding() const { return m_holding != 0; }
    const CStyledString& GetTail() const { return m_tail; }
    ComposedTextSink* GetSink() const { return m_sink; }

private:
    void Emit(const FormatRun* runFormat);
    void WriteRuns(const CStyledString& text, int holdBack, const FormatRun* runFormat);

    ComposedTextSink* m_sink;
    int32_t m_holding = 0;
    CStyledString m_tail;
    CStyledString m_current;
};

// Sink style bits of a run: bold, italic and underline copied; superscript wins over subscript.
uint32_t SinkStyleOfRun(uint16_t runStyleBits);

} // namespace qx
