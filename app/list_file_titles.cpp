/*
 * Builds readable titles for files and keeps them sorted beside their paths. Add inserts the title
 * and the path at the same index, so both vectors must change together. An index it returned
 * earlier moves up when a later title goes in at or before it.
 */
#include "app/list_file_titles.h"

#include <algorithm>

#include "foundation/text/text_spans.h"

namespace qx {

namespace {

// Changes ASCII letters only; other UTF-8 bytes stay as they are.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The text must be longer than the ending, so a file named just ".txt" keeps its name and no title
// becomes empty.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return !end.empty() && text.size() > end.size() &&
           EqualNoCase(std::string_view(text).substr(text.size() - end.size()), end);
}

} // namespace

std::string AbbreviatePath(const std::string& path, std::size_t maxLength, bool keepName)
{
    if (path.size() <= maxLength)
        return path;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > maxLength)
        return keepName ? name : std::string();
    const std::string marker = path.starts_with('/') ? "/..." : "...";
    if (marker.size() + 1 + name.size() > maxLength)
        return name;
    // Drop leading folders until the marker and the rest fit; the rest starts with a slash.
    std::size_t from = path.starts_with('/') ? 1 : 0;
    std::string rest = path.substr(path.find('/', from));
    // "/home/docs/lists/med.txt" with a limit of 18 first leaves "/docs/lists/med.txt" (4 + 19 is
    // too long), then "/lists/med.txt" (4 + 14 fits), giving "/.../lists/med.txt". The check above
    // ensures that the marker, a slash and the name fit, so the loop ends before the slashes run
    // out.
    while (marker.size() + rest.size() > maxLength)
        rest = rest.substr(rest.find('/', 1));
    return marker + rest;
}

int ListFileTitles::Add(const std::filesystem::path& path, const std::string& extension,
                        const std::string& title)
{
    std::string shown = title;
    if (shown.empty()) {
        shown = path.filename().string();
        if (EndsWithNoCase(shown, extension))
            shown.resize(shown.size() - extension.size());
    }
    if (std::find(m_titles.begin(), m_titles.end(), shown) != m_titles.end())
        shown += " (" + AbbreviatePath(path.string(), kListFileTitlePathLength, true) + ")";
    const std::string key = Upper(shown);
    // Finds the place after any titles that are equal without case, so those keep their order.
    const auto at = std::upper_bound(
        m_titles.begin(), m_titles.end(), key,
        [](const std::string& k, const std::string& item) { return k < Upper(item); });
    // Worked out before the insert, which invalidates `at`.
    const auto index = at - m_titles.begin();
    m_titles.insert(at, shown);
    m_paths.insert(m_paths.begin() + index, path);
    return static_cast<int>(index);
}

int ListFileTitles::FindPath(const std::filesystem::path& path) const
{
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        if (EqualNoCase(m_paths[i].string(), path.string()))
            return static_cast<int>(i);
    return -1;
}

} // namespace qx
