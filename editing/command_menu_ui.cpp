/*
 * Enables each menu item by asking the frame's command routing, then shows the menu and sends the
 * chosen command to the same frame.
 */
#include "editing/command_menu_ui.h"

#include "platform/docview/cmd_target.h"
#include "platform/docview/frame.h"
#include "resources/command_ids.h"

namespace qx {

void PopupCommandMenu(wxWindow& window, CFrame& frame, wxMenu& menu, const wxPoint& point)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        CCmdUI state(CommandOfWxId(item->GetId()));
        state.DoUpdate(frame);
        item->Enable(state.m_bEnabled);
    }
    // The handler holds frame by reference, so frame must outlive the handler's use.
    menu.Bind(wxEVT_MENU, [&frame](wxCommandEvent& event) {
        frame.OnCmdMsg(CommandOfWxId(event.GetId()), nullptr);
    });
    window.PopupMenu(&menu, point);
}

} // namespace qx
