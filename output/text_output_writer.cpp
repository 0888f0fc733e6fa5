#include "output/text_output_writer.h"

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
    if (last != kLineBreakByte && last != kParagraphEndByte) {
        WriteOutput(text, static_cast<std::size_t>(length));
        return;
    }
    WriteOutput(text, static_cast<std::size_t>(length - 1));
    WriteOutput(kLineEnd);
    if (last == kParagraphEndByte) {
        // Whole blank lines only: half a line rounds up.
        const int blankLines = (SpaceAfterHalfLines(m_currentParagraph.spaceAfter) + 1) / 2;
        for (int i = 0; i < blankLines; ++i)
            WriteOutput(kLineEnd);
    }
}

} // namespace qx
