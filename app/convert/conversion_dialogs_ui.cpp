/*
 * Shows the windows in which the user picks a document kind, a target file or a workform. The kind
 * choice takes its parent window as an argument, so callers outside the conversions can use it;
 * the WxConversionUi methods use the application's top window.
 */
#include "app/convert/conversion_dialogs_ui.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "exchange/convert/select_workform_dlg_ui.h"
#include "foundation/doc_view_host_ui.h"
#include "foundation/files/user_folders.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/doc_template.h"

namespace qx {

CDocTemplate* ChooseNewDocumentKind(wxWindow* parent, const std::vector<CDocTemplate*>& kinds)
{
    // An empty list gives null, the same answer as Cancel.
    if (kinds.size() <= 1)
        return kinds.empty() ? nullptr : kinds.front();
    wxArrayString names;
    for (CDocTemplate* tmpl : kinds)
        names.Add(StringTableToWx(tmpl->GetDocString(CDocTemplate::fileNewName)));
    // The message is plain text: a mnemonic would show as a literal "&".
    wxSingleChoiceDialog dialog(parent, wxS("New:"), wxS("New"), names);
    // The toolkit's list shows a few rows only; every kind is in view, unscrolled.
    wxListBox* list = nullptr;
    // The dialog offers no access to its list, so the list is looked for among the children; if
    // none is found, the dialog keeps its size.
    for (wxWindow* child : dialog.GetChildren())
        if (!list)
            list = dynamic_cast<wxListBox*>(child);
    if (list) {
        // With characters 16 pixels high at normal scale, a row takes 16 + 12 = 28 pixels, and
        // five kinds need 5 * 28 + 8 = 148.
        const int row = list->GetCharHeight() + list->FromDIP(12);
        list->SetMinSize(
            wxSize(list->GetBestSize().x, row * static_cast<int>(names.size()) + list->FromDIP(8)));
        // The dialog was laid out around the smaller list, so its size is worked out again.
        dialog.GetSizer()->SetSizeHints(&dialog);
        dialog.Fit();
    }
    if (dialog.ShowModal() != wxID_OK)
        return nullptr;
    // The names were added in the order of the kinds, so the selected row is also the template's
    // index.
    return kinds[static_cast<size_t>(dialog.GetSelection())];
}

std::optional<std::filesystem::path>
WxConversionUi::ChooseNewFile(const std::filesystem::path& proposed, unsigned titleId,
                              CDocTemplate* tmpl, bool createPrompt)
{
    if (!createPrompt)
        return ConversionUi::ChooseNewFile(proposed, titleId, tmpl, createPrompt);
    wxFileDialog dialog(wxTheApp->GetTopWindow(), ResourceStringToWx(titleId),
                        FileNameToWx(StartFolder(proposed.parent_path())),
                        FileNameToWx(proposed.filename()), TemplateFileWildcard(tmpl), wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return WxToFileName(dialog.GetPath());
}

CDocTemplate* WxConversionUi::ChooseDocumentKind(const std::vector<CDocTemplate*>& kinds)
{
    return ChooseNewDocumentKind(wxTheApp->GetTopWindow(), kinds);
}

std::optional<std::string> WxConversionUi::ChooseWorkform(const std::string& missing)
{
    return SelectWorkformWindow(wxTheApp->GetTopWindow())(missing);
}

} // namespace qx
