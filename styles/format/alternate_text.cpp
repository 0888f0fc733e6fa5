/*
 * Reads name and alternate pairs into a map and uses them to replace marked names in field text.
 * LoadAlternateText chooses the file, ReadAlternateText cuts it into lines and AddEntry parses
 * each one. SubstituteAlternateText works on its own copy of the text and only reads the map.
 */
#include "styles/format/alternate_text.h"

#include <fstream>

#include "foundation/files/paths.h"
#include "foundation/text/text_spans.h"

namespace qx {

namespace {

constexpr size_t kMaxLineChunk = 2047;

std::string Trimmed(std::string_view text)
{
    const TextSpan span = TrimmedSpan(text);
    return std::string(text.substr(span.begin, span.Length()));
}

void AddEntry(std::string_view line, AlternateTextMap& map)
{
    const size_t open = line.find('{');
    if (open == std::string_view::npos) {
        // Assigning through the index replaces an earlier entry of the same name.
        map[Trimmed(line)] = std::string();
        return;
    }
    std::string_view alternate = line.substr(open + 1);
    const size_t close = alternate.find('}');
    if (close != std::string_view::npos)
        alternate = alternate.substr(0, close);
    map[Trimmed(line.substr(0, open))] = Trimmed(alternate);
}

} // namespace

bool ReadAlternateTextFile(const std::filesystem::path& path, AlternateTextMap& map)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    ReadAlternateText(file, map);
    return true;
}

void ReadAlternateText(std::istream& in, AlternateTextMap& map)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // text-mode line ends
        if (line.empty()) {
            // The loop below would not run for an empty line, so its entry, with an empty name, is
            // added here.
            AddEntry(line, map);
            continue;
        }
        // A line of 3000 characters gives pieces of 2047 and 953, each parsed as an entry of its
        // own.
        for (size_t start = 0; start < line.size(); start += kMaxLineChunk) {
            AddEntry(std::string_view(line).substr(start, kMaxLineChunk), map);
        }
    }
}

void LoadAlternateText(const std::filesystem::path& databasePath, AlternateTextMap& map)
{
    map.clear();
    if (!databasePath.empty() &&
        ReadAlternateTextFile(JoinPath(GetFolderPrefix(databasePath), kAlternateTextFileName),
                              map)) {
        // A file that opens but holds no entries also ends the search.
        return;
    }
    ReadAlternateTextFile(JoinPath(GetProgramFolder(), kAlternateTextFileName), map);
}

CStyledString SubstituteAlternateText(const CStyledString& text, bool enabled,
                                      const AlternateTextMap& map)
{
    CStyledString copy = text;
    for (char& c : copy.Text()) {
        if (c == '\r')
            c = '\n';
    }
    if (!enabled)
        return copy;

    // The loop below searches s again after each ReplaceRange, so s must refer to the text inside
    // copy.
    const std::string& s = copy.GetText();
    if (s.find(kOpenGuillemet) == std::string::npos && s.find(kCloseGuillemet) == std::string::npos)
        return copy;

    size_t from = 0;
    for (;;) {
        const size_t open = s.find(kOpenGuillemet, from);
        const size_t close = s.find(kCloseGuillemet, from);
        if (open == std::string::npos || close == std::string::npos || open > close)
            break;
        const std::string name = s.substr(open + 1, close - open - 1);
        std::string replacement = name;
        if (!name.empty()) {
            const auto found = map.find(name);
            if (found != map.end())
                replacement = found->second;
        }
        copy.ReplaceRange(static_cast<int>(open), static_cast<int>(close + 1), replacement.data(),
                          static_cast<int>(replacement.size()));
        // Continues behind the replacement. In "a«JN»b" with the alternate "Journal", open is 1
        // and from becomes 8, the position of "b".
        from = open + replacement.size();
    }
    // Runs backwards so that a removal does not shift the positions still to be visited.
    // Guillemets brought in by an alternate go too.
    for (int i = copy.GetLength() - 1; i >= 0; --i) {
        const char c = copy.GetText()[static_cast<size_t>(i)];
        if (c == kOpenGuillemet || c == kCloseGuillemet)
            copy.ReplaceRange(i, i + 1, "", 0);
    }
    return copy;
}

} // namespace qx
