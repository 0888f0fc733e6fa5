/*
 * Filters the command id first, then answers an update request, a probe or the real command, in
 * that order, so greying and probing never print or change a font. Font boxes work in points while
 * the control stores a pixel height, so sizes are converted through the host's screen resolution
 * both ways. Printing starts from the program's shared print settings.
 */
#include "foundation/editor/edit_host_commands_ui.h"

#include <algorithm>
#include <cstdlib>

#include <wx/printdlg.h>
#include <wx/weakref.h>

#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/editor/edit_options.h"
#include "foundation/editor/edit_printout_ui.h"
#include "foundation/text/text_edge.h"
#include "foundation/views/font_boxes.h"
#include "foundation/views/print_setup_ui.h"
#include "platform/docview/cmd_target.h"
#include "resources/command_ids.h"

namespace qx {

namespace {

// The fallback of 96 also keeps the division in EditorFontPoints away from zero.
int ScreenDpi(wxWindow& host)
{
    const int dpi = host.GetDPI().y;
    return dpi > 0 ? dpi : 96;
}

// The chosen box text applied to the control's font; false when it names no face or size.
bool ApplyFontBox(wxWindow& host, CKxEditCtrl& ctrl, unsigned id)
{
    const std::string* chosen = ChosenFontBoxText();
    if (!chosen)
        return false;
    const KxEditorSettings& settings = ctrl.GetSettings();
    if (id == ID_FONT_NAME) {
        const auto face = FontBoxFace(*chosen);
        if (!face)
            return false;
        ctrl.SetTextFont(StoredToUtf8(*face), settings.fontHeight);
        return true;
    }
    const auto points = FontBoxPointSize(*chosen);
    if (!points)
        return false;
    ctrl.SetTextFont(settings.face, EditorFontHeight(host, *points));
    return true;
}

} // namespace

int EditorFontHeight(wxWindow& host, int points)
{
    return FontHeightOfPoints(points, ScreenDpi(host));
}

// Adding half the resolution rounds to the nearest point: height -13 at 96 gives (936 + 48) / 96 =
// 10. A zero height still yields 1.
int EditorFontPoints(wxWindow& host, const CKxEditCtrl& ctrl)
{
    const int dpi = ScreenDpi(host);
    const int pixels = std::abs(ctrl.GetSettings().fontHeight);
    return std::max(1, (pixels * 72 + dpi / 2) / dpi);
}

bool EditorHostCommand(wxWindow& host, CKxEditCtrl* ctrl, unsigned id, CCmdUI* update, bool probe,
                       const EditorFontChosen& fontChosen)
{
    const bool print = id == ID_FILE_PRINT || id == ID_FILE_PRINT_DIRECT;
    if (!print && id != ID_FILE_PRINT_PREVIEW && id != ID_FONT_NAME && id != ID_FONT_SIZE)
        return false;
    if (update) {
        update->Enable(ctrl != nullptr);
        if (ctrl && id == ID_FONT_NAME)
            update->SetText(ctrl->GetSettings().face);
        else if (ctrl && id == ID_FONT_SIZE)
            update->SetText(FontBoxSizeText(EditorFontPoints(host, *ctrl)));
        return true;
    }
    // A null control still counts as handled, so the command does nothing here yet is reported as
    // answered.
    if (probe || !ctrl)
        return true;
    if (print) {
        PrintEditorText(host, *ctrl, id == ID_FILE_PRINT);
    } else if (id == ID_FILE_PRINT_PREVIEW) {
        PreviewEditorText(host, *ctrl);
    } else if (ApplyFontBox(host, *ctrl, id)) {
        // Reached only when the box text was usable; the callback gets the face and size read back
        // from the control.
        ctrl->SetFocus();
        if (fontChosen)
            fontChosen(ctrl->GetSettings().face, EditorFontPoints(host, *ctrl));
    }
    return true;
}

void PrintEditorText(wxWindow& host, CKxEditCtrl& ctrl, bool prompt)
{
    wxPrintDialogData data(ProgramPrintData());
    wxPrinter printer(&data);
    CKxEditPrintout printout(ctrl);
    // A cancelled or failed print leaves the program's settings as they were.
    if (printer.Print(&host, &printout, prompt))
        ProgramPrintData() = printer.GetPrintDialogData().GetPrintData();
}

void PreviewEditorText(wxWindow& host, CKxEditCtrl& ctrl)
{
    wxPrintDialogData data(ProgramPrintData());
    auto* preview = new wxPrintPreview(new CKxEditPrintout(ctrl), new CKxEditPrintout(ctrl), &data);
    if (!preview->IsOk()) {
        // The preview owns both printouts, so deleting it frees them too.
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(&host), wxS("Print Preview"));
    frame->Centre();
    frame->Initialize();
    frame->Show();
    // The printouts draw from the control: the preview closes with it.
    wxWeakRef<wxPreviewFrame> shown(frame);
    // Destroy events also travel up from child windows, hence the check of the object. The weak
    // reference is empty once the user has closed the preview.
    ctrl.Bind(wxEVT_DESTROY, [shown, &ctrl](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &ctrl && shown)
            shown->Close(true);
        event.Skip();
    });
}

} // namespace qx
