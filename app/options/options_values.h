// The values of the Options sheet (General, File Locations and Internet Search pages) and where
// each lands in the settings store: "Application Options" ("Show Splash Screen", "Reload Last
// File", "Show ToolTips"), "Directories" ("Database File Path", "Workform File Path", "Output
// Style File Path", "Lists File Path", "Expressions File Path") and "Internet Options" ("Discard
// Results", "Save Results", "Prompt for Range", "Prompt for Range Count", "Included Fields"),
// "Pubmed Search" ("Server Address", "Tool", "Email").
// The status bar's visibility belongs to the main window, not to a setting. Folder texts are
// stored 8-bit text as the settings hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file_kind_folders.h" // SplitFolderList

namespace qx {

// The most characters a folder text of the File Locations page holds.
inline constexpr size_t kFolderTextLimit = 780;
// The largest "Prompt for Range Count".
inline constexpr int64_t kMaxPromptForRangeCount = 2147483647;

struct OptionsValues {
    bool showSplashScreen = true;
    bool reloadLastFile = true;
    bool statusBar = true;
    bool toolTips = true;
    // ";"-separated folder lists.
    std::string databaseFolders;
    std::string workformFolders;
    std::string outputStyleFolders;
    std::string listsFolders;
    // One folder: the setting, or the user's data folder when the setting is empty.
    std::string expressionsFolder;
    // Internet Search: a new search's earlier results (0 retain, 1 ask, 2 clear); closing a
    // search window (0 ask to save, 1 discard); a PubMed download's range (0 always ask, 1 ask
    // above the count, 2 never ask); Z39.50 fields (0 common to all hosts, 1 all). A stored
    // value outside its choices is shown, and stored again, as the setting's default.
    int discardResults = 1;
    int saveResults = 0;
    int promptForRange = 0;
    int64_t promptForRangeCount = 100;
    int includedFields = 1;
    // The PubMed service: the E-utilities' address, and the program name and e-mail address
    // every request gives (stored text).
    std::string pubmedServer;
    std::string pubmedTool;
    std::string pubmedEmail;

    // The values as the settings hold them, with the status bar as the window shows it.
    static OptionsValues FromSettings(bool statusBarVisible);
    // Writes every setting (an expressions folder equal to the program's folder is stored
    // empty) and rebuilds the folder lists of the file kinds.
    void Store() const;
};

// The list with `folder` appended after a ";" (or alone when the list is empty); unchanged when
// the folder is listed already. Folders compare with case: on this system "Refs" and "refs" are
// two folders.
std::string AddFolderToList(const std::string& list, const std::string& folder);
// Takes the search-expressions folder named by the text (one trailing "/" dropped): an existing
// folder, or a missing one given as a full path, which is made now with its missing parents.
// Empty when taken; otherwise the message that refuses it: an empty text, a file's name or a
// relative path is no valid folder, and a folder that cannot be made is refused with the cause.
std::string TakeExpressionsFolder(std::string_view text);

} // namespace qx
