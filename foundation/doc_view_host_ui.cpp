/*
 * Shows the file chooser, the busy cursor and the raised main window for the document layer
 * through wxWidgets. PromptFileName takes its filter from TemplateFileWildcard.
 */
#include "foundation/doc_view_host_ui.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

#include "foundation/files/user_folders.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/doc_template.h"

namespace qx {

wxString TemplateFileWildcard(CDocTemplate* tmpl)
{
    wxString wildcard = wxS("All Files (*.*)|*");
    if (tmpl) {
        const std::string ext = tmpl->GetDocString(CDocTemplate::filterExt);
        const std::string filter = tmpl->GetDocString(CDocTemplate::filterName);
        // The file chooser matches patterns by case: a shipped "FORM.QWF" is a workform too.
        if (!ext.empty()) {
            // An extension ".qwf" gives "*.qwf;*.QWF"; one already in capitals gives a single
            // pattern.
            wxString patterns = wxS("*") + StringTableToWx(ext);
            if (patterns.Upper() != patterns)
                patterns += wxS(";") + patterns.Upper();
            // The template's entry goes before "All Files", so the chooser starts on it. Without a
            // filter name the pattern itself, such as "*.qwf", is the label.
            wildcard = StringTableToWx(filter.empty() ? "*" + ext : filter) + wxS("|") + patterns +
                       wxS("|") + wildcard;
        }
    }
    return wildcard;
}

bool WxDocViewHost::PromptFileName(std::filesystem::path& name, unsigned titleId, bool open,
                                   CDocTemplate* tmpl)
{
    const wxString wildcard = TemplateFileWildcard(tmpl);
    const long style =
        open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    wxFileDialog dialog(wxTheApp->GetTopWindow(), ResourceStringToWx(titleId),
                        FileNameToWx(StartFolder(name.parent_path())),
                        FileNameToWx(name.filename()), wildcard, style);
    // `name` is written only after this test, so a cancelled dialog leaves the caller's suggestion
    // as it was.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = WxToFileName(dialog.GetPath());
    return true;
}

void WxDocViewHost::BeginWaitCursor()
{
    // Busy cursors nest in wxWidgets, so every call here needs its own EndWaitCursor before the
    // normal cursor returns.
    wxBeginBusyCursor();
}

void WxDocViewHost::EndWaitCursor()
{
    wxEndBusyCursor();
}

void WxDocViewHost::ActivateMainFrame()
{
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Raise();
}

} // namespace qx
