/*
 * Turns the stored folder setting and a file name into a full path, and a chosen folder back into
 * the text to store; empty text stands for the default folder in both directions.
 */
#include "foundation/expressions_path.h"

#include "foundation/files/paths.h"
#include "foundation/files/user_folders.h"
#include "foundation/settings_table.h"

namespace qx {

std::filesystem::path GetExpressionsFilePath(const std::string& name)
{
    const std::string& folder = settings::ExpressionsFilePath.Get();
    return JoinPath(folder.empty() ? GetDefaultExpressionsFolder() : std::filesystem::path(folder),
                    name);
}

std::filesystem::path GetDefaultExpressionsFolder()
{
    return GetUserDataFolder();
}

std::string OmitApplicationFolder(const std::string& folder)
{
    if (folder == GetProgramFolder().native() || folder == GetDefaultExpressionsFolder().native())
        return std::string();
    return folder;
}

} // namespace qx
