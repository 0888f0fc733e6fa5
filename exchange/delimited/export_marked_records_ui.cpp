/*
 * Runs the export of marked records from settings sheet to written file. The stored settings fill
 * the sheet's two pages, and after OK they are read back and stored; then come the check of the
 * open records, the warning, the choice of file and the export. Each step can end the command, and
 * the later ones need what the earlier ones produced.
 */
#include "exchange/delimited/export_marked_records_ui.h"

#include <wx/bookctrl.h>
#include <wx/filedlg.h>

#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/pages/database_sheets_ui.h"
#include "exchange/delimited/delimited_export.h"
#include "exchange/delimited/delimited_pages_ui.h"
#include "foundation/files/user_folders.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"
#include "resources/strings_delimited.h"

namespace qx {

void BuildExportMarkedRecordsSheet(CDatabaseSettingsSheet& sheet,
                                   const DelimitedExportSettings& settings)
{
    sheet.AddSettingsPage<CDelimitedFormatPage>(CDelimitedFormatPage::kExportDialogId,
                                                settings.type, settings.custom);
    sheet.AddSettingsPage<CDelimitedExportPage>(settings.options);
}

void ReadExportMarkedRecordsSheet(const CDatabaseSettingsSheet& sheet,
                                  DelimitedExportSettings& settings, DelimitedFormat& format)
{
    // Both pages are used without a null check, so the sheet must have been filled by
    // BuildExportMarkedRecordsSheet.
    const CDelimitedFormatPage* page = sheet.FindPage<CDelimitedFormatPage>();
    settings.type = page->GetType();
    settings.custom = page->GetCustomFormat();
    format = page->GetFormat();
    settings.options = sheet.FindPage<CDelimitedExportPage>()->GetOptions();
}

std::filesystem::path ChooseExportFile(wxWindow* parent)
{
    // The suggested name has no extension: the file chooser selects a name up to its
    // extension, so a typed "export.txt" would become "export.txt.txt". A name typed without
    // one gets ".txt".
    wxFileDialog dialog(parent, ResourceStringToWx(framework_msg::kSaveFileTitle),
                        FileNameToWx(DefaultStartFolder()), wxS("untitled"),
                        wxS("Text File (*.txt)|*.txt"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return {};
    std::filesystem::path path = WxToFileName(dialog.GetPath());
    // Any extension is kept, so "list.csv" stays as typed while "list" becomes "list.txt".
    if (path.has_extension())
        return path;
    // The chooser asked about replacing the name as typed, not this one.
    path += ".txt";
    std::error_code error;
    // With the error_code overload a failed check does not throw; it counts as no existing file.
    // Answering No returns an empty path, the same as Cancel, and does not reopen the chooser.
    if (std::filesystem::exists(path, error) &&
        MessageBoxById(IDS_REPLACE_EXISTING_FILE, {FileNameArg(path.filename())},
                       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return {};
    return path;
}

bool RunExportMarkedRecords(wxWindow* parent, DBDocument& document,
                            const std::function<std::filesystem::path(wxWindow*)>& chooseFile)
{
    DelimitedExportSettings settings = ReadDelimitedExportSettings();
    DelimitedFormat format;
    {
        // The block destroys the sheet before the later messages and dialogs appear, so everything
        // needed from its pages is copied out first.
        CDatabaseSettingsSheet sheet(parent, IDS_EXPORT_MARKED_RECORDS);
        BuildExportMarkedRecordsSheet(sheet, settings);
        sheet.FinishSheet();
        if (sheet.ShowModal() != wxID_OK)
            return false;
        ReadExportMarkedRecordsSheet(sheet, settings, format);
    }
    // Stored as soon as the sheet is accepted, so the choices are kept even if a later step is
    // cancelled.
    WriteDelimitedExportSettings(settings);
    if (!document.ValidateOpenRecords())
        return false;
    // The warning depends on the format just read from the sheet, which is also the one the export
    // uses.
    if (DoMessageBox(ExportWarningText(format), MB_OKCANCEL | MB_ICONEXCLAMATION,
                     IDS_EXPORT_REMOVES_STYLES) != IDOK)
        return false;
    const std::filesystem::path path = chooseFile(parent);
    if (path.empty())
        return false;
    return ExportMarkedRecords(document, path, format, settings.options, TheWorkformList());
}

} // namespace qx
