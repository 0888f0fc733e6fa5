/*
 * Shows a message box as a modal wxMessageDialog, translating style bits on the way in and button
 * ids on the way out. Button sets that wx lacks borrow the slots of another set under new labels.
 * The flags, the labels and the result mapping must therefore change together, or a press would be
 * reported as a different button.
 */
#include "platform/prompt_ui.h"

#include <wx/msgdlg.h>

#include "platform/display_text_ui.h"

namespace qx {
namespace {

long IconFlag(unsigned style)
{
    // Compared as a whole value, since the exclamation icon 0x30 contains the bits of both 0x10
    // and 0x20.
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return wxICON_ERROR;
    case MB_ICONQUESTION:
        return wxICON_QUESTION;
    case MB_ICONEXCLAMATION:
        return wxICON_EXCLAMATION;
    case MB_ICONASTERISK:
        return wxICON_INFORMATION;
    default:
        return 0;
    }
}

} // namespace

int WxPromptService::Show(const std::string& text, unsigned style, unsigned)
{
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (main) {
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(main); frame && frame->IsIconized())
            frame->Iconize(false);
        main->Raise();
    }
    const int defaultAnswer = DefaultAnswer(style);
    // The dialog offers OK/Cancel or Yes/No(/Cancel); other button sets relabel those.
    long flags = IconFlag(style) | wxCENTRE;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
        flags |= wxOK | wxCANCEL;
        break;
    case MB_YESNO:
        flags |= wxYES_NO;
        break;
    case MB_YESNOCANCEL:
    case MB_ABORTRETRYIGNORE:
        flags |= wxYES_NO | wxCANCEL;
        break;
    default:
        flags |= wxOK;
        break;
    }
    const bool abort = (style & MB_TYPEMASK) == MB_ABORTRETRYIGNORE;
    // The default follows the slot that carries the answer: Abort/Retry/Ignore with MB_DEFBUTTON2
    // gives IDRETRY, which sits on No, hence wxNO_DEFAULT. A first-button default needs no flag.
    if (defaultAnswer == IDCANCEL || (abort && defaultAnswer == IDIGNORE))
        flags |= wxCANCEL_DEFAULT;
    else if (defaultAnswer == IDNO || (abort && defaultAnswer == IDRETRY))
        flags |= wxNO_DEFAULT;

    wxMessageDialog dialog(main, DisplayTextToWx(text),
                           wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), flags);
    if ((style & MB_TYPEMASK) == MB_RETRYCANCEL)
        dialog.SetOKCancelLabels(_("&Retry"), _("Cancel"));
    if ((style & MB_TYPEMASK) == MB_ABORTRETRYIGNORE)
        dialog.SetYesNoCancelLabels(_("&Abort"), _("&Retry"), _("&Ignore"));

    const int result = dialog.ShowModal();
    const bool retry = (style & MB_TYPEMASK) == MB_RETRYCANCEL;
    switch (result) {
    case wxID_OK:
        return retry ? IDRETRY : IDOK;
    case wxID_YES:
        return abort ? IDABORT : IDYES;
    case wxID_NO:
        return abort ? IDRETRY : IDNO;
    case wxID_CANCEL:
        // Ignore occupies the Cancel slot. For the other sets wxID_CANCEL can also mean the box
        // was closed, so Yes/No answers IDNO and a plain OK box answers IDOK.
        if (abort)
            return IDIGNORE;
        return (style & MB_TYPEMASK) == MB_YESNO ? IDNO
               : (style & MB_TYPEMASK) == MB_OK  ? IDOK
                                                 : IDCANCEL;
    default:
        return IDCANCEL;
    }
}

} // namespace qx
