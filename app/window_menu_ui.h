// The main window's Window menu, which the tabbed frame puts into every menu bar: "&Close",
// "Close &All", "&Next", "&Previous" (each letter once), then one item per open document
// window, "&1 title" and on, in tab order, the window in front checked; choosing one brings
// that window to the front. The list is made again each time the menu opens.
#pragma once

#include <wx/aui/tabmdi.h>

namespace qx {

// Gives `frame` this Window menu and handles its items; the frame owns the menu.
void InstallWindowMenu(wxAuiMDIParentFrame& frame);

// Fills the window list of `frame`'s Window menu now (done by itself as the menu opens).
void UpdateWindowList(wxAuiMDIParentFrame& frame);

} // namespace qx
