// Context menus made of command items: each item takes its enabled state from a command
// target's update handlers when the menu is made, and a chosen item runs through that target
// (a window's frame, so that the view, its document and the frame all answer).
#pragma once

#include <initializer_list>

class wxMenu;
class wxPoint;
class wxWindow;

namespace qx {

class CCmdTarget;

struct CommandMenuItem {
    unsigned id; // 0: a separator
    const char* text;
};

// Appends the items to `menu`, each enabled as `target` says now.
void AppendCommandItems(wxMenu& menu, CCmdTarget& target,
                        std::initializer_list<CommandMenuItem> items);
// Shows `menu` at `point` (client coordinates of `window`); the chosen command runs through
// `target`, which must outlive the call.
void PopupCommandMenu(wxWindow& window, wxMenu& menu, CCmdTarget& target, const wxPoint& point);

} // namespace qx
