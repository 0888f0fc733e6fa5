// Registration of the program with the desktop: a desktop entry and shared-mime-info types
// for its file kinds (database, output style, workform, term and journal lists), so a double
// click in the file manager opens them here, and a session-bus activation file, so a call to
// the automation objects starts the program when it is not running.
#pragma once

#include <filesystem>
#include <string>

namespace qx {

// The desktop entry that starts `program` with the files chosen.
std::string DesktopEntryText(const std::filesystem::path& program);
// The shared-mime-info package: each kind by its header (magic and file kind) and extension.
std::string MimePackageText();
// The session bus's activation file for the automation name: starts `program --automation`.
std::string DBusServiceText(const std::filesystem::path& program);

struct ShellFilesWritten {
    bool desktopEntry = false;
    bool mimePackage = false;
    bool dbusService = false;
};
// Writes the three below `dataFolder` (a "share" folder) as applications/quillex.desktop,
// mime/packages/quillex.xml and dbus-1/services/Quillex5.Server.service, each only when its
// content changed.
ShellFilesWritten WriteShellFileTypes(const std::filesystem::path& dataFolder,
                                      const std::filesystem::path& program);

// Writes the three into the user's data folder ($XDG_DATA_HOME, else ~/.local/share) as
// WriteShellFileTypes does, each only when its content changed; then, when anything was written,
// refreshes the desktop and MIME caches with update-desktop-database and update-mime-database when
// they are installed. Answers whether anything was written. The program's own path is passed by the
// caller.
bool RegisterShellFileTypes(const std::filesystem::path& program);

// `text` into `file` (folders made as needed) through a temporary file and a rename, unless
// the file holds exactly that already. True when written.
bool WriteFileIfChanged(const std::filesystem::path& file, const std::string& text);

} // namespace qx
