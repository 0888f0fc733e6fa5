// The window side of placements, fonts and screen metrics: applying saved placements to
// wx windows, font lists in combo boxes, the Tab focus cycle and context menus.
#pragma once

#include <string>

#include "foundation/window/font_settings.h"
#include "foundation/window/window_placement.h"

class wxFont;
class wxItemContainer;
class wxKeyEvent;
class wxMenu;
class wxTopLevelWindow;
class wxWindow;

namespace qx {

// Reads the screen's pixels per inch (SetScreenPixelsPerInch) and the desktop's caption
// font; once, at start.
void ReadScreenMetrics();
// The desktop's font for captions under icons (toolbar captions), as read at start.
const wxFont& IconTitleFont();

// The window's placement now, with the flags WPF_RESTORETOMAXIMIZED when it is maximized.
WindowPlacement GetWindowPlacement(const wxTopLevelWindow& window);
// Writes the window's placement in the section.
bool SaveWindowPlacement(const wxTopLevelWindow& window, const std::string& section);
// Applies a placement read from the section; false (window unchanged) when none is saved.
bool RestoreWindowPlacement(wxTopLevelWindow& window, const std::string& section);

// A wx font for the logical font.
wxFont MakeWxFont(const LogFont& font);

// Empty the combo box, then add 8 ... 72 / every screen font face once / every printer
// font face once (the fonts of the system's font configuration, which printing uses too).
void FillComboWithPointSizes(wxItemContainer& combo);
void FillComboWithScreenFonts(wxItemContainer& combo);
void FillComboWithPrinterFonts(wxItemContainer& combo);
// The system's fonts as the printer's (foundation_services.h): symbol fonts get
// SYMBOL_CHARSET, others ANSI_CHARSET.
PrinterFontSource SystemPrinterFonts();

// Handles Tab (Shift+Tab backward; not with Ctrl or Alt) inside `container`: moves the
// focus to the next shown, enabled tab-stop descendant, wrapping; a text control losing
// the focus has its selection collapsed, one gaining it has all its text selected. True
// when the key was handled.
bool CycleTabFocus(const wxKeyEvent& event, wxWindow& container);

// Shows the menu at screen point x, y for the window; (-1, -1) (the menu key) shows it 5
// pixels inside the window's client area.
void TrackContextMenu(wxWindow& window, int x, int y, wxMenu& menu);

} // namespace qx
