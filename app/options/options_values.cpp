/*
 * Carries the Options sheet's values between the settings store and an OptionsValues, and checks
 * the folder texts typed there. FromSettings repairs values out of range as it loads them, while
 * Store writes the members as they stand, so a bad number set in between reaches the settings.
 * AddFolderToList and TakeExpressionsFolder work on text alone and leave the settings untouched;
 * the caller puts their outcome into the values before Store.
 */
#include "app/options/options_values.h"

#include <filesystem>
#include <system_error>

#include "exchange/pubmed/pubmed_download.h"
#include "foundation/expressions_path.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "foundation/files/user_folders.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "resources/strings_options.h"

namespace qx {

namespace {

// A radio group's value: `fallback` for a stored value that names none of its `count` buttons.
int Choice(int stored, int count, int fallback)
{
    // Buttons count from 0, so with three of them 0 to 2 pass; a stored 3 or -1 with fallback 1
    // gives 1.
    return stored >= 0 && stored < count ? stored : fallback;
}

} // namespace

OptionsValues OptionsValues::FromSettings(bool statusBarVisible)
{
    OptionsValues values;
    values.showSplashScreen = settings::ShowSplashScreen.Get() != 0;
    values.reloadLastFile = settings::ReloadLastFile.Get() != 0;
    values.statusBar = statusBarVisible;
    values.toolTips = settings::ShowToolTips.Get() != 0;
    values.databaseFolders = settings::DatabaseFilePath.Get();
    values.workformFolders = settings::WorkformFilePath.Get();
    values.outputStyleFolders = settings::OutputStyleFilePath.Get();
    values.listsFolders = settings::ListsFilePath.Get();
    values.expressionsFolder = settings::ExpressionsFilePath.Get();
    if (values.expressionsFolder.empty())
        values.expressionsFolder = GetDefaultExpressionsFolder().string();
    values.discardResults = Choice(settings::InternetDiscardResults.Get(), 3, 1);
    values.saveResults = Choice(settings::InternetSaveResults.Get(), 2, 0);
    values.promptForRange = Choice(settings::InternetPromptForRange.Get(), 3, 0);
    values.promptForRangeCount = settings::InternetPromptForRangeCount.Get();
    // Only a negative count is replaced: -5 becomes 100, while 0 is kept.
    if (values.promptForRangeCount < 0)
        values.promptForRangeCount = 100;
    values.includedFields = Choice(settings::InternetIncludedFields.Get(), 2, 1);
    values.pubmedServer = PubMedServerSetting().Get();
    values.pubmedTool = PubMedToolSetting().Get();
    values.pubmedEmail = PubMedEmailSetting().Get();
    return values;
}

// The status bar's state is the one member not written here; the caller has to apply it to the
// window.
void OptionsValues::Store() const
{
    settings::ShowSplashScreen.Set(showSplashScreen ? 1 : 0);
    settings::ReloadLastFile.Set(reloadLastFile ? 1 : 0);
    settings::ShowToolTips.Set(toolTips ? 1 : 0);
    settings::DatabaseFilePath.Set(databaseFolders);
    settings::WorkformFilePath.Set(workformFolders);
    settings::OutputStyleFilePath.Set(outputStyleFolders);
    settings::ListsFilePath.Set(listsFolders);
    settings::ExpressionsFilePath.Set(OmitApplicationFolder(expressionsFolder));
    settings::InternetDiscardResults.Set(discardResults);
    settings::InternetSaveResults.Set(saveResults);
    settings::InternetPromptForRange.Set(promptForRange);
    // The member has 64 bits and the setting takes an int, so a count must not exceed
    // kMaxPromptForRangeCount or the cast would change it.
    settings::InternetPromptForRangeCount.Set(static_cast<int>(promptForRangeCount));
    settings::InternetIncludedFields.Set(includedFields);
    PubMedServerSetting().Set(pubmedServer);
    PubMedToolSetting().Set(pubmedTool);
    PubMedEmailSetting().Set(pubmedEmail);
    // Comes after the folder settings are written: it takes no arguments, so it can only work from
    // what is stored.
    UpdateFileKindFolders();
}

std::string AddFolderToList(const std::string& list, const std::string& folder)
{
    if (folder.empty())
        return list;
    // Whole entries are compared, not parts of the text: "/a;/b" with "/b" stays as it is, and
    // with "/c" becomes "/a;/b;/c". "/b/" and "/b" count as different entries.
    for (const std::string& listed : SplitFolderList(list))
        if (listed == folder)
            return list;
    return list.empty() ? folder : list + ";" + folder;
}

std::string TakeExpressionsFolder(std::string_view text)
{
    std::string folder(text);
    // The length test keeps the root folder "/" from becoming an empty text. Only one slash goes:
    // "/refs//" becomes "/refs/".
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::error_code ec;
    // The overloads with an error code report a failed check as false instead of throwing.
    if (!folder.empty() && std::filesystem::is_directory(folder, ec))
        return {};
    // Only a full path is made: a relative one would land wherever the program was started.
    if (folder.empty() || folder.front() != '/' || std::filesystem::exists(folder, ec))
        return LoadMessageText(IDS_NOT_A_VALID_DIRECTORY, {TextArg(folder)});
    // Here the path is absolute and nothing was found under it; when making it fails, `ec`
    // supplies the cause shown in the message.
    if (MakeFolders(folder, ec))
        return {};
    return LoadMessageText(IDS_FOLDER_CANNOT_BE_MADE, {TextArg(folder), TextArg(ec.message())});
}

} // namespace qx
