/*
 * Passes the File Properties and Rename questions to the runners held in two service slots, and
 * checks a proposed file name.
 */
#include "foundation/document_dialogs.h"

#include "foundation/files/paths.h"
#include "resources/strings_documents.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace qx {

ServiceSlot<FilePropertiesRunner>& FilePropertiesSlot()
{
    // Built on the first call, so the slot exists however early in start-up a runner is installed.
    static ServiceSlot<FilePropertiesRunner> slot("fileProperties");
    return slot;
}

ServiceSlot<RenameFileRunner>& RenameFileSlot()
{
    static ServiceSlot<RenameFileRunner> slot("renameFile");
    return slot;
}

bool RunFilePropertiesSheet(FileProperties& properties)
{
    return FilePropertiesSlot().Get()(properties);
}

std::optional<std::string> RunRenameFileDialog(const std::filesystem::path& path)
{
    return RenameFileSlot().Get()(path);
}

unsigned CheckNewFileName(const std::filesystem::path& path, const std::string& newName)
{
    // Tested first, so a name with a path separator never reaches ReplaceFileName.
    if (newName.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return IDS_BAD_FILE_NAME_CHARS;
    std::error_code ec;
    if (std::filesystem::exists(ReplaceFileName(path, newName), ec))
        return IDS_RENAME_TARGET_EXISTS;
    return 0;
}

} // namespace qx
