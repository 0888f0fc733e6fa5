// A temporary copy of text edited in the Import File window, from which an import reads; it
// is deleted when the object goes, however the import ended.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

class TemporaryImportFile {
public:
    TemporaryImportFile() = default;
    ~TemporaryImportFile();
    TemporaryImportFile(const TemporaryImportFile&) = delete;
    TemporaryImportFile& operator=(const TemporaryImportFile&) = delete;

    // Writes the text to a new "qx" temporary file; false after a message when it cannot.
    bool Write(const std::string& text);
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace qx
