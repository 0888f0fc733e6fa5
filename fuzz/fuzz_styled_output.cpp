// Styled strings from stored files and imports, written through every file writer: runs that
// do not fit their text, any bytes and any formats must never fault, and RTF lines must stay
// within 80 columns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "output/html_output_writer.h"
#include "output/rtf_output_writer.h"
#include "output/styled_string_output.h"
#include "output/text_output_writer.h"
#include "platform/file.h"

namespace {

// Header: run count, then 7 bytes per run (length 2, style 2, size, charset, face); then text.
qx::CStyledString Decode(const uint8_t* data, size_t size)
{
    static const char* const kFaces[] = {"", "Arial", "Times New Roman", "Symbol", "Unknown"};
    qx::CStyledString string;
    if (size == 0)
        return string;
    size_t at = 1;
    const int runs = data[0] % 16;
    for (int i = 0; i < runs && at + 7 <= size; ++i, at += 7) {
        const int16_t length = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
        const uint16_t style = static_cast<uint16_t>(data[at + 2] | (data[at + 3] << 8));
        qx::FormatRun run(style, data[at + 4], kFaces[data[at + 6] % 5], length, data[at + 5]);
        run.length = length; // keep negative and oversized lengths as stored files may hold them
        string.Runs().Add(run);
    }
    if (at < size)
        string.Text().assign(reinterpret_cast<const char*>(data + at), size - at);
    return string;
}

void CheckLines(const std::vector<uint8_t>& bytes)
{
    size_t column = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            column = 0;
            ++i;
        } else if (++column > static_cast<size_t>(qx::RtfOutputWriter::kLineWidth)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qx::CStyledString string = Decode(data, size);
    qx::FixedRtfFontProvider fonts(
        {{"Arial", qx::FontFamily::kSwiss}, {"Symbol", qx::FontFamily::kDecorative}});
    for (int kind = 0; kind < 4; ++kind) {
        qx::CMemFile file;
        std::unique_ptr<qx::FileOutputWriter> writer;
        if (kind == 0)
            writer = std::make_unique<qx::TextOutputWriter>();
        if (kind == 1)
            writer = std::make_unique<qx::HtmlOutputWriter>();
        if (kind >= 2) {
            writer = std::make_unique<qx::RtfOutputWriter>(
                kind == 2 ? qx::RtfOutputWriter::Variant::kStandard
                          : qx::RtfOutputWriter::Variant::kWordPerfect6,
                &fonts);
        }
        writer->AttachFile(&file);
        writer->m_pageFormat.pageNumbers = size % 2;
        writer->BeginOutput();
        writer->m_currentParagraph.AddTabStop(static_cast<int32_t>(size * 97),
                                              static_cast<int32_t>(size % 4));
        writer->BeginBody();
        qx::WriteStyledStringToSink(*writer, string);
        writer->EndBody();
        writer->EndOutput();
        if (kind >= 2)
            CheckLines(file.Bytes());
    }
    qx::StyledStringSink collector;
    qx::WriteStyledStringToSink(collector, string);
    if (collector.GetString().GetText() != string.GetText())
        std::abort();
    return 0;
}
