// FileBytes: the whole contents of a file in memory, for readers that parse a file at once.
//
// The bytes go into memory mapped ready by the kernel in one call: a string sized to a large
// file first writes zeros to every page, and each page's first touch costs a fault (on a
// virtual machine a costly one), which for a 50 MB file took longer than parsing it.
// The object owns its memory; move-only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace qx {

class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Replaces the contents with the file's bytes as its size was when it was opened.
    // False (contents empty, errno as the failed call left it) when the file cannot be
    // opened or read, or ends before that size.
    bool Read(const std::filesystem::path& path);

    std::string_view View() const { return {m_data, m_size}; }

private:
    void Free();

    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0; // bytes mapped (0: m_data is from new[] or null)
};

} // namespace qx
