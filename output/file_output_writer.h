// FileOutputWriter: the base of the sinks that write a document into a file (plain text,
// HTML, RTF). It either creates its own output file or writes into one the caller owns.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "output/replacing_output_file.h"
#include "output/styled_output_sink.h"

namespace qx {

class FileOutputWriter : public StyledOutputSink {
public:
    FileOutputWriter();
    ~FileOutputWriter() override;

    // Creates the writer's own output file for `path`. The bytes go to a temporary file beside
    // it that replaces `path` only when the document is complete (CloseOutputFile, called by
    // the writers' EndOutput); a writer destroyed before that leaves an existing file at `path`
    // untouched. Throws a file error naming the path when the file cannot be created.
    void CreateOutputFile(const std::filesystem::path& path);

    // True once an output file was created and not yet closed.
    bool HasOutputFile() const { return m_ownedFile != nullptr; }

protected:
    // Appends bytes to the output file; throws its file errors. Bytes written while no file is
    // open throw a file error too.
    void WriteOutput(const char* bytes, std::size_t count);
    void WriteOutput(std::string_view bytes) { WriteOutput(bytes.data(), bytes.size()); }
    // Completes an owned file (moves it over its destination) and releases it; an attached
    // file is left open.
    void CloseOutputFile();

private:
    std::unique_ptr<ReplacingOutputFile> m_ownedFile;
};

}  // namespace qx
