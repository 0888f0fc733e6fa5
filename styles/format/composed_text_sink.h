// ComposedTextSink: where the punctuation composer delivers its styled runs. The formatter sits
// below the output writers, so it speaks to them through this narrow interface; output/ adapts
// a StyledOutputSink to it (output/composer_sink_adapter.h).
#pragma once

#include <cstdint>
#include <string>

namespace qx {

inline constexpr char kEntryParagraphEnd = 13;
inline constexpr char kEntryPageBreak = 12;

// One run's character format in the sink's terms.
struct ComposedRunFormat {
    // Sink style bits: 0x01 bold, 0x02 italic, 0x04 underline, 0x20 superscript, 0x40 subscript.
    static constexpr uint32_t kBold = 0x01;
    static constexpr uint32_t kItalic = 0x02;
    static constexpr uint32_t kUnderline = 0x04;
    static constexpr uint32_t kSuperscript = 0x20;
    static constexpr uint32_t kSubscript = 0x40;

    uint32_t style = 0;
    std::string face;
    int32_t pointSize = 0;
    uint8_t charSet = 0;

    bool operator==(const ComposedRunFormat&) const = default;
};

class ComposedTextSink {
public:
    virtual ~ComposedTextSink() = default;
    // The face and size a run takes when neither it nor its run format names one.
    virtual std::string DefaultFace() const = 0;
    virtual int32_t DefaultPointSize() const = 0;
    // Writes `length` (> 0) bytes in `format`; control bytes 9, 10, 12, 13 keep their meaning.
    virtual void WriteComposedRun(const ComposedRunFormat& format, const char* text,
                                  int length) = 0;

    // An output run: the document is begun with its body (the current paragraph format back at
    // the default), and at the end the pending paragraph is written and the document ended.
    virtual void BeginOutput() {}
    virtual void EndOutput() {}

    // Paragraphs of entries; a sink without paragraph formats keeps only the paragraph end.
    // While an entry is written its paragraph has no space after.
    virtual void BeginEntryParagraph() {}
    // The default space after again, then the paragraph end (13), and a form feed (12) when
    // the layout puts a page break after every entry.
    virtual void EndEntryParagraph(bool pageBreak);
    // A run-in heading is written with indents, alignment and spacing at 0; afterwards the
    // default paragraph format applies again.
    virtual void BeginRunInHeading() {}
    virtual void EndRunInHeading() {}
};

} // namespace qx
