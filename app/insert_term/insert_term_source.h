// The sources of the Insert Term dialog: the databases and the term and journal lists it
// offers, the document it opens for a chosen path, and the tree each source shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file_based_document.h"

namespace qx {

class CDocManager;
class DBDocument;
class ListFileTitles;
class TextKeyTree;

// The Terms box: "Authors", "Journals", "Titles", "Keywords", "Workforms", "Groups".
inline constexpr int kInsertTermGroups = 5;

// Adds every database of the database folders and every open database (".qdt" dropped from the
// titles), then every list file of the list folders and every open term or journal list
// (".qjl" dropped); a path comes once whatever its letter case.
void CollectInsertTermSources(CDocManager& manager, ListFileTitles& titles);

// The document of a source path, held: an open document of the path, else the document opened
// without a window, read-only and off the recent files by the first of the database, journal
// list and term list templates that recognises the file. Empty when none does (the invalid
// format message is shown with the path) or the open failed (reported by the template).
DocumentRef OpenInsertTermSource(CDocManager& manager, const std::filesystem::path& path);

// The tree of Terms item `index` of a database: author, journal, title, keyword, workform
// index, group tree; any other index the author index.
const TextKeyTree& InsertTermTree(DBDocument& document, int index);

} // namespace qx
