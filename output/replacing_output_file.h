// ReplacingOutputFile: a new file written under a temporary name beside its destination and
// moved over the destination only by Commit, so an output that is cancelled or fails half-way
// never destroys an existing file of that name. Destroying an uncommitted file removes the
// temporary one.
#pragma once

#include <cstddef>
#include <filesystem>

namespace qx {

class ReplacingOutputFile {
public:
    // Creates the temporary file beside `destination` (same folder, so the final rename stays on
    // one file system). Throws a file error naming `destination` when it cannot be created.
    explicit ReplacingOutputFile(const std::filesystem::path& destination);
    ~ReplacingOutputFile();
    ReplacingOutputFile(const ReplacingOutputFile&) = delete;
    ReplacingOutputFile& operator=(const ReplacingOutputFile&) = delete;

    // Appends bytes; throws a file error (full disk, closed file) naming the destination.
    void Write(const char* bytes, std::size_t count);
    // Flushes to disk, closes, and renames the temporary file over the destination. Throws a
    // file error on failure (the temporary file is then removed and the destination left as it
    // was). Writing after Commit throws.
    void Commit();
    bool IsCommitted() const { return m_committed; }

    const std::filesystem::path& Destination() const { return m_destination; }

private:
    void Discard() noexcept;

    std::filesystem::path m_destination;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    bool m_committed = false;
};

}  // namespace qx
