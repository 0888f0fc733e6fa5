// File searches over folders: the files of one folder with given extensions, and a walk over a
// list of folders and all their subfolders.
//
// Folder lists and extension lists are texts separated by ";" (empty entries are skipped);
// extensions carry their dot and compare without letter case. Entries of a folder are taken in
// name order (byte order), so results do not depend on the file system's own order. Folders
// that cannot be read are passed over silently.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qx {

// Splits a ";"-separated list, leaving out empty entries.
std::vector<std::string> SplitSemicolonList(const std::string& list);

// For each extension of the list in turn, appends to `files` every file of the folder (not of
// its subfolders) whose name ends in that extension, as JoinPath(folder, name).
void FindFilesWithExtensions(const std::filesystem::path& folder, const std::string& extensions,
                             std::vector<std::filesystem::path>& files);

// Answers false to end the walk.
using FolderWalkCallback = std::function<bool(const std::filesystem::path& file)>;

// Walks each folder of the list in order and each of its subfolders depth first (a subfolder
// where its name falls among the folder's entries), calling back with the full path of every
// file whose extension (GetFileExtension) equals an entry of the extension list, once per
// equal entry. Symbolic links are followed, but a folder already open higher up the same walk
// is not entered again, so a link loop ends. Answers false when the callback ended the walk
// (no later file or folder is visited), true when every folder was walked.
bool ForEachFileInFolders(const std::string& folders, const std::string& extensions,
                          const FolderWalkCallback& callback);

} // namespace qx
