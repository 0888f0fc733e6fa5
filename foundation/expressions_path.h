// Where the search-expression files live: the "Expressions File Path" item
// (settings::ExpressionsFilePath, section "Directories"), or the user's data folder
// (GetUserDataFolder) when the item is empty: the files are the user's, never the program's.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

// The full path of the expression file `name`: the item's folder joined with the name, or,
// when the item is empty, the name in the user's data folder.
std::filesystem::path GetExpressionsFilePath(const std::string& name);
// The folder the expression files go to while the item is empty.
std::filesystem::path GetDefaultExpressionsFolder();
// The text to store in the item for `folder`: empty when it is the default folder or the
// program's folder with its trailing "/" (GetProgramFolder, an earlier default), otherwise
// the folder unchanged. Compared exactly: on this file system a folder spelled in other letter
// case is another folder.
std::string OmitApplicationFolder(const std::string& folder);

} // namespace qx
