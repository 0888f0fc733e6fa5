// A list of recently used files kept in the program's profile: full paths, newest first,
// one value per entry ("file1", "file2", ... or the format given).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qx {

class CRecentFileList {
public:
    // `entryFormat` holds one "%d" for the entry's number (from 1).
    CRecentFileList(std::string section, std::string entryFormat, std::size_t size);

    const std::string& GetSection() const { return m_section; }
    std::size_t GetSize() const { return m_size; }
    const std::vector<std::filesystem::path>& Entries() const { return m_entries; }

    // Puts `path` at the top; a path already listed moves there; the oldest entry falls off
    // when the list is full. An empty path is ignored.
    void Add(const std::filesystem::path& path);
    void Remove(std::size_t index);
    void Clear() { m_entries.clear(); }

    // Reads the entries from the profile, stopping at the first empty one.
    void ReadList();
    // Writes every entry and clears the values of the unused ones.
    void WriteList() const;

    // Drops entries whose files no longer exist.
    void PruneMissing();
    // When the list is empty: each of `found`, in order, added at the top (so the last found
    // ends up first), no more than the list holds.
    void SeedIfEmpty(const std::vector<std::filesystem::path>& found);

private:
    std::string EntryName(std::size_t index) const;

    std::string m_section;
    std::string m_entryFormat;
    std::size_t m_size;
    std::vector<std::filesystem::path> m_entries;
};

} // namespace qx
