// Path texts: split, join, change the extension or the name, the program's folder and paths
// relative to it.
//
// A path is split the way the system's stored paths were always split:
//
// | part      | what it holds                                         | "/opt/qx/Styles/APA.qos" |
// |-----------|-------------------------------------------------------|--------------------------|
// | directory | everything up to and including the last "/"           | "/opt/qx/Styles/"        |
// | name      | the rest up to its last ".", without the extension    | "APA"                    |
// | extension | from the last "." of the rest, with the dot           | ".qos"                   |
//
// so a name that is only an extension (".qos") has an empty name. There is no drive: an
// absolute path (leading "/") stands where the stored design had a drive letter. Extension
// comparisons ignore letter case (Windows-1252 case table); folder prefixes compare exactly,
// since on this file system two spellings name two folders.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

struct PathParts {
    std::string directory; // with its trailing "/", empty when the path has none
    std::string name;
    std::string extension; // with its dot, empty when none
};

PathParts SplitPath(const std::filesystem::path& path);

// The file name with its extension; the extension is dropped when it equals `extension`
// (letter case ignored).
std::string GetFileDisplayName(const std::filesystem::path& path, const std::string& extension);
// The extension with its dot, empty when none.
std::string GetFileExtension(const std::filesystem::path& path);
// The directory without its trailing "/" (the root stays "/"); empty for a bare name.
std::filesystem::path GetFolderPath(const std::filesystem::path& path);
// The directory with its trailing "/"; empty for a bare name.
std::filesystem::path GetFolderPrefix(const std::filesystem::path& path);
// folder, a "/" unless the folder is empty or already ends in one, then name. Plain text
// joining: an absolute name does not replace the folder.
std::filesystem::path JoinPath(const std::filesystem::path& folder, const std::string& name);
// The directory and name of the path with the new extension (given with its dot, or empty).
std::filesystem::path ChangeFileExtension(const std::filesystem::path& path,
                                          const std::string& extension);
// The path's directory with a new file name. When newName's extension equals the path's
// (letter case ignored) it is used unchanged; otherwise the path's extension is appended, so
// an extension the new name already carries is never doubled.
std::filesystem::path ReplaceFileName(const std::filesystem::path& path,
                                      const std::string& newName);

// The folder, with a trailing "/", of the module (program or shared object) that holds the
// given address; empty when the system cannot tell.
std::filesystem::path GetModuleFolder(const void* addressInModule);
// The program's folder with a trailing "/": where its read-only data (styles, workforms,
// lists, help) is installed. In order: the folder set by SetProgramFolder, the folder named
// by $QUILLEX_PROGRAM_DIR, the folder of the running executable.
std::filesystem::path GetProgramFolder();
// Sets (or, with an empty path, forgets) the program's folder; a trailing "/" is added.
void SetProgramFolder(const std::filesystem::path& folder);
// An absolute path unchanged; any other path appended to the program's folder. Stored
// relative paths of earlier versions use "\" between folders: it becomes "/".
std::filesystem::path ResolveProgramRelativePath(const std::filesystem::path& path);
// A path inside the program's folder (or below it) without that folder's prefix; any other
// path unchanged. ResolveProgramRelativePath undoes it.
std::filesystem::path MakeProgramRelativePath(const std::filesystem::path& path);

} // namespace qx
