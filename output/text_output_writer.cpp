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
    const int spaceAfter = m_currentParagraph.spaceAfter;
    if (last == kParagraphEndByte && spaceAfter >= 1 && spaceAfter <= 3) {
        for (int i = 0; i < spaceAfter; ++i)
            WriteOutput(kLineEnd);
    }
}

} // namespace qx
