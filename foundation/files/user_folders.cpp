/*
 * Finds the user's folders from the environment, the account and the desktop's user-dirs.dirs
 * file, and creates folders with suitable permissions. Lookups go from the most specific source to
 * a fallback, with an empty path meaning that a source gave nothing. GetUserSpecialFolder reads
 * the file anew on each call, so a changed setting takes effect without a restart. MakeFolders
 * picks the permissions by comparing the folder with the same data home that GetUserDataFolder
 * builds on.
 */
#include "foundation/files/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/folders.h"

namespace qx {

namespace {

bool IsFolder(const std::filesystem::path& path)
{
    std::error_code ec;
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Unset, empty and relative values all come back as an empty path, so callers need one test before
// falling back.
std::filesystem::path AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

std::string ReadUserDirsFile(const std::filesystem::path& home)
{
    std::filesystem::path config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (config.empty())
        config = home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::ostringstream text;
    // A file that cannot be opened gives an empty text, which ReadUserDirsEntry treats as having
    // no entries.
    text << in.rdbuf();
    return text.str();
}

// Whether `folder` is `root` or lies below it, by their names.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& root)
{
    // Compares names without asking the disk, because the folder usually does not exist yet. Links
    // are not followed.
    const std::filesystem::path normal = folder.lexically_normal();
    std::filesystem::path base = root.lexically_normal();
    // A root such as "/a/b/" ends in an empty component that "/a/b/c" lacks, so it would never
    // match.
    if (!base.has_filename())
        base = base.parent_path(); // its trailing "/"
    // The comparison goes by whole components: "/u/share2" is not inside "/u/share", but the root
    // counts as inside itself.
    return std::mismatch(base.begin(), base.end(), normal.begin(), normal.end()).first ==
           base.end();
}

} // namespace

std::filesystem::path GetHomeFolder()
{
    if (auto home = AbsoluteEnv("HOME"); !home.empty())
        return home;
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
        return account->pw_dir;
    return "/";
}

namespace {

std::filesystem::path DataHome()
{
    std::filesystem::path data = AbsoluteEnv("XDG_DATA_HOME");
    return data.empty() ? GetHomeFolder() / ".local" / "share" : data;
}

} // namespace

std::filesystem::path GetUserDataFolder()
{
    return DataHome() / "quillex";
}

std::filesystem::path ReadUserDirsEntry(std::string_view text, std::string_view name,
                                        const std::filesystem::path& home)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // The "=" must follow the name directly, so a longer name with the same beginning does not
        // match. The first test also ensures that the line is long enough for the second substr,
        // which would otherwise throw.
        if (line.substr(0, name.size()) != name || line.substr(name.size(), 1) != "=")
            continue;
        std::string_view value = line.substr(name.size() + 1);
        // The size test keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        std::string folder;
        if (value.substr(0, 5) == "$HOME")
            folder = home.string() + std::string(value.substr(5));
        else
            folder = value;
        // The first matching line decides, even when its value is unusable; later lines are not
        // tried.
        return !folder.empty() && folder.front() == '/' ? std::filesystem::path(folder)
                                                        : std::filesystem::path();
    }
    return {};
}

std::filesystem::path GetUserSpecialFolder(UserFolder which)
{
    const std::filesystem::path home = GetHomeFolder();
    const bool documents = which == UserFolder::Documents;
    std::filesystem::path folder = ReadUserDirsEntry(
        ReadUserDirsFile(home), documents ? "XDG_DOCUMENTS_DIR" : "XDG_DOWNLOAD_DIR", home);
    // The desktop maps an unused entry to the home folder itself: not a folder of that kind.
    if (folder.empty() || folder == home)
        folder = home / (documents ? "Documents" : "Downloads");
    return IsFolder(folder) ? folder : std::filesystem::path();
}

std::filesystem::path DefaultStartFolder()
{
    if (auto documents = GetUserSpecialFolder(UserFolder::Documents); !documents.empty())
        return documents;
    return GetHomeFolder();
}

std::filesystem::path StartFolder(const std::filesystem::path& folder)
{
    return IsFolder(folder) ? folder : DefaultStartFolder();
}

bool MakeFolders(const std::filesystem::path& folder, std::error_code& error)
{
    return CreateFolders(folder, IsInside(folder, DataHome()) ? 0700 : 0777, error);
}

bool MakeFolders(const std::filesystem::path& folder)
{
    std::error_code ignored;
    return MakeFolders(folder, ignored);
}

} // namespace qx
