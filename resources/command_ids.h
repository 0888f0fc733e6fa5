// Numbers of the program's commands: the ids its menus, toolbars, accelerators and context
// menus share, and the handlers answer.
#pragma once

#include "platform/docview/file_commands.h"

namespace qx {

// Window-system ids stay below 32768, while command numbers run from 32768 up: menus, tools
// and their events carry the command number less 32768. Numbers below pass unchanged.
inline constexpr unsigned kCommandIdBase = 0x8000;
// The toolkit's own ids (its stock ids and the MDI Window menu) lie in this range; no
// command number maps there, so an event with such an id is never taken for a command.
inline constexpr int kToolkitIdFirst = 4000;
inline constexpr int kToolkitIdEnd = 6000;
constexpr int WxIdOfCommand(unsigned id)
{
    return static_cast<int>(id >= kCommandIdBase ? id - kCommandIdBase : id);
}
// The command an event's id carries, or 0 for none (a negative id or one of the toolkit's).
constexpr unsigned CommandOfWxId(int id)
{
    if (id < 0 || (id >= kToolkitIdFirst && id < kToolkitIdEnd))
        return 0;
    return static_cast<unsigned>(id) + kCommandIdBase;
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

// Subject bibliography.
inline constexpr unsigned ID_PREVIEW_SUBJECT_BIBLIOGRAPHY = 33989;
inline constexpr unsigned ID_PRINT_SUBJECT_BIBLIOGRAPHY = 33990;
inline constexpr unsigned ID_SAVE_SUBJECT_BIBLIOGRAPHY = 33991;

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
// Not 34018: that number is the Terms tab's "Workforms" view.
inline constexpr unsigned ID_VIEW_CUSTOMIZE = 34021;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
inline constexpr unsigned AFX_IDW_TOOLBAR = 59392;
inline constexpr unsigned ID_TEXT_BAR = 59398;
inline constexpr unsigned ID_BIBLIOGRAPHY_BAR = 59399;
inline constexpr unsigned ID_COPY_SPECIAL_BAR = 59400;
inline constexpr unsigned ID_INDICATOR_CAPS = 59137;
inline constexpr unsigned ID_INDICATOR_NUM = 59138;
inline constexpr unsigned ID_INDICATOR_OVR = 59140;

// File commands of the documents (Close, Save and Save As: platform/docview/file_commands.h).
inline constexpr unsigned ID_FILE_PROPERTIES = 33824;
inline constexpr unsigned ID_FILE_RENAME = 33825;

// Edit commands of the text views.
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_EDIT_REDO = 57644;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
inline constexpr unsigned ID_EDIT_FIND = 57636;
inline constexpr unsigned ID_EDIT_REPLACE = 57641;
inline constexpr unsigned ID_EDIT_REPEAT = 57640;
inline constexpr unsigned ID_FONT_DIALOG = 33799; // "F&ont..."

// Commands of the database document.
inline constexpr unsigned ID_NEW_RECORD = 33912;
inline constexpr unsigned ID_COPY_MARKED_RECORDS = 33890;
inline constexpr unsigned ID_DELETE_MARKED_RECORDS = 33891;
inline constexpr unsigned ID_RENUMBER_DATABASE = 33808;
inline constexpr unsigned ID_CONFIGURE_SORTS = 33939;
inline constexpr unsigned ID_CONFIGURE_DUPLICATES = 33796;
inline constexpr unsigned ID_EXCHANGE_MARKED_SET = 33920;
inline constexpr unsigned ID_CLEAR_MARKED_SET = 33919;
inline constexpr unsigned ID_NEW_GROUP = 33863;
inline constexpr unsigned ID_IMPORT_WEB_PAGE = 34019;
inline constexpr unsigned ID_EXPORT_MARKED_RECORDS = 33788;
inline constexpr unsigned ID_CONFIGURE_SUBJECT_BIBLIOGRAPHY = 33988;

// The database window's frame: the next and previous tab.
inline constexpr unsigned ID_NEXT_TAB = 33993;
inline constexpr unsigned ID_PREVIOUS_TAB = 33994;

// Record list commands.
inline constexpr unsigned ID_SORT_FIRST = 33930; // 33930-33937: sort orders 0-7
inline constexpr unsigned ID_SORT_LAST = 33937;
inline constexpr unsigned ID_SORT_ASCENDING = 33938;
inline constexpr unsigned ID_SORT_DESCENDING = 33940;
inline constexpr unsigned ID_MARK_HIGHLIGHTED = 33922;
inline constexpr unsigned ID_UNMARK_HIGHLIGHTED = 33929;
inline constexpr unsigned ID_TOGGLE_SELECTED_MARKS = 33927;
inline constexpr unsigned ID_MARK_LIST = 33923;
inline constexpr unsigned ID_EDIT_RECORD = 33911;
inline constexpr unsigned ID_DELETE_RECORD = 33910;
inline constexpr unsigned ID_OPEN_FILE_URL = 34020;
inline constexpr unsigned ID_FIND_RECORD = 33826;
inline constexpr unsigned ID_FIRST_RECORD = 33827;
inline constexpr unsigned ID_GO_FIRST_RECORD = 33828;
inline constexpr unsigned ID_FIRST_MARKED = 33829;
inline constexpr unsigned ID_LAST_RECORD = 33830;
inline constexpr unsigned ID_GO_LAST_RECORD = 33831;
inline constexpr unsigned ID_LAST_MARKED = 33832;
inline constexpr unsigned ID_NEXT_RECORD = 33833;
inline constexpr unsigned ID_GO_NEXT_RECORD = 33834;
inline constexpr unsigned ID_NEXT_MARKED = 33835;
inline constexpr unsigned ID_PREVIOUS_RECORD = 33836;
inline constexpr unsigned ID_GO_PREVIOUS_RECORD = 33837;
inline constexpr unsigned ID_PREVIOUS_MARKED = 33838;
inline constexpr unsigned ID_PREVIEW_PANE = 33901;        // shows or hides the pane
inline constexpr unsigned ID_CREATE_PREVIEW_PANE = 33902; // creates the pane, or closes it
inline constexpr unsigned ID_CONFIGURE_RECORD_LIST = 33780;
inline constexpr unsigned ID_CONFIGURE_PREVIEW_PANE = 33909;

// Groups and duplicates.
inline constexpr unsigned ID_GROUP_LIST_FIRST = 33839; // 33839-33858: the first 20 groups
inline constexpr unsigned ID_GROUP_LIST_LAST = 33858;
inline constexpr unsigned ID_ADD_TO_CHOSEN_GROUP = 33859;
inline constexpr unsigned ID_NEW_GROUP_FROM_SELECTION = 33860;
inline constexpr unsigned ID_DELETE_GROUP = 33862;
inline constexpr unsigned ID_REMOVE_FROM_GROUP = 33864;
inline constexpr unsigned ID_RENAME_GROUP = 33865;
inline constexpr unsigned ID_MARK_BY_DATE = 33797;
inline constexpr unsigned ID_MARK_BY_SIZE = 33798;

// F5 and F8 of both the Search tab and the record window: the tab inserts a field name or a
// term into the search, the record window the previous record's field or a term into the field.
inline constexpr unsigned ID_INSERT_FIELD = 33801;
inline constexpr unsigned ID_INSERT_TERM = 33804;

// The Search tab.
inline constexpr unsigned ID_SEARCH_INSERT_OPERATOR = 33802;
inline constexpr unsigned ID_EXPRESSION_FIRST = 33810; // 33810-33819: the ten latest
inline constexpr unsigned ID_EXPRESSION_LAST = 33819;
inline constexpr unsigned ID_ADD_EXPRESSION = 33820;
inline constexpr unsigned ID_LOAD_EXPRESSION = 33821;
inline constexpr unsigned ID_ORGANIZE_EXPRESSIONS = 33822;
inline constexpr unsigned ID_SEARCH_EXPRESSIONS = 33941;
inline constexpr unsigned ID_NEW_SEARCH = 33942;
inline constexpr unsigned ID_OPERATOR_FIRST = 33943; // 33943-33961: the operator menu
inline constexpr unsigned ID_OPERATOR_LAST = 33961;
inline constexpr unsigned ID_SEARCH_DATABASE = 33962;

// The record window.
inline constexpr unsigned ID_RECORD_SAVE = 33913;
inline constexpr unsigned ID_INSERT_PREVIOUS_RECORD = 33803;
inline constexpr unsigned ID_TOGGLE_MARK = 33928;
inline constexpr unsigned ID_SHOW_EMPTY_FIELDS = 33906;
inline constexpr unsigned ID_CONFIGURE_EDIT_RECORD = 33779;

// Term and journal lists.
inline constexpr unsigned ID_LIST_ADD_ENTRY = 33887;
inline constexpr unsigned ID_LIST_DELETE_ENTRIES = 33888;
inline constexpr unsigned ID_LIST_EDIT_ENTRY = 33889;
inline constexpr unsigned ID_EXPORT_LIST = 33885;
inline constexpr unsigned ID_IMPORT_LIST_TEXT_FILE = 33886;

// The output style editor.
inline constexpr unsigned ID_STYLE_INSERT_FIELD = 33971;
inline constexpr unsigned ID_STYLE_INSERT_SPECIAL = 33974;
inline constexpr unsigned ID_STYLE_CONFIGURE_FIELDS = 33970;

// The internet and PubMed search windows.
inline constexpr unsigned ID_INET_CLEAR_RESULTS = 33869;
inline constexpr unsigned ID_INET_EXPRESSIONS = 33870;
inline constexpr unsigned ID_INET_SELECT_HOSTS = 33871;
inline constexpr unsigned ID_INET_DELETE_ITEM = 33873;
inline constexpr unsigned ID_INET_NEW_ITEM = 33874;
inline constexpr unsigned ID_INET_VIEW_LOG = 33875;
inline constexpr unsigned ID_INET_NEW_SEARCH = 33876;
inline constexpr unsigned ID_INET_PAUSE = 33878;
inline constexpr unsigned ID_INET_RESUME = 33879;
inline constexpr unsigned ID_INET_SEARCH = 33880;
inline constexpr unsigned ID_INET_STOP = 33882;
inline constexpr unsigned ID_INET_INSERT_TERM = 33883;

} // namespace qx
