/*
 * Sorts a piece of text into a web address, a runnable file, another file or folder, or nothing.
 * Address prefixes are tested first; what remains must be an absolute path that exists, and
 * nothing is opened here.
 */
#include "editing/open_target.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace qx {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter because tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Files the desktop would run rather than show.
bool IsRunnable(const std::filesystem::path& path)
{
    static constexpr std::string_view kRunnable[] = {".desktop",  ".sh",  ".bash", ".run",
                                                     ".bin",      ".jar", ".py",   ".pl",
                                                     ".appimage", ".exe", ".bat",  ".cmd"};
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(std::begin(kRunnable), std::end(kRunnable), extension) != std::end(kRunnable))
        return true;
    // Folders are left out because their execute bit means they can be entered. The name test
    // comes earlier, so a folder called "tools.run" still counts as runnable.
    return !std::filesystem::is_directory(path) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

OpenTarget ClassifyOpenTarget(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    std::string item = text.substr(first, last - first + 1);
    for (std::string_view scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (StartsWithNoCase(item, scheme))
            return {OpenTargetKind::WebAddress, item};
    if (StartsWithNoCase(item, "www."))
        return {OpenTargetKind::WebAddress, "http://" + item};
    if (StartsWithNoCase(item, "file://"))
        item.erase(0, 7);
    else if (StartsWithNoCase(item, "file:"))
        item.erase(0, 5);
    // With an error code, a failed check answers false instead of throwing.
    std::error_code error;
    const std::filesystem::path path(item);
    if (item.empty() || !path.is_absolute() || !std::filesystem::exists(path, error))
        return {};
    return {IsRunnable(path) ? OpenTargetKind::Executable : OpenTargetKind::File, path.string()};
}

} // namespace qx
