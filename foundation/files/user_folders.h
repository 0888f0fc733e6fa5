// The user's own folders on this desktop. Files the user makes (databases, converted
// workforms, saved search expressions, downloads) go here and never into the program's
// folder, which an installed program cannot write and every user shares.
//
// | folder         | where                                                                  |
// |----------------|------------------------------------------------------------------------|
// | home           | $HOME, else the home folder of the account                             |
// | program data   | $XDG_DATA_HOME/quillex, else ~/.local/share/quillex                    |
// | documents      | XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents |
// | downloads      | XDG_DOWNLOAD_DIR of the same file, else ~/Downloads                    |
//
// Nothing here makes a folder; MakeFolders does, when a file is about to be written or a
// folder setting is accepted.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace qx {

std::filesystem::path GetHomeFolder();
std::filesystem::path GetUserDataFolder();

enum class UserFolder { Documents, Downloads };
// The desktop's folder of that kind when it exists, else empty.
std::filesystem::path GetUserSpecialFolder(UserFolder which);

// The value of one entry (such as "XDG_DOCUMENTS_DIR") of a user-dirs.dirs text, with
// "$HOME" at its start replaced by `home`; empty when the entry is missing or not absolute.
std::filesystem::path ReadUserDirsEntry(std::string_view text, std::string_view name,
                                        const std::filesystem::path& home);

// Where a file dialog starts when it has no folder of its own: the desktop's Documents folder,
// else the home folder. Never stored, so it follows the desktop.
std::filesystem::path DefaultStartFolder();
// `folder` when it is an existing folder, else DefaultStartFolder().
std::filesystem::path StartFolder(const std::filesystem::path& folder);

// Makes the folder and its missing parents: the user's alone (0700) inside the desktop's data
// folder ($XDG_DATA_HOME, else ~/.local/share), as the umask gives elsewhere. False, with the
// system's cause in `error`, when it is not a folder afterwards.
bool MakeFolders(const std::filesystem::path& folder, std::error_code& error);
bool MakeFolders(const std::filesystem::path& folder);

} // namespace qx
