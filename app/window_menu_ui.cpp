/*
 * Builds the Window menu of a tabbed main window and keeps its commands and window list in step
 * with the open tabs. InstallWindowMenu adds the fixed items and binds handlers to the frame;
 * opening the menu then calls UpdateWindowList, which remakes the numbered part. No list of
 * windows is stored: DocumentWindows reads the tabs afresh each time, and the item ids carry the
 * position in its result.
 */
#include "app/window_menu_ui.h"

#include <wx/menu.h>

#include <vector>

namespace qx {

namespace {

// Below the toolkit's reserved range and the program's commands (33000 on), and apart from
// the ids the tabbed frame gives its own Window menu, which this one replaces.
constexpr int kCloseId = 4011;
// The update handler is bound to the range from kCloseId to kPreviousId, so these four ids must
// stay consecutive.
constexpr int kCloseAllId = 4012;
constexpr int kNextId = 4013;
constexpr int kPreviousId = 4014;
constexpr int kWindowListFirst = 4300;
constexpr int kWindowListCount = 99;

// Pages that are not child frames are skipped, so an index here counts document windows, not tabs.
// The menu list and its handler both rely on this order.
std::vector<wxAuiMDIChildFrame*> DocumentWindows(wxAuiMDIParentFrame& frame)
{
    std::vector<wxAuiMDIChildFrame*> windows;
    if (wxAuiNotebook* tabs = frame.GetNotebook())
        for (size_t i = 0; i < tabs->GetPageCount(); ++i)
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(tabs->GetPage(i)))
                windows.push_back(child);
    return windows;
}

// Works on a copy of the window list, so tabs that vanish during the loop do not shift the ones
// still to be closed.
void CloseAll(wxAuiMDIParentFrame& frame)
{
    // In tab order; a window that stays open (its question was cancelled) ends the round.
    for (wxAuiMDIChildFrame* child : DocumentWindows(frame))
        if (!child->Close())
            return;
}

} // namespace

void InstallWindowMenu(wxAuiMDIParentFrame& frame)
{
    // UpdateWindowList counts on exactly five items here, the separator included; adding or
    // removing one means changing its limit too.
    auto* menu = new wxMenu;
    menu->Append(kCloseId, wxS("&Close"));
    menu->Append(kCloseAllId, wxS("Close &All"));
    menu->AppendSeparator();
    menu->Append(kNextId, wxS("&Next"));
    menu->Append(kPreviousId, wxS("&Previous"));
    frame.SetWindowMenu(menu);

    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent&) {
            if (wxAuiMDIChildFrame* child = frame.GetActiveChild())
                child->Close();
        },
        kCloseId);
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { CloseAll(frame); }, kCloseAllId);
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { frame.ActivateNext(); }, kNextId);
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { frame.ActivatePrevious(); }, kPreviousId);
    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent& event) {
            const std::vector<wxAuiMDIChildFrame*> windows = DocumentWindows(frame);
            // Id 4302 gives index 2, the third window. The bounds check covers a window that has
            // gone since the list was made.
            const auto index = static_cast<size_t>(event.GetId() - kWindowListFirst);
            if (index < windows.size())
                windows[index]->Activate();
        },
        kWindowListFirst, kWindowListFirst + kWindowListCount - 1);
    frame.Bind(
        wxEVT_UPDATE_UI,
        [&frame](wxUpdateUIEvent& event) {
            const size_t count = DocumentWindows(frame).size();
            const bool stepping = event.GetId() == kNextId || event.GetId() == kPreviousId;
            // Next and Previous need a second window to go to; the close commands need just one.
            event.Enable(stepping ? count > 1 : count > 0);
        },
        kCloseId, kPreviousId);
    frame.Bind(wxEVT_MENU_OPEN, [&frame](wxMenuEvent& event) {
        // Other menus also raise this event, and its menu may be null; only the Window menu causes
        // a rebuild.
        if (event.GetMenu() && event.GetMenu() == frame.GetWindowMenu())
            UpdateWindowList(frame);
        event.Skip();
    });
}

void UpdateWindowList(wxAuiMDIParentFrame& frame)
{
    wxMenu* menu = frame.GetWindowMenu();
    if (!menu)
        return;
    // The fixed items and their separator stay; the list after them is made again.
    while (menu->GetMenuItemCount() > 5)
        menu->Destroy(menu->FindItemByPosition(menu->GetMenuItemCount() - 1));
    const std::vector<wxAuiMDIChildFrame*> windows = DocumentWindows(frame);
    if (windows.empty())
        return;
    // This separator belongs to the list: with three windows the menu has 5 + 1 + 3 = 9 items, and
    // the next rebuild removes the last four.
    menu->AppendSeparator();
    for (size_t i = 0; i < windows.size() && i < static_cast<size_t>(kWindowListCount); ++i) {
        wxString title = windows[i]->GetTitle();
        // A single "&" would mark a shortcut letter, so "R&D" is written "R&&D" to show as it is.
        title.Replace(wxS("&"), wxS("&&"));
        // Windows 1 to 9 get their digit as the shortcut; from "10 " on there is none, as the
        // digit 1 is already taken.
        const wxString number = wxString::Format(i < 9 ? wxS("&%zu ") : wxS("%zu "), i + 1);
        wxMenuItem* item =
            menu->AppendCheckItem(kWindowListFirst + static_cast<int>(i), number + title);
        item->Check(windows[i] == frame.GetActiveChild());
    }
}

} // namespace qx
