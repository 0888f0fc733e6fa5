// The workforms of the older installation, imported before an earlier-version database is
// converted: its settings file "Quillex3.ini" names the older program ("Application Options"/
// "Application Pathname", whose folder's "Forms" sub-folder is searched) and a workform folder
// ("Directories"/"Workform File Path"). Every ".FRM" file of those folders (any letter case, not
// their sub-folders, in name order) whose workform id the program does not know yet is saved
// as a current workform file with a short unique name in the program's workform folder, keeping
// its id, and added to the workform list. Files that do not open or save are reported by the
// document and skipped; a workform for which every short name is taken is reported
// (IDS_EARLIER_WORKFORM_NO_NAME) and skipped. A missing settings file or key imports nothing.
//
// Where the settings file is: the older program kept it in the system folder; here it is looked
// for in the program's settings folder (where the settings store lives: $QUILLEX_CONFIG_DIR, or
// $XDG_CONFIG_HOME/quillex, or ~/.config/quillex), its name matched without letter case. The
// setting "Directories"/"Earlier Settings File" names another file. Windows-style folder
// separators ("\") in its values are read as "/".
#pragma once

#include <filesystem>
#include <string>

namespace qx {

class FileKindFolders;
class WorkformList;

inline constexpr const char* kEarlierSettingsFileName = "Quillex3.ini";

// The older version's settings file (see above); it need not exist.
std::filesystem::path EarlierSettingsFilePath();

// The value of `key` in `section` of the ini file, at most 4,095 characters; `defaultText`
// when the file, the section or the key is missing.
std::string ReadIniString(const std::filesystem::path& ini, const std::string& section,
                          const std::string& key, const std::string& defaultText = {});

struct EarlierWorkformImport {
    int imported = 0;
    int known = 0;  // skipped: the id was known already
    int failed = 0; // skipped: not opened, not named or not saved (reported)
};

// Imports from the ini's folders into `workformFolders`' preferred folder and `list`.
EarlierWorkformImport ImportEarlierWorkforms(const std::filesystem::path& ini, WorkformList& list,
                                             const FileKindFolders& workformFolders);
// The program's: EarlierSettingsFilePath, TheWorkformList, the workform kind's folders.
EarlierWorkformImport ImportEarlierWorkforms();

} // namespace qx
