/*
 * Fills a menu from command ids, asking the target for each command's enabled state as its item is
 * appended, and sends the chosen item back to a target as a command.
 */
#include "foundation/views/command_menu_ui.h"

#include <wx/menu.h>
#include <wx/window.h>

#include "foundation/text/text_edge_ui.h"
#include "platform/docview/cmd_target.h"
#include "resources/command_ids.h"

namespace qx {

void AppendCommandItems(wxMenu& menu, CCmdTarget& target,
                        std::initializer_list<CommandMenuItem> items)
{
    for (const CommandMenuItem& entry : items) {
        if (entry.id == 0) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* item = menu.Append(WxIdOfCommand(entry.id), Utf8ToWx(entry.text));
        CCmdUI state(entry.id);
        state.DoUpdate(target);
        item->Enable(state.m_bEnabled);
    }
}

void PopupCommandMenu(wxWindow& window, wxMenu& menu, CCmdTarget& target, const wxPoint& point)
{
    // Bound before PopupMenu, which returns only once the menu has closed. The handler keeps a
    // reference to the target, which must live as long as the menu can send events.
    menu.Bind(wxEVT_MENU, [&target](wxCommandEvent& event) {
        target.OnCmdMsg(CommandOfWxId(event.GetId()), nullptr);
    });
    window.PopupMenu(&menu, point);
}

} // namespace qx
