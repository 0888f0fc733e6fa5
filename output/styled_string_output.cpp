/*
 * Converts styled text in both directions between runs and a sink's current format. On the way out
 * a run becomes a font set on the sink, followed by a write of its bytes; on the way back each
 * piece that arrives is appended as a run made from the font current at that moment. Values a run
 * lacks are filled from the page format's default font.
 */
#include "output/styled_string_output.h"

#include <algorithm>

namespace qx {

namespace {

constexpr std::uint32_t kMacCharset = 77;
constexpr std::uint32_t kCarriedBits =
    SinkStyle::kBold | SinkStyle::kItalic | SinkStyle::kUnderline;
// Both conversions pass these three bits through by mask alone, which works only while the values
// agree on both sides.
static_assert(kCarriedBits == (FormatRun::kBold | FormatRun::kItalic | FormatRun::kUnderline));

void SetDefaultFont(StyledOutputSink& sink)
{
    const FontDescriptor& defaults = sink.m_pageFormat.defaultFont;
    // Style 0 is passed on purpose of the plain fallback: style bits of the default font do not
    // reach the text.
    sink.m_currentFont = FontDescriptor(defaults.Face(), 0, defaults.pointSize, defaults.charset);
}

} // namespace

std::uint32_t RunStyleToSinkStyle(std::uint16_t runStyle)
{
    std::uint32_t style = runStyle & kCarriedBits;
    const bool superscript = (runStyle & FormatRun::kSuperscript) != 0;
    const bool subscript = (runStyle & FormatRun::kSubscript) != 0;
    if (superscript && !subscript)
        style |= SinkStyle::kSuperscript;
    if (subscript && !superscript)
        style |= SinkStyle::kSubscript;
    return style;
}

std::uint16_t SinkStyleToRunStyle(std::uint32_t sinkStyle)
{
    std::uint16_t style = static_cast<std::uint16_t>(sinkStyle & kCarriedBits);
    if (sinkStyle & SinkStyle::kSuperscript) {
        style |= FormatRun::kSuperscript;
    } else if (sinkStyle & SinkStyle::kSubscript) {
        style |= FormatRun::kSubscript;
    }
    return style;
}

FormatRun MakeRunFromFont(const FontDescriptor& font, std::int32_t length)
{
    // A negative size becomes 0 and 70000 becomes 65535; a bare cast would wrap 70000 to 4464.
    const std::int32_t size = std::clamp<std::int32_t>(font.pointSize, 0, 0xFFFF);
    return FormatRun(SinkStyleToRunStyle(font.style), static_cast<std::uint16_t>(size), font.Face(),
                     length, font.CharsetByte(), 0);
}

void WriteStyledStringToSink(StyledOutputSink& sink, const CStyledString& string)
{
    const std::string& text = string.GetText();
    const std::int64_t textLength = static_cast<std::int64_t>(text.size());
    const FontDescriptor& defaults = sink.m_pageFormat.defaultFont;
    std::int64_t offset = 0;
    for (const FormatRun& run : string.GetRuns()) {
        if (offset >= textLength)
            break;
        // With 5 bytes of text, runs of 3 and 10 write 3 and 2 bytes; a negative run length counts
        // as 0 and is skipped.
        const std::int64_t length =
            std::min<std::int64_t>(std::max<std::int32_t>(run.length, 0), textLength - offset);
        if (length == 0)
            continue;
        // A Macintosh source set decides the charset first, whatever the run's own value; the
        // default charset is used only when the run has no face and its charset is not above
        // kDefaultCharset.
        const std::string face = run.GetFaceName();
        // A run without a face still names the code page of its bytes.
        const std::uint32_t charset = run.sourceSet == FormatRun::kSourceMacintosh ? kMacCharset
                                      : run.charSet > FormatRun::kDefaultCharset || !face.empty()
                                          ? run.charSet
                                          : defaults.charset;
        FontDescriptor font = FontDescriptor(face.empty() ? defaults.Face() : face, 0, 0, charset);
        font.style = RunStyleToSinkStyle(run.styleBits);
        font.pointSize = run.pointSize != 0 ? run.pointSize : defaults.pointSize;
        sink.m_currentFont = font;
        sink.WriteBytes(text.data() + offset, static_cast<int>(length));
        offset += length;
    }
    if (offset < textLength) {
        SetDefaultFont(sink);
        sink.WriteBytes(text.data() + offset, static_cast<int>(textLength - offset));
    }
}

void StyledStringSink::WriteRun(const char* text, int length)
{
    if (length <= 0)
        return;
    m_string.AppendRun(text, length, MakeRunFromFont(m_currentFont, length));
}

} // namespace qx
