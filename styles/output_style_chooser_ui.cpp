/*
 * Shows a modal file dialog for an existing style file and writes the choice back to the caller's
 * path, which is untouched until OK.
 */
#include "styles/output_style_chooser_ui.h"

#include <wx/filedlg.h>

#include <system_error>

#include "foundation/file_kind_folders.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

bool ChooseOutputStyleFile(wxWindow* parent, std::filesystem::path& path)
{
    std::error_code ec;
    // A path that does not exist counts as a file, so the dialog starts from its parent and
    // proposes its name.
    const bool folder = std::filesystem::is_directory(path, ec);
    wxFileDialog dialog(
        parent, wxS("Open Output Style"),
        FileNameToWx(StartFolderOfKind(FileKind::OutputStyle, folder ? path : path.parent_path())),
        folder ? wxString() : FileNameToWx(path.filename()),
        wxS("Output Styles (*.qos)|*.qos;*.QOS|All Files (*.*)|*"),
        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = WxToFileName(dialog.GetPath());
    return true;
}

} // namespace qx
