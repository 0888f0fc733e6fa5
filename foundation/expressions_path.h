// Where the search-expression files live: the "Expressions File Path" item
// (settings::ExpressionsFilePath, section "Directories"), or the program's folder when the item
// is empty.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

// The full path of the expression file `name`: the item's folder joined with the name, or,
// when the item is empty, ResolveProgramRelativePath(name).
std::filesystem::path GetExpressionsFilePath(const std::string& name);
// The text to store in the item for `folder`: empty when it is the program's folder with its
// trailing "/" (GetProgramFolder), otherwise the folder unchanged. Compared exactly: on this
// file system a folder spelled in other letter case is another folder.
std::string OmitApplicationFolder(const std::string& folder);

} // namespace qx
