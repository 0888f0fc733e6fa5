// StyledOutputSink: the one interface through which all formatted output leaves the formatter,
// whether it ends on a page, in the preview, on the clipboard, in a citation string or in a
// word-processor file.
//
// Producers set the public current character format and paragraph format, then hand the sink
// single-byte text (in the code page of the current charset) in which four control bytes mark
// structure: 9 tab, 10 line break inside a paragraph, 12 page break, 13 paragraph end. Byte 11
// and every other byte are ordinary text. The paragraph format current when 13 is written is
// the one that applies to the paragraph.
//
// Calling protocol, followed by every producer:
//   1. make the sink (a file writer gets its file);
//   2. fill `m_pageFormat`;
//   3. BeginOutput();
//   4. m_currentParagraph = m_pageFormat.defaultParagraph;
//   5. BeginBody();
//   6. per styled run: set m_currentFont, then WriteBytes / WriteString / WriteChar;
//   7. EndBody();
//   8. EndOutput();
//   9. destroy the sink.
// Sinks are used on the main thread, by one producer at a time.
#pragma once

#include "output/styled_format.h"
#include "platform/object.h"

namespace qx {

class StyledOutputSink : public CObject {
public:
    // Receives one piece cut by WriteSplit; called virtually through the sink.
    using PieceWriter = void (StyledOutputSink::*)(const char* text, int length);

    StyledOutputSink();
    ~StyledOutputSink() override;
    StyledOutputSink(const StyledOutputSink&) = delete;
    StyledOutputSink& operator=(const StyledOutputSink&) = delete;

    // The slots in this order; the defaults do nothing unless said otherwise.
    // Starts a document.
    virtual void BeginOutput();
    // Finishes the document and releases what belongs to it.
    virtual void EndOutput();
    // Starts the body text, after the producer has reset the current paragraph format.
    virtual void BeginBody();
    // Write `length` bytes (nothing for 0 or less); default: WriteSplit with WriteRun.
    virtual void WriteBytes(const char* text, int length);
    // Write a zero-terminated string; default: WriteSplit with WriteRun.
    virtual void WriteString(const char* text);
    // Write one byte; default: WriteSplit with WriteRun.
    virtual void WriteChar(char c);
    // The body is complete: write what is still buffered and close open groups.
    virtual void EndBody();
    // Cuts the text into pieces and passes each to `writer`: a piece ends after every byte 9,
    // 10, 12 or 13 (included as its last byte); the rest after the last control byte is the
    // final piece. Byte 11 does not cut. Nothing is called for a length of 0 or less.
    virtual void WriteSplit(const char* text, int length, PieceWriter writer);
    // Writes one piece (at least one byte, at most one control byte, and only as the last
    // byte) in the current character and paragraph formats.
    virtual void WriteRun(const char* text, int length);

    // Face, style bits, size and charset of the text written next;
    // initially "Times New Roman", plain, 12 points, charset 0.
    FontDescriptor m_currentFont;
    // The paragraph being written; initially all zero.
    ParagraphFormat m_currentParagraph;
    // Margins, page numbers, default font and default paragraph of the document.
    PageFormat m_pageFormat;
};

// Control bytes of the text stream.
inline constexpr char kTabByte = 9;
inline constexpr char kLineBreakByte = 10;
inline constexpr char kPageBreakByte = 12;
inline constexpr char kParagraphEndByte = 13;

// True for the bytes after which WriteSplit cuts.
constexpr bool IsPieceEnd(char c)
{
    return c == kTabByte || c == kLineBreakByte || c == kPageBreakByte || c == kParagraphEndByte;
}

} // namespace qx
