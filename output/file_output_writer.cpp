/*
 * Collects a writer's bytes and passes them in large pieces to a CFile that is either owned or
 * borrowed. WriteOutput fills m_pending, FlushOutput empties it at 64 KiB and on closing, and
 * m_bOwnsFile decides whether the file is closed and deleted here.
 */
#include "output/file_output_writer.h"

#include <limits>

#include "output/replacing_output_file.h"

namespace qx {

FileOutputWriter::FileOutputWriter() = default;

FileOutputWriter::~FileOutputWriter()
{
    ReleaseFile();
}

void FileOutputWriter::CreateOutputFile(const std::filesystem::path& path)
{
    // Constructed before ReleaseFile: if this throws, the writer still has its earlier file and
    // pending bytes.
    auto* file = new ReplacingOutputFile(path);
    ReleaseFile();
    m_pFile = file;
    m_bOwnsFile = true;
}

void FileOutputWriter::AttachFile(CFile* file)
{
    ReleaseFile();
    m_pFile = file;
    m_bOwnsFile = false;
}

void FileOutputWriter::WriteOutput(const char* bytes, std::size_t count)
{
    if (m_pFile == nullptr)
        CFileException::Throw(CFileException::genericException);
    // Writers hand over a few bytes at a time (a control word, a run of text): one system
    // call for each made a bibliography's save take seconds.
    m_pending.append(bytes, count);
    if (m_pending.size() >= kFlushBytes)
        FlushOutput();
}

void FileOutputWriter::FlushOutput()
{
    if (m_pFile == nullptr)
        CFileException::Throw(CFileException::genericException);
    // Write takes its count as unsigned, so a longer buffer goes out in parts.
    constexpr std::size_t kChunk = std::numeric_limits<unsigned>::max();
    std::string pending;
    // Emptied before writing, so a Write that throws does not leave bytes behind to be sent twice.
    pending.swap(m_pending);
    const char* bytes = pending.data();
    std::size_t count = pending.size();
    while (count > 0) {
        const std::size_t part = count < kChunk ? count : kChunk;
        m_pFile->Write(bytes, static_cast<unsigned>(part));
        bytes += part;
        count -= part;
    }
}

void FileOutputWriter::CloseOutputFile()
{
    if (m_pFile == nullptr)
        return;
    FlushOutput();
    if (!m_bOwnsFile)
        return;
    m_pFile->Close();
}

void FileOutputWriter::ReleaseFile() noexcept
{
    // Bytes still held back are dropped, not written, so a document has to be closed with
    // CloseOutputFile first.
    m_pending.clear();
    if (m_bOwnsFile)
        delete m_pFile;
    m_pFile = nullptr;
    m_bOwnsFile = false;
}

} // namespace qx
