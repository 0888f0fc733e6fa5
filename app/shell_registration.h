// Registration of the program with the desktop: a desktop entry and shared-mime-info types
// for its file kinds (database, output style, workform, term and journal lists), so a double
// click in the file manager opens them here.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

// The desktop entry that starts `program` with the files chosen.
std::string DesktopEntryText(const std::filesystem::path& program);
// The shared-mime-info package: each kind by its header (magic and file kind) and extension.
std::string MimePackageText();

struct ShellFilesWritten {
    bool desktopEntry = false;
    bool mimePackage = false;
};
// Writes both below `dataFolder` (a "share" folder) as applications/quillex.desktop and
// mime/packages/quillex.xml, each only when its content changed.
ShellFilesWritten WriteShellFileTypes(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& program);

// Writes both into the user's data folder ($XDG_DATA_HOME, else ~/.local/share) as
// applications/quillex.desktop and mime/packages/quillex.xml, each only when its content
// changed; then, when anything was written, refreshes the desktop and MIME caches with
// update-desktop-database and update-mime-database when they are installed. Answers whether
// anything was written. The program's own path is passed by the caller.
bool RegisterShellFileTypes(const std::filesystem::path& program);

// `text` into `file` (folders made as needed) through a temporary file and a rename, unless
// the file holds exactly that already. True when written.
bool WriteFileIfChanged(const std::filesystem::path& file, const std::string& text);

} // namespace qx
