// File kinds of the program's own files, their folders and extensions, and unique short names
// for new files.
//
// Each of the five kinds has a process-wide FileKindFolders: its default extension, the
// extensions it accepts (the current one and that of the earlier version), and the folders to
// search: first the built-in folder below the program's folder (read only), then the user's
// folders from the "Directories" settings, or the kind's folder among the user's own folders
// (DefaultUserFolder) when none is set, so new files never go into the program's folder.
// UpdateFileKindFolders rebuilds the lists (at start-up and after the preferences change);
// until then the lists are empty.
//
// | kind         | default | accepted   | built-in folder | user folder setting      |
// |--------------|---------|------------|-----------------|--------------------------|
// | database     | .QDT    | .QDT       | Database        | "Database File Path"     |
// | workform     | .QWF    | .QWF;.FRM  | Forms           | "Workform File Path"     |
// | output style | .QOS    | .QOS;.OUT  | Styles          | "Output Style File Path" |
// | list         | .QJL    | .QJL;.LST  | Lists           | "Lists File Path"        |
// | config       | .CFG    | .CFG       | Config          | "Config File Path"       |
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

enum class FileKind { Database, Workform, OutputStyle, List, Config };

class FileKindFolders {
public:
    FileKindFolders(std::string defaultExtension, std::string acceptedExtensions);

    const std::string& GetDefaultExtension() const { return m_defaultExtension; }
    const std::string& GetAcceptedExtensions() const { return m_acceptedExtensions; }

    // Appends the folder unless it is empty or listed already (letter case ignored).
    void AddFolder(const std::filesystem::path& folder);
    void ClearFolders() { m_folders.clear(); }
    const std::vector<std::filesystem::path>& GetFolders() const { return m_folders; }
    // The folders joined with ";", in order.
    std::string GetFolderList() const;
    // Appends the full path of every file of the kind in each folder (not their subfolders),
    // folder by folder, one search per accepted extension.
    void FindFiles(std::vector<std::filesystem::path>& files) const;
    // Where new files go: the user's folder (the second), else the first; empty before the
    // first UpdateFileKindFolders.
    std::filesystem::path GetPreferredFolder() const;
    // A full path in the preferred folder for a new file named after `name`, with a short
    // (8-character) name that no file uses yet: the name upper-cased, characters outside
    // A-Z 0-9 _^$~!#%&-{}()@'` replaced by "_", cut to 8, then numbered (7 + 1 digit, 6 + 2,
    // 5 + 3). Empty when every candidate is taken. `extension` is appended as given. The
    // folder is made when it does not exist yet.
    std::filesystem::path MakeUniqueFileName(const std::string& name,
                                             const std::string& extension) const;

private:
    std::string m_defaultExtension;
    std::string m_acceptedExtensions;
    std::vector<std::filesystem::path> m_folders;
};

// The process-wide folders of a kind.
FileKindFolders& GetFileKindFolders(FileKind kind);
// Rebuilds the five folder lists from the program's folder and the "Directories" settings
// (each a ";"-separated list of folders).
void UpdateFileKindFolders();
// The user's folder of a kind while its setting is empty: the desktop's Documents folder for
// databases (when it exists), else the kind's folder name below GetUserDataFolder
// ($XDG_DATA_HOME/quillex/Forms, ...).
std::filesystem::path DefaultUserFolder(FileKind kind);

// Where a file dialog for files of the kind starts: `wanted` (such as the folder of the file the
// field names) when it is an existing folder, else the first folder of the kind's setting that
// exists, else DefaultStartFolder() (the Documents folder, else the home folder): never the
// program's folder or a hidden one the user did not name.
std::filesystem::path StartFolderOfKind(FileKind kind, const std::filesystem::path& wanted = {});

// The non-empty folders of a ";"-separated list, in order.
std::vector<std::string> SplitFolderList(std::string_view list);

} // namespace qx
