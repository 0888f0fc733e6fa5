// FileOutputWriter: the base of the sinks that write a document into a file (plain text,
// HTML, RTF). The writer either creates its own output file or writes into a file the caller
// owns (a memory file for the clipboard). The file is created or attached before BeginOutput.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "output/styled_output_sink.h"
#include "platform/file.h"

namespace qx {

class FileOutputWriter : public StyledOutputSink {
public:
    FileOutputWriter();
    // Deletes an owned file; an owned file that was never completed by EndOutput is dropped,
    // leaving an existing file of its name untouched.
    ~FileOutputWriter() override;

    // Creates the writer's own output file for `path` (see ReplacingOutputFile: the bytes
    // replace `path` only when EndOutput completes the document). Throws CFileException with
    // the cause, the OS error and the path when the file cannot be created.
    void CreateOutputFile(const std::filesystem::path& path);
    // Writes into `file`, which the caller owns and closes; the writer never closes it.
    void AttachFile(CFile* file);

    CFile* GetFile() const { return m_pFile; }

protected:
    // Appends bytes to the output file; throws the file's exceptions (CFileException with
    // genericException when no file was created or attached).
    void WriteOutput(const char* bytes, std::size_t count);
    void WriteOutput(std::string_view bytes) { WriteOutput(bytes.data(), bytes.size()); }
    // Writes what WriteOutput holds back, then completes and closes an owned file; an attached
    // file is left open with every byte written.
    void CloseOutputFile();

private:
    void FlushOutput();
    void ReleaseFile() noexcept;

    static constexpr std::size_t kFlushBytes = 64 * 1024;
    std::string m_pending; // bytes not yet handed to the file
    bool m_bOwnsFile = false;
    CFile* m_pFile = nullptr;
};

} // namespace qx
