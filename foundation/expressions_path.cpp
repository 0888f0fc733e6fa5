#include "foundation/expressions_path.h"

#include "foundation/files/paths.h"
#include "foundation/settings_table.h"

namespace qx {

std::filesystem::path GetExpressionsFilePath(const std::string& name)
{
    const std::string& folder = settings::ExpressionsFilePath.Get();
    if (folder.empty())
        return ResolveProgramRelativePath(name);
    return JoinPath(folder, name);
}

std::string OmitApplicationFolder(const std::string& folder)
{
    return folder == GetProgramFolder().native() ? std::string() : folder;
}

} // namespace qx
