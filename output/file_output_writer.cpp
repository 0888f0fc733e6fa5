#include "output/file_output_writer.h"

#include <cerrno>
#include <system_error>

namespace qx {

FileOutputWriter::FileOutputWriter() = default;

FileOutputWriter::~FileOutputWriter() = default;

void FileOutputWriter::CreateOutputFile(const std::filesystem::path& path) {
    m_ownedFile = std::make_unique<ReplacingOutputFile>(path);
}

void FileOutputWriter::WriteOutput(const char* bytes, std::size_t count) {
    if (m_ownedFile == nullptr) {
        throw std::system_error(EBADF, std::generic_category(), "no output file");
    }
    m_ownedFile->Write(bytes, count);
}

void FileOutputWriter::CloseOutputFile() {
    if (m_ownedFile == nullptr) return;
    // Released before the commit so that a failed commit is not retried by the destructor.
    std::unique_ptr<ReplacingOutputFile> file = std::move(m_ownedFile);
    file->Commit();
}

}  // namespace qx
