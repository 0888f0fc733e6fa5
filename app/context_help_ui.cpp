/*
 * Finds help for a window by climbing its parents as far as the nearest top-level window. A named
 * help page is preferred; without one, HelpContextOf supplies a number.
 */
#include "app/context_help_ui.h"

#include <wx/dialog.h>

#include "database/pages/settings_page_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/help_page_ui.h"
#include "platform/docview/mdi_frame_ui.h"

namespace qx {

unsigned HelpContextOf(wxWindow* window)
{
    for (; window; window = window->GetParent()) {
        if (auto* frame = dynamic_cast<CMDIChildFrame*>(window))
            return frame->GetHelpContext();
        // Settings pages and dialogs carry the number of their dialog as their window id.
        const bool page = dynamic_cast<CSettingsPage*>(window) != nullptr;
        // Ids the toolkit assigns by itself are negative, so only a positive one counts as a help
        // number.
        if ((page || wxDynamicCast(window, wxDialog)) && window->GetId() > 0)
            return static_cast<unsigned>(window->GetId());
        // Tested last, so a top-level dialog can still give its own number, but its owner is not
        // searched.
        if (window->IsTopLevel())
            break;
    }
    return 0;
}

bool ProgramHelpProvider::ShowHelp(wxWindowBase* window)
{
    for (wxWindowBase* at = window; at; at = at->GetParent()) {
        const std::string text = WxToUtf8(GetHelp(at));
        if (IsHelpPageName(text))
            return m_showPage(text);
        if (at->IsTopLevel())
            break;
    }
    auto* shown = static_cast<wxWindow*>(window);
    m_showContext(shown, HelpContextOf(shown));
    return true;
}

void RunContextHelp(wxWindow* window)
{
    wxContextHelp help(window);
}

} // namespace qx
