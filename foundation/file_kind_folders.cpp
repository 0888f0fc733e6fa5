/*
 * Keeps an ordered folder list and the accepted extensions for each file kind, and picks free
 * names for new files. UpdateFileKindFolders fills the lists that GetFileKindFolders holds for the
 * life of the program; they start empty, so it must run before they are used and again after a
 * folder setting changes. It puts the program's folder first and the user's folders after it, and
 * GetPreferredFolder relies on that order. StartFolderOfKind works from the settings directly and
 * does not need the lists.
 */
#include "foundation/file_kind_folders.h"

#include <algorithm>
#include <system_error>

#include "foundation/files/folder_walk.h"
#include "foundation/files/paths.h"
#include "foundation/files/user_folders.h"
#include "foundation/settings_table.h"
#include "foundation/text/char_tables.h"
#include "platform/docview/doc_host.h"

namespace qx {
namespace {

// Ties a kind to its subfolder name and to the setting that holds the user's own folders,
// separated by semicolons.
struct KindTable {
    FileKind kind;
    const char* folderName;
    CProfileString* userFolder;
};

// Rows are found by their `kind` field, so their order does not matter here.
const KindTable kKinds[] = {
    {FileKind::Database, "Database", &settings::DatabaseFilePath},
    {FileKind::Workform, "Forms", &settings::WorkformFilePath},
    {FileKind::OutputStyle, "Styles", &settings::OutputStyleFilePath},
    {FileKind::List, "Lists", &settings::ListsFilePath},
    {FileKind::Config, "Config", &settings::ConfigFilePath},
};

// Characters a short file name keeps; the rest become "_".
constexpr std::string_view kShortNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_^$~!#%&-{}()@'`";

bool Exists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// "a/./b/" and "a/b" name one folder.
std::filesystem::path SameFolderForm(const std::filesystem::path& folder)
{
    auto normal = folder.lexically_normal();
    // "a/b/" has an empty last part, and its parent is "a/b". A bare root has no relative part and
    // is kept as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

} // namespace

FileKindFolders::FileKindFolders(std::string defaultExtension, std::string acceptedExtensions)
    : m_defaultExtension(std::move(defaultExtension)),
      m_acceptedExtensions(std::move(acceptedExtensions))
{
}

void FileKindFolders::AddFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return;
    // Folder names differ by case on Linux: "Refs" and "refs" are two folders.
    const auto normal = SameFolderForm(folder);
    for (const auto& listed : m_folders)
        if (SameFolderForm(listed) == normal)
            return;
    // Stored as given; the normal form serves only the comparison.
    m_folders.push_back(folder);
}

std::string FileKindFolders::GetFolderList() const
{
    // Joins the folders in the form that SplitFolderList takes apart.
    std::string list;
    for (const auto& folder : m_folders) {
        if (!list.empty())
            list += ';';
        list += folder.string();
    }
    return list;
}

void FileKindFolders::FindFiles(std::vector<std::filesystem::path>& files) const
{
    for (const auto& folder : m_folders)
        FindFilesWithExtensions(folder, m_acceptedExtensions, files);
}

// The second folder is the user's first one, after the program's own. A single entry remains when
// both are the same folder, since AddFolder drops the duplicate.
std::filesystem::path FileKindFolders::GetPreferredFolder() const
{
    if (m_folders.empty())
        return {};
    return m_folders.size() >= 2 ? m_folders[1] : m_folders[0];
}

// "Cell Biology" with ".QJL" tries CELL_BIO.QJL, then CELL_BI0 to CELL_BI9, CELL_B10 to CELL_B99
// and CELL_100 to CELL_999, so the name part never passes eight characters. An empty path means
// that all 1001 names are taken, and callers must check for it.
std::filesystem::path FileKindFolders::MakeUniqueFileName(const std::string& name,
                                                          const std::string& extension) const
{
    const std::filesystem::path folder = GetPreferredFolder();
    // The user's folder is made when the first file goes into it.
    MakeFolders(folder);
    // The OEM step of the stored design gave accented letters codes outside the allowed set, so
    // they end as "_" like every other character that a short name cannot hold.
    std::string base;
    for (char c : name) {
        const char upper = CharToUpper(c);
        base += kShortNameChars.find(upper) != std::string_view::npos ? upper : '_';
    }
    if (base.empty())
        base.push_back('_'); // never a bare extension, which would be a hidden file here
    auto candidate = [&](size_t keep, const std::string& number) {
        // A base shorter than `keep` is used whole, so "AB" gives AB0, then AB10.
        std::string file(base, 0, std::min(keep, base.size()));
        file.append(number).append(extension);
        return JoinPath(folder, file);
    };
    if (const auto path = candidate(8, ""); !Exists(path))
        return path;
    // Each further digit costs one character of the base.
    const struct {
        size_t keep;
        int first, last;
    } ranges[] = {{7, 0, 9}, {6, 10, 99}, {5, 100, 999}};
    for (const auto& range : ranges)
        for (int n = range.first; n <= range.last; ++n)
            if (const auto path = candidate(range.keep, std::to_string(n)); !Exists(path))
                return path;
    return {};
}

FileKindFolders& GetFileKindFolders(FileKind kind)
{
    // Indexed by the value of the kind, so the rows must follow the order of FileKind's
    // enumerators. Each row gives the default extension, then the accepted ones, such as .FRM
    // beside .QWF.
    static FileKindFolders kinds[] = {
        {".QDT", ".QDT"},      {".QWF", ".QWF;.FRM"}, {".QOS", ".QOS;.OUT"},
        {".QJL", ".QJL;.LST"}, {".CFG", ".CFG"},
    };
    return kinds[static_cast<int>(kind)];
}

void UpdateFileKindFolders()
{
    for (const KindTable& entry : kKinds) {
        FileKindFolders& folders = GetFileKindFolders(entry.kind);
        // Emptied first, so that folders removed from the setting disappear.
        folders.ClearFolders();
        folders.AddFolder(JoinPath(GetProgramFolder(), entry.folderName));
        const std::vector<std::string> own = SplitFolderList(entry.userFolder->Get());
        // A setting of only semicolons counts as empty too, and the default folder steps in.
        if (own.empty())
            folders.AddFolder(DefaultUserFolder(entry.kind));
        for (const std::string& folder : own)
            folders.AddFolder(folder);
    }
}

// Databases go to the user's documents folder; when there is none, they fall through to a
// "Database" folder under the user data folder, like the other kinds.
std::filesystem::path DefaultUserFolder(FileKind kind)
{
    if (kind == FileKind::Database)
        if (auto documents = GetUserSpecialFolder(UserFolder::Documents); !documents.empty())
            return documents;
    for (const KindTable& entry : kKinds)
        if (entry.kind == kind)
            return GetUserDataFolder() / entry.folderName;
    return GetUserDataFolder();
}

// Takes the first that exists of `wanted` and the folders in the setting, in their order: with
// "/gone;/refs" and no /gone on disk, the answer is /refs. If none exists, the general start
// folder is used, not DefaultUserFolder.
std::filesystem::path StartFolderOfKind(FileKind kind, const std::filesystem::path& wanted)
{
    if (std::error_code ec; !wanted.empty() && std::filesystem::is_directory(wanted, ec))
        return wanted;
    for (const KindTable& entry : kKinds)
        if (entry.kind == kind)
            for (const std::string& folder : SplitFolderList(entry.userFolder->Get()))
                if (std::error_code ec; std::filesystem::is_directory(folder, ec))
                    return folder;
    return DefaultStartFolder();
}

// ";a;;b" gives "a" and "b": empty parts are dropped, while spaces around a name are kept.
std::vector<std::string> SplitFolderList(std::string_view list)
{
    std::vector<std::string> folders;
    while (!list.empty()) {
        const size_t semicolon = list.find(';');
        const std::string_view folder = list.substr(0, semicolon);
        if (!folder.empty())
            folders.emplace_back(folder);
        // Must come before the prefix is removed: npos + 1 wraps to 0, so the list would never
        // shrink and the loop would not end.
        if (semicolon == std::string_view::npos)
            break;
        list.remove_prefix(semicolon + 1);
    }
    return folders;
}

} // namespace qx
