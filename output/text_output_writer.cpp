/*
 * Converts each run to UTF-8 as it arrives and looks for a line or paragraph end only in the run's
 * last byte.
 */
#include "output/text_output_writer.h"

#include "foundation/text/stored_text.h"

namespace qx {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

void TextOutputWriter::EndOutput()
{
    CloseOutputFile();
}

void TextOutputWriter::WriteRun(const char* text, int length)
{
    if (length <= 0)
        return;
    const char last = text[length - 1];
    const bool endsLine = last == kLineBreakByte || last == kParagraphEndByte;
    // The ending byte stays out of the conversion, because CR LF is written in its place.
    const std::size_t bytes = static_cast<std::size_t>(endsLine ? length - 1 : length);
    WriteOutput(StoredRunToUtf8(std::string_view(text, bytes), m_currentFont.CharsetByte(), 0,
                                m_currentFont.Face()));
    if (!endsLine)
        return;
    WriteOutput(kLineEnd);
    if (last == kParagraphEndByte) {
        // Whole blank lines only: half a line rounds up.
        const int blankLines = (SpaceAfterHalfLines(m_currentParagraph.spaceAfter) + 1) / 2;
        // Three half lines give (3 + 1) / 2 = 2 blank lines.
        for (int i = 0; i < blankLines; ++i)
            WriteOutput(kLineEnd);
    }
}

} // namespace qx
