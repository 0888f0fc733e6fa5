// The sort key of a file title, and the item texts of the file-title lists (combo boxes that
// offer files by title, sorted with a leading article ignored, and hand back full paths).
#pragma once

#include <filesystem>
#include <string>

namespace qx {

// The words of the title (runs of characters between blanks, tabs and line breaks) joined by
// one blank each, the first word left out when it is an article of its own ("A", "AN", "L",
// "LA", "LE", "LES", "THE", any letter case), then lower-cased with the Windows-1252 table.
// "L'Amour" keeps its first word: the article is not a word of its own there.
std::string MakeTitleSortKey(const std::string& title);

// The three lines of a file-title list item, separated by a line feed: the sort key, the title
// shown (GetFileDisplayName(path, extension)) and the full path. Sorting the texts sorts by key.
std::string MakeFileTitleItemText(const std::filesystem::path& path, const std::string& extension);
// Line 1 (the title) or line 2 (the path) of such a text; empty when it has no such line.
std::string FileTitleItemLine(const std::string& itemText, int line);

} // namespace qx
