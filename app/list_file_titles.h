// The items of a file-title list (the Source box of the Insert Term dialog): readable titles,
// kept in sorted order, each with its file's path. A title that is already listed is told
// apart by the file's shortened path in parentheses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qx {

// A path shortened to at most `maxLength` characters: unchanged when it fits; the file name
// alone (or an empty text without `keepName`) when the name does not fit; otherwise "/..."
// (or "..." for a relative path) followed by as many trailing folders and the name as fit,
// or the name alone when not even one folder can be dropped to fit.
std::string AbbreviatePath(const std::string& path, std::size_t maxLength, bool keepName);

inline constexpr std::size_t kListFileTitlePathLength = 32;

class ListFileTitles {
public:
    // Adds the file: `title` when given (an open search document's), else the file name with
    // `extension` dropped when it ends the name (any case); " (shortened path)" is appended when
    // that title is listed already. Answers the index the item took in the sorted order (titles
    // compared without case).
    int Add(const std::filesystem::path& path, const std::string& extension,
            const std::string& title = {});
    std::size_t Count() const { return m_titles.size(); }
    const std::string& Title(std::size_t index) const { return m_titles.at(index); }
    const std::filesystem::path& Path(std::size_t index) const { return m_paths.at(index); }
    // The item of the path (compared without case); -1 when not listed.
    int FindPath(const std::filesystem::path& path) const;
    // Whether the list holds the path already (compared without case).
    bool HasPath(const std::filesystem::path& path) const { return FindPath(path) >= 0; }

private:
    std::vector<std::string> m_titles;
    std::vector<std::filesystem::path> m_paths; // parallel to the titles
};

} // namespace qx
