// Numbers of the commands of the main window's menus, toolbars and accelerators.
#pragma once

namespace qx {

// Window-system ids stay below 32768, while command numbers run from 32768 up: menus, tools
// and their events carry the command number less 32768. Numbers below pass unchanged.
inline constexpr unsigned kCommandIdBase = 0x8000;
constexpr int WxIdOfCommand(unsigned id)
{
    return static_cast<int>(id >= kCommandIdBase ? id - kCommandIdBase : id);
}
constexpr unsigned CommandOfWxId(int id)
{
    return id < 0 ? 0u : static_cast<unsigned>(id) + kCommandIdBase;
}

// Application and file commands.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
inline constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616; // ... 57631
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_HELP_INDEX = 57666;
inline constexpr unsigned ID_HELP_FINDER = 57667;
inline constexpr unsigned ID_HELP_USING = 57668;
inline constexpr unsigned ID_CONTEXT_HELP = 57669;
inline constexpr unsigned ID_HELP = 57670;
inline constexpr unsigned ID_DEFAULT_HELP = 57671;
inline constexpr unsigned ID_FILE_DELETE = 33823;
inline constexpr unsigned ID_CONVERT_FILE = 34005;
inline constexpr unsigned ID_REBUILD_DATABASE = 33787;
inline constexpr unsigned ID_IMPORT_TEXT_FILE = 33867;
inline constexpr unsigned ID_OPTIONS = 34006;
inline constexpr unsigned ID_INTERNET_SEARCH = 33778;
inline constexpr unsigned ID_PUBMED_SEARCH = 33892;
inline constexpr unsigned ID_TECHNICAL_SUPPORT = 33866;
inline constexpr unsigned ID_GUIDED_TOUR = 34052;

// Edit commands the toolbars carry for the active window.
inline constexpr unsigned ID_EDIT_CLEAR = 57632;
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;

// Text formatting.
inline constexpr unsigned ID_FONT_BOLD = 33996;
inline constexpr unsigned ID_FONT_NAME = 33997;
inline constexpr unsigned ID_INSERT_SYMBOL = 33998;
inline constexpr unsigned ID_FONT_ITALIC = 33999;
inline constexpr unsigned ID_FONT_SIZE = 34000;
inline constexpr unsigned ID_FONT_SUBSCRIPT = 34001;
inline constexpr unsigned ID_FONT_SUPERSCRIPT = 34002;
inline constexpr unsigned ID_SHOW_INVISIBLES = 34003;
inline constexpr unsigned ID_FONT_UNDERLINE = 34004;

// Bibliography and copy special.
inline constexpr unsigned ID_CONFIGURE_BIBLIOGRAPHY = 33770;
inline constexpr unsigned ID_PREVIEW_BIBLIOGRAPHY = 33772;
inline constexpr unsigned ID_PRINT_BIBLIOGRAPHY = 33773;
inline constexpr unsigned ID_SAVE_BIBLIOGRAPHY = 33774;
inline constexpr unsigned ID_COPY_INTEXT_CITATION = 33782;
inline constexpr unsigned ID_CONFIGURE_COPY_SPECIAL = 33783;
inline constexpr unsigned ID_COPY_FORMATTED = 33784;

// Global edit of the marked records of the database in front.
inline constexpr unsigned ID_GLOBAL_EDIT = 33805;
inline constexpr unsigned ID_GLOBAL_FIND_REPLACE = 33806;
inline constexpr unsigned ID_GLOBAL_MOVE_FIELD = 33807;
inline constexpr unsigned ID_GLOBAL_CHANGE_WORKFORM = 33809;

// Toolbars and status bar.
inline constexpr unsigned ID_VIEW_BIBLIOGRAPHY_BAR = 34014;
inline constexpr unsigned ID_VIEW_COPY_SPECIAL_BAR = 34015;
inline constexpr unsigned ID_VIEW_STANDARD_BAR = 34016;
inline constexpr unsigned ID_VIEW_TEXT_BAR = 34017;
inline constexpr unsigned ID_VIEW_CUSTOMIZE = 34018;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
inline constexpr unsigned AFX_IDW_TOOLBAR = 59392;
inline constexpr unsigned ID_TEXT_BAR = 59398;
inline constexpr unsigned ID_BIBLIOGRAPHY_BAR = 59399;
inline constexpr unsigned ID_COPY_SPECIAL_BAR = 59400;
inline constexpr unsigned ID_INDICATOR_CAPS = 59137;
inline constexpr unsigned ID_INDICATOR_NUM = 59138;
inline constexpr unsigned ID_INDICATOR_OVR = 59140;

} // namespace qx
