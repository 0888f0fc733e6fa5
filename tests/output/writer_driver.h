// Drives a file writer through the whole calling protocol into a temporary file and answers
// the bytes written.
#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "output/file_output_writer.h"
#include "platform/file.h"

namespace qx::test {

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `setup` fills the page format before BeginOutput; `body` writes between BeginBody and EndBody.
// The writer must have its file already.
inline void DriveProtocol(FileOutputWriter& writer,
                          const std::function<void(StyledOutputSink&)>& body,
                          const std::function<void(PageFormat&)>& setup = {})
{
    if (setup)
        setup(writer.m_pageFormat);
    writer.BeginOutput();
    writer.m_currentParagraph = writer.m_pageFormat.defaultParagraph;
    writer.BeginBody();
    body(writer);
    writer.EndBody();
    writer.EndOutput();
}

// Drives the writer over an attached memory file.
inline std::string DriveWriter(FileOutputWriter& writer,
                               const std::function<void(StyledOutputSink&)>& body,
                               const std::function<void(PageFormat&)>& setup = {})
{
    CMemFile file;
    writer.AttachFile(&file);
    DriveProtocol(writer, body, setup);
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

// Sets the sink's character format and writes `text` (which may hold zero bytes).
inline void WriteIn(StyledOutputSink& sink, std::uint32_t style, const std::string& text,
                    std::int32_t points = 12, const char* face = "Times New Roman",
                    std::uint32_t charset = 0)
{
    sink.m_currentFont = FontDescriptor(face, style, points, charset);
    sink.WriteBytes(text.data(), static_cast<int>(text.size()));
}

} // namespace qx::test
