// "Export Marked Records...": the sheet of the delimited format and the export options
// (stored in "Database Settings" on OK), the open records' check, warning IDS_EXPORT_REMOVES_STYLES
// with what the chosen format replaces, the save dialog, then the export (delimited_export.h).
#pragma once

#include <filesystem>
#include <functional>

class wxWindow;

namespace qx {

class CDatabaseSettingsSheet;
class DBDocument;
struct DelimitedExportSettings;
class DelimitedFormat;

// The sheet "Export Marked Records" with its two pages, filled from `settings`.
void BuildExportMarkedRecordsSheet(CDatabaseSettingsSheet& sheet,
                                   const DelimitedExportSettings& settings);
// After OK: the pages' type, custom format and options into `settings`; the effective
// format into `format`.
void ReadExportMarkedRecordsSheet(const CDatabaseSettingsSheet& sheet,
                                  DelimitedExportSettings& settings, DelimitedFormat& format);

// The save dialog: "untitled.txt", "Text File (*.txt)", overwrite prompt. Empty for Cancel
// (or a dialog that answers OK without a name).
std::filesystem::path ChooseExportFile(wxWindow* parent);

// The whole command; false when cancelled or the export failed or was stopped. Tests pass
// their own `chooseFile`.
bool RunExportMarkedRecords(
    wxWindow* parent, DBDocument& document,
    const std::function<std::filesystem::path(wxWindow*)>& chooseFile = ChooseExportFile);

} // namespace qx
