/*
 * Builds the sort key of a title and packs key, title and path into one text, so that a list which
 * sorts plain strings orders by key and can still hand back the path. MakeFileTitleItemText writes
 * the three lines and FileTitleItemLine reads them back by number, so the two must agree on their
 * order.
 */
#include "foundation/files/title_sort_key.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "foundation/files/paths.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

// Alphabetical, for the binary search.
constexpr std::array<std::string_view, 7> kArticles = {"A", "AN", "L", "LA", "LE", "LES", "THE"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsArticle(std::string word)
{
    UpperCaseString(word);
    return std::binary_search(kArticles.begin(), kArticles.end(), std::string_view(word));
}

} // namespace

std::string MakeTitleSortKey(const std::string& title)
{
    std::string key;
    bool first = true;
    size_t i = 0;
    while (i < title.size()) {
        while (i < title.size() && IsBlank(title[i]))
            ++i;
        const size_t start = i;
        while (i < title.size() && !IsBlank(title[i]))
            ++i;
        if (i == start)
            break;
        std::string word = title.substr(start, i - start);
        // Only the first word is tested, so "The La Scala" becomes "la scala", and a title that is
        // just "The" gets an empty key.
        const bool skip = first && IsArticle(word);
        first = false;
        if (skip)
            continue;
        if (!key.empty())
            key += ' ';
        key += word;
    }
    LowerCaseBuffer(key.data(), key.size());
    return key;
}

std::string MakeFileTitleItemText(const std::filesystem::path& path, const std::string& extension)
{
    const std::string title = GetFileDisplayName(path, extension);
    return MakeTitleSortKey(title) + '\n' + title + '\n' + path.native();
}

std::string FileTitleItemLine(const std::string& itemText, int line)
{
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = itemText.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // The path is the last line and may itself hold a line feed.
    const size_t end = line >= 2 ? std::string::npos : itemText.find('\n', start);
    return itemText.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace qx
