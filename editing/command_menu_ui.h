// Context menus of the editing windows: the items take their enabled state from the frame's
// command routing when the menu opens, and the chosen command goes to that frame.
#pragma once

#include <wx/menu.h>
#include <wx/window.h>

namespace qx {

class CFrame;

// Pops `menu` (items with WxIdOfCommand ids) up at `point` of `window`.
void PopupCommandMenu(wxWindow& window, CFrame& frame, wxMenu& menu, const wxPoint& point);

} // namespace qx
