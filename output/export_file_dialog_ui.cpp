/*
 * Runs the save dialog of an export and turns the answer into a writer whose file is already
 * created. ChooseExportWriter loops: it opens a dialog on the current format and passes the typed
 * name and the chosen format to AcceptExportChoice. A null from there, meaning the user refused to
 * replace a file, brings up a new dialog, while cancelling the dialog itself ends the loop with
 * null. The setting is read once before the loop and written only when the name is accepted.
 */
#include "output/export_file_dialog_ui.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "foundation/files/user_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "output/export_format.h"
#include "platform/framework_messages.h"

namespace qx {

namespace {

// The framework's filter form ends in "||"; the toolkit wants the pairs alone.
wxString ToolkitFilter()
{
    std::string_view filter = kExportFileFilter;
    while (!filter.empty() && filter.back() == '|')
        filter.remove_suffix(1);
    return StringTableToWx(filter);
}

// Numbers outside 0-4, such as -1 or 5, become 0, so the dialog is not given an index its filter
// lacks.
int ValidChoice(int choice)
{
    return choice >= 0 && choice < kExportFormatCount ? choice : 0;
}

} // namespace

ExportFileDialog::ExportFileDialog(wxWindow* parent, int choice)
    : wxFileDialog(parent, ResourceStringToWx(framework_msg::kSaveFileTitle),
                   FileNameToWx(DefaultStartFolder()), wxEmptyString, ToolkitFilter(),
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT)
{
    SetFilterIndex(ValidChoice(choice));
}

std::unique_ptr<FileOutputWriter> ChooseExportWriter(wxWindow* parent)
{
    if (parent == nullptr && wxTheApp != nullptr)
        parent = wxTheApp->GetTopWindow();
    int choice = ReadExportFormatSetting();
    for (;;) {
        ExportFileDialog dialog(parent, choice);
        if (dialog.ShowModal() != wxID_OK)
            return nullptr;
        // Carried into the next round, so a refused replacement reopens the dialog on this format,
        // not on the stored one.
        choice = dialog.GetChoice();
        const std::filesystem::path typed = WxToFileName(dialog.GetPath());
        if (auto writer = AcceptExportChoice(parent, typed, choice))
            return writer;
    }
}

std::unique_ptr<FileOutputWriter> AcceptExportChoice(wxWindow* parent,
                                                     const std::filesystem::path& typed, int choice)
{
    // With choice 3, "refs" becomes "refs.htm" and is checked below; "refs.htm" typed in full
    // comes back unchanged and is not asked about a second time.
    const std::filesystem::path path = WithExportExtension(typed, choice);
    // The dialog asked about the name as typed; a file under the completed name is asked
    // about here.
    if (path != typed && std::filesystem::exists(path)) {
        const wxString question = wxString::Format(
            wxS("%s already exists.\nDo you want to replace it?"), FileNameToWx(path.filename()));
        if (wxMessageBox(question, wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_WARNING,
                         parent) != wxYES) {
            return nullptr;
        }
    }
    // Stored before the file is created, so the choice is remembered even when CreateExportWriter
    // throws.
    WriteExportFormatSetting(choice);
    return CreateExportWriter(choice, path);
}

} // namespace qx
