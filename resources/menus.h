// Menus, accelerators and toolbars as data; the windows turn them into their menu bars,
// context menus, accelerator tables and bars.
//
// Menus are numbered as the document templates that use them: 128 the main window's own (no
// document window open), 129 the database window, 131 the record window, 132 the Import File
// window, 133 the journal list, 134 the term list, 135 the output style editor, 136 the
// workform editor, 137 and 138 the internet and PubMed search windows. Context menus are
// numbered from 256; a context menu is one popup.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qx {

enum class MenuItemKind : uint8_t { normal, check };

// One line of a menu: a command (id, text with "&" and an optional "\t" shortcut), a
// separator (id 0, no text), or the start (kMenuPopup, its title) and end (kMenuEnd) of a
// submenu. kMenuRecentFiles marks where the recent files go.
struct MenuItemResource {
    unsigned id;
    const char* text;
    MenuItemKind kind = MenuItemKind::normal;
};
inline constexpr unsigned kMenuPopup = 0xFFFFFFFF;
inline constexpr unsigned kMenuEnd = 0xFFFFFFFE;
inline constexpr unsigned kMenuRecentFiles = 0xFFFFFFFD;

// The menus.
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDR_DATABASE = 129;
inline constexpr unsigned IDR_RECORD = 131;
inline constexpr unsigned IDR_IMPORT_FILE = 132;
inline constexpr unsigned IDR_JOURNAL_LIST = 133;
inline constexpr unsigned IDR_TERM_LIST = 134;
inline constexpr unsigned IDR_OUTPUT_STYLE = 135;
inline constexpr unsigned IDR_WORKFORM = 136;
inline constexpr unsigned IDR_INTERNET_SEARCH = 137;
inline constexpr unsigned IDR_PUBMED_SEARCH = 138;
// Context menus.
inline constexpr unsigned IDM_RECORD_LIST_CONTEXT = 261;

// The lines of menu `menuId` in order, or none when there is no such menu.
std::vector<MenuItemResource> LoadMenuResource(unsigned menuId);
// Whether `menuId` names a menu.
bool HasMenuResource(unsigned menuId);

struct AcceleratorResource {
    bool ctrl;
    bool shift;
    int key; // an ASCII letter, or one of the kKey values
    unsigned id;
};
inline constexpr int kKeyF1 = 0x10000 + 1;
inline constexpr int kKeyInsert = 0x10000 + 100;

// Accelerators 128: the main window's keys, whatever menu bar it shows.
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
