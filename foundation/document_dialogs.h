// What the document bases ask of the File Properties sheet and the Rename dialog, and the name
// rules of Rename. The program installs the wx dialogs (file_properties_ui.h,
// rename_file_dialog_ui.h) through foundation_services.h; tools and tests their own answers.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "foundation/files/paths.h"
#include "platform/service_slot.h"
#include "resources/strings_documents.h"

namespace qx {

// The fields of the sheet's "General" page.
struct FileProperties {
    static constexpr size_t kMaxComment = 255;
    std::string fileName; // with its extension
    std::string folder;
    std::string comment;
    bool readOnly = false; // the comment cannot be edited
};

// Shows the sheet on `properties`; false on Cancel.
using FilePropertiesRunner = std::function<bool(FileProperties& properties)>;
ServiceSlot<FilePropertiesRunner>& FilePropertiesSlot();
// Asks for a new name of the file at `path`; nothing on Cancel.
using RenameFileRunner =
    std::function<std::optional<std::string>(const std::filesystem::path& path)>;
ServiceSlot<RenameFileRunner>& RenameFileSlot();

bool RunFilePropertiesSheet(FileProperties& properties);
std::optional<std::string> RunRenameFileDialog(const std::filesystem::path& path);

// Messages of the Rename dialog.
inline constexpr size_t kMaxNewFileName = 63;

// 0 when `newName` may replace the file name of `path`; IDS_BAD_FILE_NAME_CHARS when it holds one
// of \ / : * ? " < > |; IDS_RENAME_TARGET_EXISTS when a file exists at ReplaceFileName (path,
// newName).
unsigned CheckNewFileName(const std::filesystem::path& path, const std::string& newName);

} // namespace qx
