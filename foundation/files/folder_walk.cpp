/*
 * Lists folders in name order and picks out files by extension, either in one folder or through
 * whole trees. Both searches split their lists with SplitSemicolonList and read folders with
 * ListFolder. The tree walk passes each match to the callback, and a false answer travels back up
 * through every level of the recursion to end it.
 */
#include "foundation/files/folder_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "foundation/files/paths.h"
#include "foundation/text/text_spans.h"
#include "platform/docview/doc_host.h"

namespace qx {
namespace {

// A link to a folder counts as a folder. Whatever cannot be shown to be one, such as a dangling
// link, counts as a file.
struct Entry {
    std::string name;
    bool isFolder;
};

// The folder's entries in name order; "." and ".." are never listed. Empty when unreadable.
std::vector<Entry> ListFolder(const std::filesystem::path& folder)
{
    std::vector<Entry> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // The error code forms do not throw: an error part way ends the loop and keeps the entries
    // read so far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError); // follows links
        entries.push_back({it->path().filename().native(), isFolder && !typeError});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

using FolderId = std::pair<dev_t, ino_t>;

// One depth-first walker serves all start folders of a call. It holds the callback by reference,
// so the callback must outlive it.
class FolderWalk {
public:
    FolderWalk(std::vector<std::string> extensions, const FolderWalkCallback& callback)
        : m_extensions(std::move(extensions)), m_callback(callback)
    {
    }

    bool Walk(const std::filesystem::path& folder)
    {
        struct stat info {};
        // True means "go on", so a missing or unreadable start folder does not stop the folders
        // after it.
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return true;
        // Device and inode name a folder whatever path leads to it. With a link /a/b/up to /a, the
        // walk finds /a still open and turns back.
        const FolderId id{info.st_dev, info.st_ino};
        if (std::find(m_open.begin(), m_open.end(), id) != m_open.end())
            return true;
        m_open.push_back(id);
        bool going = true;
        for (const Entry& entry : ListFolder(folder)) {
            const std::filesystem::path path = JoinPath(folder, entry.name);
            going = entry.isFolder ? Walk(path) : Visit(path);
            if (!going)
                break;
        }
        // Only open folders are remembered, so one reached by two separate branches is walked
        // twice.
        m_open.pop_back();
        return going;
    }

private:
    bool Visit(const std::filesystem::path& file)
    {
        const std::string extension = GetFileExtension(file);
        for (const std::string& wanted : m_extensions)
            if (EqualNoCase(extension, wanted) && !m_callback(file))
                return false;
        return true;
    }

    std::vector<std::string> m_extensions;
    const FolderWalkCallback& m_callback;
    std::vector<FolderId> m_open; // the folders from the walk's start down to the current one
};

} // namespace

std::vector<std::string> SplitSemicolonList(const std::string& list)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // "a;;b" gives "a" from 0 to 1, nothing at 2 and "b" from 3 to 4. Then start is 5, past the
    // size of 4, and the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void FindFilesWithExtensions(const std::filesystem::path& folder, const std::string& extensions,
                             std::vector<std::filesystem::path>& files)
{
    // The folder is read once for all extensions. For ".QWF;.FRM", b.qwf comes before a.frm, and a
    // name that matches two entries is added twice.
    const std::vector<Entry> entries = ListFolder(folder);
    for (const std::string& extension : SplitSemicolonList(extensions))
        for (const Entry& entry : entries)
            if (!entry.isFolder && EndsWithNoCase(entry.name, extension))
                files.push_back(JoinPath(folder, entry.name));
}

bool ForEachFileInFolders(const std::string& folders, const std::string& extensions,
                          const FolderWalkCallback& callback)
{
    FolderWalk walk(SplitSemicolonList(extensions), callback);
    for (const std::string& folder : SplitSemicolonList(folders))
        if (!walk.Walk(folder))
            return false;
    return true;
}

} // namespace qx
