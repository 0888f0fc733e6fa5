#include "foundation/document_dialogs.h"

#include "foundation/files/paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace qx {
namespace {

FilePropertiesRunner& PropertiesRunner()
{
    static FilePropertiesRunner runner;
    return runner;
}

RenameFileRunner& RenameRunner()
{
    static RenameFileRunner runner;
    return runner;
}

} // namespace

void SetFilePropertiesRunner(FilePropertiesRunner runner)
{
    PropertiesRunner() = std::move(runner);
}

void SetRenameFileRunner(RenameFileRunner runner)
{
    RenameRunner() = std::move(runner);
}

bool RunFilePropertiesSheet(FileProperties& properties)
{
    return PropertiesRunner() ? PropertiesRunner()(properties) : true;
}

std::optional<std::string> RunRenameFileDialog(const std::filesystem::path& path)
{
    if (!RenameRunner())
        return std::nullopt;
    return RenameRunner()(path);
}

unsigned CheckNewFileName(const std::filesystem::path& path, const std::string& newName)
{
    if (newName.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return kMsgBadFileNameChars;
    std::error_code ec;
    if (std::filesystem::exists(ReplaceFileName(path, newName), ec))
        return kMsgRenameTargetExists;
    return 0;
}

} // namespace qx
