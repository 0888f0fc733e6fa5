/*
 * Takes path texts apart, puts them back together, and finds the folder that the program's
 * relative paths belong to. SplitPath alone decides where directory, name and extension meet; the
 * functions that change or compare a name join its parts back as plain text. The program's folder
 * carries a trailing slash, so a relative path can be appended or cut off without handling a
 * separator. SetProgramFolder stores its override in one process-wide variable that
 * GetProgramFolder reads on each call.
 */
#include "foundation/files/paths.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "foundation/text/text_spans.h"

namespace qx {
namespace {

std::filesystem::path& ProgramFolderOverride()
{
    // Built on the first call, so it is ready even when another static object's constructor asks
    // for it.
    static std::filesystem::path folder;
    return folder;
}

std::string WithTrailingSlash(std::string folder)
{
    // An empty folder stays empty: a slash here would make a bare name absolute, and would make an
    // empty override count as set.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

PathParts SplitPath(const std::filesystem::path& path)
{
    const std::string& text = path.native();
    PathParts parts;
    const size_t slash = text.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = text.substr(0, nameAt);
    const size_t dot = text.rfind('.');
    // A dot before the name belongs to a folder: in "/a.b/c" the dot is at 2 and the name starts
    // at 5, so there is no extension.
    if (dot != std::string::npos && dot >= nameAt) {
        parts.name = text.substr(nameAt, dot - nameAt);
        parts.extension = text.substr(dot);
    } else {
        parts.name = text.substr(nameAt);
    }
    return parts;
}

std::string GetFileDisplayName(const std::filesystem::path& path, const std::string& extension)
{
    const PathParts parts = SplitPath(path);
    if (EqualNoCase(parts.extension, extension))
        return parts.name;
    return parts.name + parts.extension;
}

std::string GetFileExtension(const std::filesystem::path& path)
{
    return SplitPath(path).extension;
}

std::filesystem::path GetFolderPath(const std::filesystem::path& path)
{
    std::string directory = SplitPath(path).directory;
    if (directory.size() > 1)
        directory.pop_back();
    return directory;
}

std::filesystem::path GetFolderPrefix(const std::filesystem::path& path)
{
    return SplitPath(path).directory;
}

std::filesystem::path JoinPath(const std::filesystem::path& folder, const std::string& name)
{
    return WithTrailingSlash(folder.native()) + name;
}

std::filesystem::path ChangeFileExtension(const std::filesystem::path& path,
                                          const std::string& extension)
{
    const PathParts parts = SplitPath(path);
    return parts.directory + parts.name + extension;
}

std::filesystem::path ReplaceFileName(const std::filesystem::path& path, const std::string& newName)
{
    const PathParts parts = SplitPath(path);
    // For "/x/a.qos", the new name "b.QOS" gives "/x/b.QOS", while "b.txt" gives "/x/b.txt.qos".
    if (EqualNoCase(SplitPath(newName).extension, parts.extension))
        return parts.directory + newName;
    return parts.directory + newName + parts.extension;
}

std::filesystem::path GetModuleFolder(const void* addressInModule)
{
    Dl_info info{};
    // dladdr reports failure with 0, unlike most system calls.
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code ec;
    std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, ec);
    if (ec)
        file = info.dli_fname;
    return GetFolderPrefix(file);
}

std::filesystem::path GetProgramFolder()
{
    if (!ProgramFolderOverride().empty())
        return ProgramFolderOverride();
    if (const char* folder = std::getenv("QUILLEX_PROGRAM_DIR"); folder && *folder)
        return WithTrailingSlash(folder);
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return GetFolderPrefix(executable);
    return GetModuleFolder(reinterpret_cast<const void*>(&GetProgramFolder));
}

void SetProgramFolder(const std::filesystem::path& folder)
{
    ProgramFolderOverride() = WithTrailingSlash(folder.native());
}

std::filesystem::path ResolveProgramRelativePath(const std::filesystem::path& path)
{
    if (path.is_absolute())
        return path;
    std::string relative = path.native();
    // Done for relative paths only, since a backslash is a legal character in an absolute path's
    // names.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return GetProgramFolder().native() + relative;
}

std::filesystem::path MakeProgramRelativePath(const std::filesystem::path& path)
{
    const std::string folder = GetProgramFolder().native();
    const std::string& text = path.native();
    // The folder's trailing slash keeps "/opt/qx2/a" from matching "/opt/qx/". The folder itself
    // is returned whole, never as an empty text.
    if (!folder.empty() && text.size() > folder.size() &&
        text.compare(0, folder.size(), folder) == 0)
        return text.substr(folder.size());
    return path;
}

} // namespace qx
