// Menus, accelerators and toolbars of the main window, as data; the window turns them into
// its menu bar, accelerator table and bars at start-up.
#pragma once

#include <span>

namespace qx {

// One line of a menu: a command (id, text with "&" and an optional "\t" shortcut), a
// separator (id 0, no text), or the start (kMenuPopup, its title) and end (kMenuEnd) of a
// submenu. kMenuRecentFiles marks where the recent files go.
struct MenuItemResource {
    unsigned id;
    const char* text;
};
inline constexpr unsigned kMenuPopup = 0xFFFFFFFF;
inline constexpr unsigned kMenuEnd = 0xFFFFFFFE;
inline constexpr unsigned kMenuRecentFiles = 0xFFFFFFFD;

// Menu 128: the main window's menu while no document window is active.
std::span<const MenuItemResource> MainFrameMenu();

struct AcceleratorResource {
    bool ctrl;
    bool shift;
    int key; // an ASCII letter, or one of the kKey values
    unsigned id;
};
inline constexpr int kKeyF1 = 0x10000 + 1;
inline constexpr int kKeyInsert = 0x10000 + 100;

// Accelerators 128.
std::span<const AcceleratorResource> MainFrameAccelerators();

// A toolbar of the main window: its id, title and buttons (0 = separator).
struct ToolBarResource {
    unsigned id;
    const char* title;
    std::span<const unsigned> buttons;
    bool visible;
};
std::span<const ToolBarResource> MainFrameToolBars();

// Toolbar 1035: every button a bar can be given, in order (0 = separator).
std::span<const unsigned> ToolBarButtonSet();

} // namespace qx
