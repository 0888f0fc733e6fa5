// Every command of every kind of window is within reach of a person at the running program:
// the test opens one window of each kind in the real shell, walks the menu bar the main window
// shows for it, its context menu and its toolbars as a person sees them, and checks each
// command of the window's table: present where the table says, with its text, and enabled in
// a state where it applies. The tables list every command the window's design gives it; a
// command kept out on purpose, or waiting for its handler, says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/group_tabs_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/record_preview_view_ui.h"
#include "app/database_window/search_view_ui.h"
#include "app/internet_search/inet_search_frame_ui.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "app/web_import/url_frame_ui.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/pages/database_sheets_ui.h"
#include "database/pages/renumber_dialog_ui.h"
#include "database/record.h"
#include "editing/lists/list_documents.h"
#include "editing/lists/list_window_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/workform_view_ui.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_properties_ui.h"
#include "foundation/files/paths.h"
#include "foundation/grid/grid_body_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "output/style_editor/bibliography_page_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "output/style_editor/output_style_view_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "tests/app/test_shell.h"
#include "tests/exchange/local_http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

void Pump()
{
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

void Wait(int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// Where a person finds a command.
enum Place : unsigned { kBar = 1, kContext = 2, kTool = 4 };

// When the test expects the command enabled: in the window's first state, in one of the
// states the test brings about later, or not at all (with the reason).
enum class When {
    first,     // the window as the test opens it
    groupsTab, // database windows: the Groups tab in front, a group and a record chosen
    dupesTab,  // database windows: the Duplicates tab in front, with duplicates
    searchTab, // database windows: the Search tab in front, an expression typed
    preview,   // database windows: the preview pane in front, showing a record
    after,     // the window's second state, which its test names
    never,     // not enabled in any state the test brings about (reason given)
    awaiting,  // present, its handler not built yet (reason given)
};

struct Command {
    unsigned id;
    const char* text; // the item's text in the menu bar (or the context menu); null: a button,
                      // or an item whose text follows the data
    unsigned places;
    When when = When::first;
    const char* why = nullptr;
    const char* contextText = nullptr; // the context menu's text, when it differs
};

// The term box of a search window's first item (row 0, column 2).
constexpr int kFirstTermBox = (0 + 1) * 256 + 2;

// Commands the window's design gives it that no menu, bar or key carries on purpose.
struct LeftOut {
    unsigned id;
    const char* why;
};

// --- What every window's menus carry: the application's and the main window's commands.

const std::vector<Command>& ApplicationCommands()
{
    static const std::vector<Command> commands = {
        {ID_FILE_NEW, "&New...\tCtrl+N", kBar | kTool},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", kBar | kTool},
        {ID_FILE_PRINT_SETUP, "Print Se&tup...", kBar},
        {ID_APP_EXIT, "E&xit", kBar},
        {ID_INTERNET_SEARCH, "&Internet Search", kBar},
        {ID_PUBMED_SEARCH, "&PubMed Search", kBar},
        {ID_OPTIONS, "&Options...", kBar},
        {ID_VIEW_STANDARD_BAR, "&Standard", kBar},
        {ID_VIEW_TEXT_BAR, "&Text", kBar},
        {ID_VIEW_BIBLIOGRAPHY_BAR, "&Bibliography", kBar},
        {ID_VIEW_COPY_SPECIAL_BAR, "&Copy Special", kBar},
        {ID_VIEW_CUSTOMIZE, "C&ustomize...", kBar},
        {ID_VIEW_STATUS_BAR, "&Status Bar", kBar},
        {ID_HELP_FINDER, "&Contents and Index\tF1", kBar},
        {ID_CONTEXT_HELP, "What's &This?\tShift+F1", kBar},
        {ID_TECHNICAL_SUPPORT, "Technical &Support", kBar},
        {ID_GUIDED_TOUR, "&Guided Tour", kBar},
        {ID_APP_ABOUT, "&About Quillex", kBar},
    };
    return commands;
}

// The file commands of the main menu and the database window.
const std::vector<Command>& FileToolCommands()
{
    static const std::vector<Command> commands = {
        {ID_FILE_DELETE, "&Delete...", kBar},
        {ID_CONVERT_FILE, "&Convert File...", kBar},
        {ID_REBUILD_DATABASE, "&Rebuild Database...", kBar},
        {ID_IMPORT_TEXT_FILE, "Import Text &File...", kBar},
    };
    return commands;
}

// A document's own file commands.
std::vector<Command> DocumentFileCommands(bool save, bool rename)
{
    std::vector<Command> commands = {{ID_FILE_CLOSE, "&Close", kBar},
                                     {ID_FILE_SAVE_AS, "Save &As...", kBar}};
    if (save)
        commands.push_back({ID_FILE_SAVE, "&Save\tCtrl+S", kBar | kTool, When::never,
                            "enabled once the document is changed"});
    if (rename) {
        commands.push_back({ID_FILE_RENAME, "Rena&me...", kBar});
        commands.push_back({ID_FILE_PROPERTIES, "P&roperties...", kBar});
    }
    return commands;
}

// The record lists of the database and search windows.
std::vector<Command> RecordListCommands()
{
    std::vector<Command> commands = {
        {ID_SORT_FIRST + 0, "&Record ID", kBar | kContext},
        {ID_SORT_FIRST + 1, "&Author/Title/Date", kBar | kContext},
        {ID_SORT_FIRST + 2, "A&uthor/Date/Title", kBar | kContext},
        {ID_SORT_FIRST + 3, "Aut&hor-Title/Title/Date", kBar | kContext},
        {ID_SORT_FIRST + 4, "&Title/Date", kBar | kContext},
        {ID_SORT_FIRST + 5, "&Date/Author/Title", kBar | kContext},
        {ID_SORT_FIRST + 6, "Call &Number/Author/Title", kBar | kContext},
        {ID_SORT_FIRST + 7, "Custo&m", kBar | kContext},
        {ID_SORT_ASCENDING, "A&scending", kBar | kContext},
        {ID_SORT_DESCENDING, "D&escending", kBar | kContext},
        {ID_MARK_HIGHLIGHTED, "&Mark Highlighted Records\tCtrl+M", kBar | kContext},
        {ID_UNMARK_HIGHLIGHTED, "&Unmark Highlighted Records\tCtrl+K", kBar | kContext},
        {ID_TOGGLE_SELECTED_MARKS, nullptr, kTool},
        {ID_MARK_LIST, nullptr, kTool},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar | kContext},
        {ID_EDIT_RECORD, "&Edit Record\tEnter", kBar | kContext},
        {ID_DELETE_RECORD, "&Delete Record\tCtrl+D", kBar | kContext},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar},
        {ID_OPEN_FILE_URL, "Open File/&URL\tCtrl+L", kBar | kContext | kTool},
        {ID_FIND_RECORD, "&Find...\tCtrl+R", kBar | kContext},
        {ID_FIRST_RECORD, "Fi&rst\tHome", kBar | kContext},
        {ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Home", kBar | kContext},
        {ID_LAST_RECORD, "&Last\tEnd", kBar | kContext},
        {ID_LAST_MARKED, "Las&t Marked\tCtrl+End", kBar | kContext},
        {ID_NEXT_RECORD, "&Next", kBar | kContext},
        {ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Down", kBar | kContext},
        {ID_PREVIOUS_RECORD, "&Previous", kBar | kContext},
        {ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Up", kBar | kContext},
        {ID_NEW_GROUP_FROM_SELECTION, "New Group...", kBar | kContext},
        {ID_GROUP_LIST_FIRST, "Reviews", kBar},
        {ID_ADD_TO_CHOSEN_GROUP, "&Groups...", kBar | kContext},
        {ID_COPY_FORMATTED, "Copy Formatted &Records", kBar | kContext},
        {ID_COPY_INTEXT_CITATION, "Copy &In-text Citations", kBar | kContext},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext, When::never,
         "enabled while records of a list are on the clipboard"},
        {ID_PREVIEW_PANE, "&Preview Pane\tCtrl+T", kBar | kTool},
        {ID_CONFIGURE_RECORD_LIST, "&Configure Record List...", kBar | kTool},
        {ID_CONFIGURE_PREVIEW_PANE, "C&onfigure Preview Pane...", kBar},
        {ID_FILE_PRINT, "&Print...", kBar | kTool},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", kBar},
        {ID_PREVIEW_BIBLIOGRAPHY, "Print &Bibliography...\tCtrl+P", kBar | kTool},
        {ID_PRINT_BIBLIOGRAPHY, nullptr, kTool},
        {ID_SAVE_BIBLIOGRAPHY, "&Save Bibliography...", kBar | kTool},
        {ID_PREVIEW_SUBJECT_BIBLIOGRAPHY, "Print S&ubject Bibliography", kBar},
        {ID_SAVE_SUBJECT_BIBLIOGRAPHY, "Save Subject Bibliograp&hy...", kBar},
        {ID_NEXT_TAB, "Ne&xt Tab\tCtrl+PgDn", kBar},
        {ID_PREVIOUS_TAB, "Pre&vious Tab\tCtrl+PgUp", kBar},
        // The database document's commands.
        {ID_NEW_RECORD, "&New Record\tF9", kBar | kContext},
        {ID_COPY_MARKED_RECORDS, "Cop&y Marked Records...", kBar | kTool},
        {ID_DELETE_MARKED_RECORDS, "Delete Mar&ked Records", kBar},
        {ID_GLOBAL_EDIT, "Global &Edit...", kBar},
        {ID_GLOBAL_FIND_REPLACE, "Global &Find/Replace...", kBar},
        {ID_GLOBAL_CHANGE_WORKFORM, "Global Change &Workform...", kBar},
        {ID_GLOBAL_MOVE_FIELD, "Global Mo&ve Field...", kBar},
        {ID_RENUMBER_DATABASE, "&Renumber Database...", kBar},
        {ID_EXPORT_MARKED_RECORDS, "&Export Marked Records...", kBar | kContext},
        {ID_CONFIGURE_SORTS, "&Configure Sorts...", kBar},
        {ID_CONFIGURE_BIBLIOGRAPHY, "Configure &Bibliography", kBar | kTool},
        {ID_CONFIGURE_SUBJECT_BIBLIOGRAPHY, "Configure S&ubject Bibliography", kBar},
        {ID_CONFIGURE_COPY_SPECIAL, "Configure Copy &Special", kBar | kTool},
        {ID_CONFIGURE_DUPLICATES, "Configure &Duplicates...", kBar},
        {ID_EXCHANGE_MARKED_SET, "E&xchange Marked Set", kBar | kTool},
        {ID_CLEAR_MARKED_SET, "&Clear Marked Set\tCtrl+Shift+K", kBar | kTool},
        // The Groups and Duplicates tabs.
        {ID_REMOVE_FROM_GROUP, "&Remove Record(s)", kBar, When::groupsTab},
        {ID_RENAME_GROUP, "Rena&me...", kBar, When::groupsTab},
        {ID_DELETE_GROUP, "&Delete", kBar, When::groupsTab},
        {ID_NEW_GROUP, "&New...", kBar},
        {ID_MARK_BY_DATE, "&Mark by Date", kBar, When::dupesTab},
        {ID_MARK_BY_SIZE, "Mar&k by Size", kBar, When::dupesTab},
    };
    return commands;
}

const std::vector<LeftOut>& RecordListLeftOut()
{
    static const std::vector<LeftOut> left = {
        {ID_GO_FIRST_RECORD, "the step buttons' form of First: only the record window has them"},
        {ID_GO_LAST_RECORD, "the step buttons' form of Last"},
        {ID_GO_NEXT_RECORD, "the step buttons' form of Next"},
        {ID_GO_PREVIOUS_RECORD, "the step buttons' form of Previous"},
        {ID_CREATE_PREVIEW_PANE, "posted by the lists themselves; Preview Pane is the command"},
        {ID_FILE_PRINT_DIRECT, "Print without its dialog has no menu text; Print has the dialog"},
        {ID_PRINT_SUBJECT_BIBLIOGRAPHY, "the button form of Print Subject Bibliography, offered "
                                        "by View > Toolbars > Customize"},
        {ID_GROUP_LIST_FIRST + 1, "the second group's item: the run grows with the groups"},
    };
    return left;
}

// The database window's own (the search windows have theirs).
std::vector<Command> DatabaseCommands()
{
    std::vector<Command> commands = RecordListCommands();
    for (const auto& more :
         {ApplicationCommands(), FileToolCommands(), DocumentFileCommands(false, true)})
        commands.insert(commands.end(), more.begin(), more.end());
    const std::vector<Command> own = {
        {ID_IMPORT_WEB_PAGE, "Import &Web Page...", kBar},
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar, When::preview},
        {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kBar, When::never,
         "the preview is read-only: Replace opens its dialog there only when text can change"},
        // The Search tab's bar.
        {ID_NEW_SEARCH, nullptr, kTool, When::searchTab},
        {ID_INSERT_FIELD, nullptr, kTool, When::searchTab},
        {ID_SEARCH_INSERT_OPERATOR, nullptr, kTool, When::searchTab},
        {ID_INSERT_TERM, nullptr, kTool, When::searchTab},
        {ID_SEARCH_EXPRESSIONS, nullptr, kTool, When::searchTab},
        {ID_SEARCH_DATABASE, nullptr, kTool, When::searchTab},
    };
    commands.insert(commands.end(), own.begin(), own.end());
    return commands;
}

// --- The record window.

std::vector<Command> RecordWindowCommands()
{
    std::vector<Command> commands = {
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, When::never, "enabled after a change in a field"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kContext | kTool},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext | kTool},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext | kTool},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar | kContext | kTool},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar | kContext},
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar, When::never,
         "a web page record's text view: the web page window's case"},
        {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kBar, When::never,
         "a web page record's text view: the web page window's case"},
        {ID_FONT_DIALOG, "F&ont...", kBar | kContext},
        {ID_FONT_BOLD, nullptr, kTool},
        {ID_FONT_ITALIC, nullptr, kTool},
        {ID_FONT_UNDERLINE, nullptr, kTool},
        {ID_FONT_SUPERSCRIPT, nullptr, kTool},
        {ID_FONT_SUBSCRIPT, nullptr, kTool},
        {ID_FONT_NAME, nullptr, kTool},
        {ID_FONT_SIZE, nullptr, kTool},
        {ID_SHOW_INVISIBLES, "Show/Hide &Invisibles", kBar | kTool},
        {ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7", kBar | kContext | kTool},
        {ID_INSERT_TERM, "Insert T&erm...\tF8", kBar | kContext},
        {ID_INSERT_FIELD, "Insert Previous &Field\tF5", kBar | kContext},
        {ID_INSERT_PREVIOUS_RECORD, "Insert Previous Rec&ord\tShift+F5", kBar | kContext,
         When::first, nullptr, "Insert Previous &Record\tShift+F5"},
        {ID_NEW_RECORD, "&New Record\tF9", kBar | kContext},
        {ID_RECORD_SAVE, "&Save Record\tF10", kBar | kContext},
        {ID_DELETE_RECORD, "&Delete Record\tCtrl+D", kBar | kContext},
        {ID_FIND_RECORD, "&Find...\tCtrl+R", kBar | kTool},
        {ID_FIRST_RECORD, "Fi&rst\tShift+F3", kBar},
        {ID_PREVIOUS_RECORD, "&Previous\tF3", kBar},
        {ID_NEXT_RECORD, "&Next\tF4", kBar},
        {ID_LAST_RECORD, "&Last\tShift+F4", kBar},
        {ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Alt+Shift+F3", kBar},
        {ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Alt+F3", kBar},
        {ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Alt+F4", kBar},
        {ID_LAST_MARKED, "Las&t Marked\tCtrl+Alt+Shift+F4", kBar},
        {ID_GO_FIRST_RECORD, nullptr, kTool},
        {ID_GO_PREVIOUS_RECORD, nullptr, kTool},
        {ID_GO_NEXT_RECORD, nullptr, kTool},
        {ID_GO_LAST_RECORD, nullptr, kTool},
        {ID_SORT_FIRST + 0, "&Record ID", kBar},
        {ID_SORT_FIRST + 1, "&Author/Title/Date", kBar},
        {ID_SORT_FIRST + 2, "A&uthor/Date/Title", kBar},
        {ID_SORT_FIRST + 3, "Aut&hor-Title/Title/Date", kBar},
        {ID_SORT_FIRST + 4, "&Title/Date", kBar},
        {ID_SORT_FIRST + 5, "&Date/Author/Title", kBar},
        {ID_SORT_FIRST + 6, "Call &Number/Author/Title", kBar},
        {ID_SORT_FIRST + 7, "Custo&m", kBar},
        {ID_SORT_ASCENDING, "A&scending", kBar, When::never,
         "the window steps in the list's direction; the command stays greyed"},
        {ID_FILE_SAVE_AS, "Save &As...", kBar, When::never,
         "a record is saved into its database; Save As stays greyed"},
        {ID_MARK_HIGHLIGHTED, "&Mark Current Record\tCtrl+M", kBar},
        {ID_UNMARK_HIGHLIGHTED, "&Unmark Current Record\tCtrl+K", kBar, When::after},
        {ID_TOGGLE_MARK, nullptr, kTool},
        {ID_CLEAR_MARKED_SET, "&Clear Marked Set\tCtrl+Shift+K", kBar | kTool},
        {ID_COPY_FORMATTED, "Copy Formatted &Records", kBar | kContext, When::first, nullptr,
         "Copy Formatted &Record"},
        {ID_COPY_INTEXT_CITATION, "Copy &In-text Citations", kBar | kContext, When::first, nullptr,
         "Copy &In-text Citation"},
        {ID_OPEN_FILE_URL, "Open File/&URL\tCtrl+L", kBar | kTool},
        {ID_CONFIGURE_EDIT_RECORD, "&Configure Edit Record...", kBar | kContext | kTool},
        {ID_SHOW_EMPTY_FIELDS, "Show/Hide &Empty Fields", kBar | kTool},
        {ID_FILE_CLOSE, "&Close", kBar},
    };
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

const std::vector<LeftOut>& RecordWindowLeftOut()
{
    static const std::vector<LeftOut> left = {
        {33907, "the record bar's workform list, a control found by its place"},
        {33904, "the record bar's record ID box, a control found by its place"},
    };
    return left;
}

// --- The list windows.

std::vector<Command> ListCommands(bool journal)
{
    std::vector<Command> commands = {
        {ID_LIST_ADD_ENTRY, journal ? "&Add Journal...\tF9" : "&Add Item...\tF9",
         kBar | kContext | kTool},
        {ID_LIST_EDIT_ENTRY, journal ? "&Edit Journal...\tEnter" : "&Edit Item...\tEnter",
         kBar | kContext | kTool},
        {ID_LIST_DELETE_ENTRIES, journal ? "&Delete Journal\tCtrl+D" : "&Delete Item\tAlt+D",
         kBar | kContext | kTool},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar},
        {ID_FONT_DIALOG, "F&ont...", kBar | kContext},
        {ID_IMPORT_LIST_TEXT_FILE, "I&mport Text File...", kBar | kContext, When::first, nullptr,
         "&Import Text File..."},
        {ID_EXPORT_LIST, "&Export List...", kBar | kContext},
        {ID_FILE_CLOSE, "&Close", kBar},
        {ID_FILE_RENAME, "Rena&me...", kBar},
        {ID_FILE_PROPERTIES, "P&roperties...", kBar},
    };
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

// --- The output style and workform editors.

// `keysInContext`: whether the context menu shows the keys too.
std::vector<Command> EditorCommands(bool keysInContext)
{
    std::vector<Command> commands = DocumentFileCommands(true, true);
    const auto context = [keysInContext](const char* text) {
        return keysInContext ? nullptr : text;
    };
    const std::vector<Command> edit = {
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, When::never, "enabled after a change"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kContext, When::never, "enabled with text selected",
         context("Cu&t")},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext, When::never, "enabled with text selected",
         context("&Copy")},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext, When::never,
         "enabled with text on the clipboard and a field to take it", context("&Paste")},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar | kContext, When::never, "enabled with text selected",
         context("Cle&ar")},
    };
    commands.insert(commands.end(), edit.begin(), edit.end());
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

std::vector<Command> OutputStyleCommands()
{
    std::vector<Command> commands = EditorCommands(false);
    const std::vector<Command> own = {
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar | kContext, When::never,
         "enabled in a template that holds text", "Select A&ll"},
        {ID_FONT_DIALOG, "F&ont...", kBar | kContext},
        {ID_STYLE_INSERT_FIELD, "Insert &Field...\tF5", kBar | kContext, When::never,
         "enabled while the Bibliography page's list has a reference type chosen",
         "Insert &Field..."},
        {ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7", kBar | kContext | kTool, When::first, nullptr,
         "Insert Sym&bol..."},
        {33963, "Authors (01)...", kBar},
        {33966, "Authors (07)...", kBar},
        {33964, "Authors (16)...", kBar},
        {33965, "Authors (30)...", kBar},
        {33980, "Titles (04)...", kBar},
        {33981, "Titles (09)...", kBar},
        {33978, "Titles (11)...", kBar},
        {33979, "Titles (32)...", kBar},
        {33975, "Journals (10)...", kBar},
        {33967, "Dates (12)...", kBar},
        {33968, "Dates (20)...", kBar},
        {33969, "Dates (21)...", kBar},
        {33977, "Page Numbers (25)...", kBar},
        {33976, "Keywords (45)...", kBar},
        {ID_FONT_BOLD, nullptr, kTool, When::never, "enabled with the caret in a template"},
        {ID_FONT_ITALIC, nullptr, kTool, When::never, "enabled with the caret in a template"},
        {ID_FONT_UNDERLINE, nullptr, kTool, When::never, "enabled with the caret in a template"},
        {ID_FONT_SUPERSCRIPT, nullptr, kTool, When::never, "enabled with the caret in a template"},
        {ID_FONT_SUBSCRIPT, nullptr, kTool, When::never, "enabled with the caret in a template"},
        {ID_SHOW_INVISIBLES, nullptr, kTool},
        {ID_FILE_PROPERTIES, "P&roperties...", kBar | kContext},
    };
    commands.insert(commands.end(), own.begin(), own.end());
    return commands;
}

std::vector<Command> WorkformCommands()
{
    std::vector<Command> commands = EditorCommands(true);
    commands.push_back({ID_EDIT_SELECT_ALL, "&Select All\tCtrl+A", kBar | kContext, When::never,
                        "enabled in a field name box that holds text"});
    commands.push_back({ID_FILE_PROPERTIES, "P&roperties...", kBar | kContext});
    return commands;
}

// --- The Import File window.

std::vector<Command> ImportFileCommands()
{
    std::vector<Command> commands = DocumentFileCommands(true, false);
    const std::vector<Command> edit = {
        {ID_FILE_PRINT, "&Print...", kBar | kTool},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", kBar},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, When::never, "enabled after a change"},
        {57644, "&Redo\tCtrl+Y", kBar, When::never, "enabled after an undo"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kContext | kTool, When::after},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext | kTool, When::after},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext | kTool},
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar, When::first, nullptr, "&Find..."},
        {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kBar, When::first, nullptr, "R&eplace..."},
        {57640, "Find &Next\tF3", kBar, When::never, "enabled once a text was looked for"},
    };
    commands.insert(commands.end(), edit.begin(), edit.end());
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

// --- The internet and PubMed search windows.

std::vector<Command> SearchWindowCommands()
{
    std::vector<Command> commands;
    // A new search window has no results: its record list's commands are present and greyed
    // (the database window's test finds them enabled).
    for (Command command : RecordListCommands()) {
        if (command.id == ID_REMOVE_FROM_GROUP || command.id == ID_RENAME_GROUP ||
            command.id == ID_DELETE_GROUP || command.id == ID_NEW_GROUP ||
            command.id == ID_GROUP_LIST_FIRST)
            continue; // a search has no Groups menu
        if (command.id == ID_NEW_GROUP_FROM_SELECTION || command.id == ID_ADD_TO_CHOSEN_GROUP)
            command.places = kContext; // on the list's own menu
        if (command.when != When::awaiting) {
            command.when = When::never;
            command.why = "no results yet in a new search window";
        }
        commands.push_back(command);
    }
    const std::vector<Command> own = {
        {ID_FILE_CLOSE, "&Close", kBar},
        {ID_FILE_SAVE, "&Save\tCtrl+S", kBar | kTool, When::never,
         "enabled once a search brought results"},
        {ID_FILE_SAVE_AS, "Save &As...", kBar},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, When::never, "enabled after a change"},
        {ID_INET_NEW_SEARCH, "&New Search", kBar | kTool},
        {ID_INET_NEW_ITEM, "New &Item", kBar | kTool},
        {ID_INET_DELETE_ITEM, "&Delete Item", kBar | kTool, When::never,
         "enabled with more than one search item"},
        {ID_INET_INSERT_TERM, "Insert &Term...", kBar | kTool},
        {ID_INET_EXPRESSIONS, nullptr, kTool},
        {ID_ADD_EXPRESSION, "&Add to Expressions", kBar, When::never,
         "enabled once a search item holds a term"},
        {ID_ORGANIZE_EXPRESSIONS, "&Organize Expressions", kBar, When::never,
         "enabled once expressions are saved"},
        // Its text is the first saved expression's name, which other windows of the same
        // program may have saved.
        {ID_EXPRESSION_FIRST, nullptr, kBar, When::never, "no expressions saved yet"},
        {ID_LOAD_EXPRESSION, "Expressions...", kBar, When::never,
         "enabled once expressions are saved"},
        {ID_INET_CLEAR_RESULTS, "&Clear Results", kBar | kTool, When::never, "no results yet"},
        {ID_INET_SEARCH, "&Search", kBar | kTool, When::after},
        {ID_INET_PAUSE, "&Pause", kBar, When::never, "while a search runs"},
        {ID_INET_RESUME, "&Resume", kBar, When::never, "while a search is paused"},
        {ID_INET_STOP, "St&op", kBar | kTool, When::never, "while a search runs"},
        // Also the button in the corner of the search pane's status bar.
        {ID_INET_VIEW_LOG, "&View Log File", kBar},
    };
    commands.insert(commands.end(), own.begin(), own.end());
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

// --- The walk: what a person finds in the window in front.

struct Found {
    std::map<Place, wxString> texts;
    bool enabled = false;
    unsigned places = 0;
};
using FoundCommands = std::map<unsigned, Found>;

unsigned CommandOfItem(int wxId)
{
    // The record window's bar gives its buttons the command numbers themselves.
    return wxId >= static_cast<int>(kCommandIdBase) ? static_cast<unsigned>(wxId)
                                                    : CommandOfWxId(wxId);
}

void Note(FoundCommands& found, unsigned id, const wxString& text, bool enabled, Place place)
{
    if (id == 0)
        return;
    Found& entry = found[id];
    entry.texts.emplace(place, text);
    entry.enabled = entry.enabled || enabled;
    entry.places |= place;
}

// Opens `menu` as the toolkit does when a person opens it (the frame fills in the groups and
// the recent files), updates its items through `frame`, and notes them.
void WalkMenu(wxMenu& menu, CMainFrame& frame, FoundCommands& found, Place place)
{
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, &menu);
    open.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(open);
    menu.UpdateUI(frame.GetEventHandler());
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            WalkMenu(*sub, frame, found, place);
            continue;
        }
        Note(found, CommandOfItem(item->GetId()), item->GetItemLabel(), item->IsEnabled(), place);
    }
}

void WalkToolBars(wxWindow& window, FoundCommands& found)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* bar = dynamic_cast<wxToolBar*>(child); bar && bar->IsShownOnScreen()) {
            bar->UpdateWindowUI();
            for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
                const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
                if (!tool->IsSeparator() && !tool->IsControl())
                    Note(found, CommandOfItem(tool->GetId()), tool->GetShortHelp(),
                         bar->GetToolEnabled(tool->GetId()), kTool);
            }
        } else if (auto* aui = dynamic_cast<wxAuiToolBar*>(child); aui && aui->IsShown()) {
            wxIdleEvent idle; // the bar brings its buttons up to date when idle
            aui->ProcessWindowEvent(idle);
            for (size_t i = 0; i < aui->GetToolCount(); ++i) {
                wxAuiToolBarItem* tool = aui->FindToolByIndex(static_cast<int>(i));
                if (tool->GetKind() == wxITEM_NORMAL || tool->GetKind() == wxITEM_CHECK)
                    Note(found, CommandOfItem(tool->GetId()), tool->GetShortHelp(),
                         aui->GetToolEnabled(tool->GetId()), kTool);
                else if (wxWindow* control = tool->GetWindow()) { // the font boxes
                    control->UpdateWindowUI();
                    Note(found, CommandOfItem(tool->GetId()), wxString(), control->IsEnabled(),
                         kTool);
                }
            }
        }
        WalkToolBars(*child, found);
    }
}

// Everything the window in front offers: the menu bar shown, `context` (the view's context
// menu, if any) and the bars of the window and of the main window.
FoundCommands Walk(CMainFrame& frame, wxMenu* context)
{
    FoundCommands found;
    wxMenuBar* bar = frame.GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        WalkMenu(*bar->GetMenu(i), frame, found, kBar);
    if (context)
        WalkMenu(*context, frame, found, kContext);
    WalkToolBars(frame, found);
    return found;
}

std::vector<wxString> MenuTitles(CMainFrame& frame)
{
    std::vector<wxString> titles;
    wxMenuBar* bar = frame.GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i));
    return titles;
}

// Checks the commands of `table` against what the window offers, for the state `now`.
void Check(const std::string& window, const std::vector<Command>& table, const FoundCommands& found,
           When now)
{
    for (const Command& command : table) {
        // Each command is looked for in its own state; those never enabled, in the first.
        const bool untilLater = command.when == When::never || command.when == When::awaiting;
        if (command.when != now && !(untilLater && now == When::first))
            continue;
        SCOPED_TRACE(window + ": command " + std::to_string(command.id) +
                     (command.text ? std::string(" ") + command.text : std::string()));
        if (command.when == When::never || command.when == When::awaiting) {
            EXPECT_TRUE(command.why && *command.why) << "a reason is owed";
        }
        const auto it = found.find(command.id);
        ASSERT_NE(it, found.end()) << "not reachable";
        EXPECT_EQ(it->second.places & command.places, command.places)
            << "found in places " << it->second.places;
        const auto textAt = [&](Place place) {
            const auto text = it->second.texts.find(place);
            return text == it->second.texts.end() ? std::string("(none)")
                                                  : text->second.utf8_string();
        };
        if (command.text && (command.places & kBar)) {
            EXPECT_EQ(textAt(kBar), command.text);
        }
        if (command.text && (command.places & kContext)) {
            EXPECT_EQ(textAt(kContext), command.contextText ? command.contextText : command.text);
        }
        if (command.when == now) {
            EXPECT_TRUE(it->second.enabled) << "greyed where it applies";
        }
    }
}

// A command left out on purpose is not in the window's table too.
void CheckLeftOut(const std::vector<Command>& table, const std::vector<LeftOut>& leftOut)
{
    for (const LeftOut& left : leftOut) {
        EXPECT_TRUE(left.why && *left.why) << left.id << ": a reason is owed";
        EXPECT_TRUE(std::none_of(table.begin(), table.end(),
                                 [&](const Command& c) { return c.id == left.id; }))
            << left.id << " is listed as left out and as reachable";
    }
}

class EveryCommandReachable : public ::testing::Test {
protected:
    EveryCommandReachable()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        WriteProfileInt("Application Options", "Show Splash Screen", 0);
        WriteProfileInt("Application Options", "Reload Last File", 0);
    }
    ~EveryCommandReachable() override
    {
        if (shell && shell->GetMainFrame()) {
            prompt->Answer({IDNO, IDNO, IDNO, IDNO, IDNO, IDNO});
            shell->GetMainFrame()->Close();
            Pump();
        }
        shell.reset();
        Pump();
        SetProgramFolder({});
    }

    CMainFrame& Start()
    {
        prompt = std::make_unique<ScriptedPrompt>();
        shell = std::make_unique<test::TestShell>(dir.File("q.sock"), *prompt);
        shell->SetOpenDialogAtStart(false);
        EXPECT_EQ(RunStartup(*shell, ParseCommandLine({})), StartupResult::Running);
        Pump();
        return *shell->GetMainFrame();
    }

    // Three records (the first two by the same author, so they are duplicates), one group.
    fs::path MakeDatabase()
    {
        const auto path = dir.File("refs.qdt");
        DBDocument doc;
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
        DBDatabase& db = doc.GetDatabase();
        const char* titles[] = {"Tides", "Tides", "Shells"};
        for (int i = 0; i < 3; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            record.SetField(1, CStyledString(i < 2 ? "Smith, Anna" : "Brown, Ben"));
            record.SetField(4, CStyledString(titles[i]));
            record.SetField(12, CStyledString("1999"));
            record.SetField(38, CStyledString("https://example.org/" + std::to_string(i)));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        BibliographyLayout preview;
        preview.outputStylePath =
            (fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos").string(); // the preview formats
        SetPreviewSettings(doc, preview);
        RecordSet* group = db.CreateGroup("Reviews");
        group->Add(1);
        db.SaveGroup(*group);
        db.FlushHeader();
        doc.OnCloseDocument();
        return path;
    }

    // A list of terms or journals with two entries.
    fs::path MakeList(const std::string& name, bool journal)
    {
        const auto lines = dir.File(name + ".txt");
        std::ofstream(lines) << (journal ? "Journal of Tides\tJ Tides\nShell Review\tShell Rev\n"
                                         : "tides\nshells\n");
        const auto path = dir.File(name);
        std::unique_ptr<CGenericListDoc> list;
        if (journal)
            list = std::make_unique<CJournalListDoc>();
        else
            list = std::make_unique<CTermListDoc>();
        list->m_bAutoDelete = false;
        EXPECT_TRUE(list->OpenFile(path, kOpenCreateIfMissing));
        ScriptedPrompt answers;
        answers.Answer({IDNO});
        EXPECT_TRUE(list->ImportTextFile(lines));
        list->OnCloseDocument();
        return path;
    }

    static DBDatabaseFrame* DatabaseWindow(CMainFrame& frame)
    {
        return dynamic_cast<DBDatabaseFrame*>(frame.GetActiveChild());
    }

    // In All Records: the middle record highlighted, the first and last marked.
    static DBRecordListView* HighlightMiddleRecord(DBDatabaseFrame& window)
    {
        auto* all = dynamic_cast<DBRecordSetTab*>(window.GetPage(0));
        if (!all)
            return nullptr;
        DBRecordListView* list = all->GetListView();
        list->GetListBox().SetOrder(0, true); // record ID order: row n is record n
        list->GetListBox().MoveToRow(1);
        DBDocument& doc = window.GetDocument();
        doc.GetDatabase().MarkRecord(0);
        doc.GetDatabase().MarkRecord(2);
        doc.BroadcastUpdate(nullptr, 0x8001, nullptr);
        Pump();
        return list;
    }

    void Do(CMainFrame& frame, unsigned id)
    {
        wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(id));
        frame.ProcessWindowEvent(command);
        Pump();
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    std::unique_ptr<CQuillexShell> shell;
    std::unique_ptr<ScriptedPrompt> prompt;
};

TEST_F(EveryCommandReachable, MainWindowWithNoDocument)
{
    CMainFrame& frame = Start();
    EXPECT_EQ(MenuTitles(frame), (std::vector<wxString>{wxS("&File"), wxS("&View"), wxS("&Tools"),
                                                        wxS("&Window"), wxS("&Help")}));
    std::vector<Command> table = ApplicationCommands();
    table.insert(table.end(), FileToolCommands().begin(), FileToolCommands().end());
    Check("main window", table, Walk(frame, nullptr), When::first);
}

TEST_F(EveryCommandReachable, DatabaseWindow)
{
    const fs::path path = MakeDatabase();
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
    Pump();
    DBDatabaseFrame* window = DatabaseWindow(frame);
    ASSERT_TRUE(window);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Records"),
                                     wxS("&Groups"), wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
    DBRecordListView* list = HighlightMiddleRecord(*window);
    ASSERT_TRUE(list);
    // The bars a person can show from View > Toolbars.
    Do(frame, ID_VIEW_BIBLIOGRAPHY_BAR);
    Do(frame, ID_VIEW_COPY_SPECIAL_BAR);
    test::TakeScreenshot("reachable_database_window");

    const std::vector<Command> table = DatabaseCommands();
    std::unique_ptr<wxMenu> context = list->MakeContextMenu();
    Check("database window", table, Walk(frame, context.get()), When::first);
    CheckLeftOut(table, RecordListLeftOut());

    // The Groups tab: its group shown, a record of it highlighted.
    Do(frame, ID_NEXT_TAB); // Ctrl+PgDn: Marked Records
    for (int tab = window->GetActivePage(); tab < 4; ++tab)
        Do(frame, ID_NEXT_TAB);
    ASSERT_EQ(window->GetActivePage(), 4);
    if (auto* groups = dynamic_cast<DBGroupsTab*>(window->GetPage(4)))
        groups->GetRecordListView()->ShowGroup("Reviews"); // its first record highlighted
    Pump();
    Check("database window, Groups tab", table, Walk(frame, nullptr), When::groupsTab);
    // The Duplicates tab: the first two records are alike.
    window->SetActivePage(5);
    Pump();
    Check("database window, Duplicates tab", table, Walk(frame, nullptr), When::dupesTab);
    // The Search tab: its bar, an expression typed.
    window->SetActivePage(2);
    Pump();
    if (auto* search = dynamic_cast<DBSearchTab*>(window->GetPage(2)))
        search->GetSearchView()->GetEdit().WriteText(wxS("auth = smith"));
    Check("database window, Search tab", table, Walk(frame, nullptr), When::searchTab);
    // The preview pane of All Records, in front, showing the highlighted record.
    window->SetActivePage(0);
    Pump();
    Do(frame, ID_PREVIEW_PANE);
    DBRecordPreviewView* pane = list->GetPreviewPane();
    ASSERT_TRUE(pane);
    pane->CheckCurrentRecord(); // as when the window is next idle
    for (int i = 0; i < 100 && pane->GetLastPosition() == 0; ++i)
        Wait(20);
    ActiveDocFrame(&frame)->SetActiveView(pane);
    Check("database window, preview pane", table, Walk(frame, nullptr), When::preview);
    Do(frame, ID_PREVIEW_PANE);
}

TEST_F(EveryCommandReachable, RecordWindow)
{
    const fs::path path = MakeDatabase();
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
    Pump();
    DBDatabaseFrame* database = DatabaseWindow(frame);
    ASSERT_TRUE(database && HighlightMiddleRecord(*database));
    Do(frame, ID_EDIT_RECORD); // Records > Edit Record opens the highlighted record
    auto* view = dynamic_cast<RecordEditView*>(
        ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Record"),
                                     wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
    // The caret in the title, its text selected; text on the clipboard to paste.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxS("pasted")));
        wxTheClipboard->Close();
    }
    CPaigeEdit* title = view->GetFieldEditor(4);
    ASSERT_TRUE(title);
    title->SetFocus();
    Pump();
    title->WriteText(wxS("New ")); // the record changed, so it can be saved
    Pump();
    title->SelectAll();
    test::TakeScreenshot("reachable_record_window");

    const std::vector<Command> table = RecordWindowCommands();
    std::unique_ptr<wxMenu> context = view->MakeContextMenu();
    Check("record window", table, Walk(frame, context.get()), When::first);
    CheckLeftOut(table, RecordWindowLeftOut());
    Do(frame, ID_MARK_HIGHLIGHTED); // Ctrl+M
    Check("record window, marked", table, Walk(frame, nullptr), When::after);
    // While a record pass holds the database, Delete Record is greyed in the menu bar and the
    // context menu; it comes back once the pass ends.
    {
        const DatabaseBusyGuard pass(view->GetDatabaseDocument()->GetDatabase());
        const FoundCommands busy = Walk(frame, view->MakeContextMenu().get());
        ASSERT_TRUE(busy.count(ID_DELETE_RECORD));
        EXPECT_FALSE(busy.at(ID_DELETE_RECORD).enabled);
        EXPECT_EQ(busy.at(ID_DELETE_RECORD).places, kBar | kContext);
    }
    EXPECT_TRUE(Walk(frame, nullptr).at(ID_DELETE_RECORD).enabled);
}

// The web page window: the page's text, in front, offers Find and Replace on the record
// window's bar, and Find opens its dialog over the page.
TEST_F(EveryCommandReachable, WebPageWindow)
{
    test::LocalHttpServer server([](const std::string&) -> test::HttpPage {
        return {
            {200, "<html><head><title>Tides</title></head><body><p>Tides and shells.</body>", 0},
            "text/html; charset=utf-8",
            {}};
    });
    const fs::path path = MakeDatabase();
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
    Pump();
    // The address copied from a browser's address bar.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(Utf8ToWx(server.Root() + "tides.html")));
        wxTheClipboard->Close();
    }
    Do(frame, ID_IMPORT_WEB_PAGE); // Records > Import Web Page...
    auto* web = dynamic_cast<CURLFrame*>(frame.GetActiveChild());
    ASSERT_TRUE(web) << (prompt->Shown().empty() ? "" : prompt->Shown().front().text);
    CURLTextView* page = web->GetPagePane();
    ASSERT_TRUE(page && page->GetLastPosition() > 0);
    // A click in the page makes it the window's view in front.
    page->SetFocus();
    web->SetActiveView(page);
    Pump();
    test::TakeScreenshot("reachable_web_page");
    const std::vector<Command> table = {
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar},
        {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kBar},
    };
    Check("web page", table, Walk(frame, nullptr), When::first);
    Do(frame, ID_EDIT_FIND);
    bool shown = false;
    for (wxWindow* window : wxTopLevelWindows)
        shown = shown || (dynamic_cast<wxFindReplaceDialog*>(window) && window->IsShown());
    EXPECT_TRUE(shown) << "Find opened no dialog";
    test::TakeScreenshot("web_page_find");
}

TEST_F(EveryCommandReachable, ListWindows)
{
    const fs::path terms = MakeList("terms.qjl", false);
    const fs::path journals = MakeList("journals.qjl", true);
    CMainFrame& frame = Start();
    for (const auto& [file, journal] : {std::pair{terms, false}, std::pair{journals, true}}) {
        ASSERT_TRUE(shell->OpenDocumentFile(file.string()));
        Pump();
        auto* view = dynamic_cast<CGenericListView*>(
            ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
        ASSERT_TRUE(view);
        EXPECT_EQ(MenuTitles(frame),
                  (std::vector<wxString>{wxS("&File"), wxS("&Edit"),
                                         journal ? wxS("&Journals") : wxS("Ter&ms"), wxS("&View"),
                                         wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
        view->Grid().GridWindow()->MoveCurrentRow(0, 0);
        Pump();
        test::TakeScreenshot(journal ? "reachable_journal_list" : "reachable_term_list");
        std::unique_ptr<wxMenu> context = view->MakeContextMenu();
        Check(journal ? "journal list" : "term list", ListCommands(journal),
              Walk(frame, context.get()), When::first);
    }
}

TEST_F(EveryCommandReachable, OutputStyleAndWorkformEditors)
{
    const fs::path style = dir.File("apa.qos");
    {
        COutputStyleDoc doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(style));
    }
    const fs::path form = dir.File("form.qwf");
    {
        CWorkformDoc doc;
        doc.m_bAutoDelete = false;
        // The file alone: saving as the user does would put this blank workform into the
        // process-wide list in place of workform 0, which later tests import into.
        ASSERT_TRUE(doc.CFileBasedDocument::OnSaveDocument(form));
    }
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(style.string()));
    Pump();
    auto* styleView = dynamic_cast<COutputStyleView*>(
        ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
    ASSERT_TRUE(styleView);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("Fiel&ds"),
                                     wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
    test::TakeScreenshot("reachable_output_style");
    std::unique_ptr<wxMenu> styleContext = styleView->MakeContextMenu();
    Check("output style", OutputStyleCommands(), Walk(frame, styleContext.get()), When::first);
    // Insert Special and Configure Fields are buttons of the editor's own bar, each popping
    // up its menu.
    std::vector<wxString> buttons;
    const std::function<void(wxWindow&)> collect = [&](wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (auto* button = dynamic_cast<wxButton*>(child))
                buttons.push_back(button->GetLabel());
            collect(*child);
        }
    };
    collect(*styleView);
    for (const char* label : {"Insert Special", "Configure Fields"})
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const wxString& text) {
            return text.StartsWith(Utf8ToWx(label));
        })) << label;

    ASSERT_TRUE(shell->OpenDocumentFile(form.string()));
    Pump();
    auto* formView = dynamic_cast<CWorkformView*>(
        ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
    ASSERT_TRUE(formView);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Tools"),
                                     wxS("&Window"), wxS("&Help")}));
    test::TakeScreenshot("reachable_workform");
    std::unique_ptr<wxMenu> formContext = formView->MakeContextMenu();
    Check("workform", WorkformCommands(), Walk(frame, formContext.get()), When::first);
}

TEST_F(EveryCommandReachable, ImportFileWindow)
{
    const fs::path text = dir.File("medline.txt");
    std::ofstream(text) << "PMID- 1\nTI  - A title\nAU  - Smith A\n\n";
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(text.string()));
    Pump();
    auto* view = dynamic_cast<CImportFileView*>(
        ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Tools"),
                                     wxS("&Window"), wxS("&Help")}));
    CKxEditCtrl* editor = view->GetEditorControl();
    editor->SetFocus();
    Pump();
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxS("PMID- 2\n")));
        wxTheClipboard->Close();
    }
    test::TakeScreenshot("reachable_import_file");
    const std::vector<Command> table = ImportFileCommands();
    std::unique_ptr<wxMenu> context = editor->MakeContextMenu();
    Check("import file", table, Walk(frame, context.get()), When::first);
    editor->SetSelection(0, 4); // "PMID" selected
    context = editor->MakeContextMenu();
    Check("import file, text selected", table, Walk(frame, context.get()), When::after);
}

TEST_F(EveryCommandReachable, SearchWindows)
{
    CMainFrame& frame = Start();
    Do(frame, ID_VIEW_BIBLIOGRAPHY_BAR);
    Do(frame, ID_VIEW_COPY_SPECIAL_BAR);
    for (unsigned command : {ID_INTERNET_SEARCH, ID_PUBMED_SEARCH}) {
        Do(frame, command); // Tools > Internet Search, Tools > PubMed Search
        DBDatabaseFrame* window = DatabaseWindow(frame);
        ASSERT_TRUE(window) << command;
        EXPECT_EQ(
            MenuTitles(frame),
            (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Records"),
                                   wxS("&Search"), wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
        test::TakeScreenshot(command == ID_INTERNET_SEARCH ? "reachable_internet_search"
                                                           : "reachable_pubmed_search");
        auto* tab = dynamic_cast<CInetSearchTab*>(window->GetPage(0));
        ASSERT_TRUE(tab && tab->GetListView());
        std::unique_ptr<wxMenu> context = tab->GetListView()->MakeContextMenu();
        const std::string name =
            command == ID_INTERNET_SEARCH ? "internet search" : "PubMed search";
        const std::vector<Command> table = SearchWindowCommands();
        Check(name, table, Walk(frame, context.get()), When::first);
        // A term typed in the first search item: Search applies.
        auto* term = dynamic_cast<wxTextCtrl*>(window->FindWindow(kFirstTermBox));
        ASSERT_TRUE(term);
        term->SetValue(wxS("tides"));
        Pump();
        Check(name + ", a term typed", table, Walk(frame, nullptr), When::after);
    }
}

TEST_F(EveryCommandReachable, WindowMenuWorksWithFourDocumentsOpen)
{
    const fs::path path = MakeDatabase();
    const fs::path terms = MakeList("terms.qjl", false);
    const fs::path journals = MakeList("journals.qjl", true);
    const fs::path text = dir.File("notes.txt");
    std::ofstream(text) << "x\n";
    CMainFrame& frame = Start();
    for (const fs::path& file : {path, terms, journals, text})
        ASSERT_TRUE(shell->OpenDocumentFile(file.string()));
    Pump();
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_TRUE(bar);
    const int window = bar->FindMenu(wxS("Window"));
    ASSERT_NE(window, wxNOT_FOUND);
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(window));
    menu->UpdateUI(frame.GetEventHandler());
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator()) {
            EXPECT_TRUE(item->IsEnabled()) << item->GetItemLabel();
            ids.push_back(item->GetId());
        }
    ASSERT_EQ(ids.size(), 4u); // Close, Close All, Next, Previous
    wxAuiMDIChildFrame* first = frame.GetActiveChild();
    wxCommandEvent next(wxEVT_MENU, ids[2]);
    frame.ProcessWindowEvent(next);
    Pump();
    EXPECT_NE(frame.GetActiveChild(), first);
    wxCommandEvent close(wxEVT_MENU, ids[0]);
    frame.ProcessWindowEvent(close);
    Pump();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 3);
    wxCommandEvent closeAll(wxEVT_MENU, ids[1]);
    frame.ProcessWindowEvent(closeAll);
    Pump();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    // With no document open the main window's own menu is back.
    EXPECT_EQ(MenuTitles(frame), (std::vector<wxString>{wxS("&File"), wxS("&View"), wxS("&Tools"),
                                                        wxS("&Window"), wxS("&Help")}));
}

// A person with menus and keys alone: a new database, its first record by F9, Save As,
// Renumber Database, Configure Sorts, and windows closed from the Window menu.
TEST_F(EveryCommandReachable, APersonWorksByMenusAndKeysAlone)
{
    CMainFrame& frame = Start();
    const fs::path made = dir.File("mine.qdt");
    // File > New: the kind (the list shows them all) and the new file's name.
    wxTEST_DIALOG(Do(frame, ID_FILE_NEW), test::Drive<wxSingleChoiceDialog>([](auto* kinds) {
                      kinds->SetSelection(0);
                      return wxID_OK;
                  }),
                  test::ChooseFile(made.string()),
                  // A new database shows its properties first.
                  test::Drive<CFilePropertiesSheet>([](auto*) { return wxID_OK; }));
    DBDatabaseFrame* window = DatabaseWindow(frame);
    ASSERT_TRUE(window);
    auto* all = dynamic_cast<DBRecordSetTab*>(window->GetPage(0));
    ASSERT_TRUE(all);
    // An empty database still has its list's context menu, with New Record in it.
    std::unique_ptr<wxMenu> context = all->GetListView()->MakeContextMenu();
    ASSERT_TRUE(context->FindItem(WxIdOfCommand(ID_NEW_RECORD)));

    // F9 with the focus in the empty list: a window for the first record.
    wxWindow* list = all->GetListView()->GetListBox().GridWindow();
    list->SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(list->GetScreenRect().GetPosition() + wxPoint(20, 20));
    Pump();
    keys.Char(WXK_F9);
    Pump();
    auto* record = dynamic_cast<RecordEditView*>(
        ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
    ASSERT_TRUE(record) << "F9 opened no record window";
    CPaigeEdit* title = record->GetFieldEditor(4);
    ASSERT_TRUE(title);
    title->SetFocus();
    title->WriteText(wxS("Tides"));
    Pump();
    Do(frame, ID_RECORD_SAVE); // F10
    // Window > Close closes the record window.
    const int windowMenu = frame.GetMenuBar()->FindMenu(wxS("Window"));
    ASSERT_NE(windowMenu, wxNOT_FOUND);
    const int close = frame.GetMenuBar()->GetMenu(size_t(windowMenu))->FindItem(wxS("Close"));
    ASSERT_NE(close, wxNOT_FOUND);
    wxCommandEvent closeWindow(wxEVT_MENU, close);
    frame.ProcessWindowEvent(closeWindow);
    Pump();
    ASSERT_EQ(DatabaseWindow(frame), window);
    DBDocument& doc = window->GetDocument();
    EXPECT_EQ(doc.GetDatabase().GetAllRecords().Count(), 1);

    // File > Save As: a copy of the database under another name.
    const fs::path copy = dir.File("copy.qdt");
    wxTEST_DIALOG(Do(frame, ID_FILE_SAVE_AS), test::ChooseFile(copy.string()));
    EXPECT_TRUE(fs::exists(copy));
    // Tools > Renumber Database and Tools > Configure Sorts, each with its dialog.
    prompt->Answer({IDOK});
    wxTEST_DIALOG(Do(frame, ID_RENUMBER_DATABASE),
                  test::Drive<CRenumberDatabaseDlg>([](auto*) { return wxID_OK; }));
    wxTEST_DIALOG(Do(frame, ID_CONFIGURE_SORTS),
                  test::Drive<CDatabaseSettingsSheet>([](auto*) { return wxID_OK; }));
    // Window > Close All (the database window's bar has its own Window menu place).
    wxMenuBar* bar = frame.GetMenuBar();
    wxCommandEvent closeAll(
        wxEVT_MENU, bar->GetMenu(size_t(bar->FindMenu(wxS("Window"))))->FindItem(wxS("Close All")));
    frame.ProcessWindowEvent(closeAll);
    Pump();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    // Opening it learned the database for the other windows' choosers.
    const auto& recent = shell->GetRecentDatabases().Entries();
    EXPECT_NE(std::find_if(recent.begin(), recent.end(),
                           [&](const fs::path& p) { return IsSameFile(p, made); }),
              recent.end());
}

// A shipped style opened read-only becomes the user's own by menus and keys: a field format
// changed, File > Save As an editable copy, a second change saved by Ctrl+S, File > Close,
// and the copy opened again with both changes; the shipped file stays as it was.
TEST_F(EveryCommandReachable, AShippedStyleIsSavedAsAnEditableCopyByMenusAndKeys)
{
    const fs::path shipped = fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos";
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string shippedBefore = bytes(shipped);
    CMainFrame& frame = Start();
    const auto open = [&](const fs::path& path, bool readOnly) {
        // The Open dialog's "Read only" box starts as it was left.
        WriteProfileInt("Application Options", "Open Files Read-Only", readOnly ? 1 : 0);
        wxTEST_DIALOG(Do(frame, ID_FILE_OPEN), test::Drive<wxFileDialog>([&](wxFileDialog* d) {
                          test::SetFileDialogPath(d, wxString::FromUTF8(path.string()));
                          return wxID_OK;
                      }));
        auto* view = dynamic_cast<COutputStyleView*>(
            ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
        if (view) { // the Bibliography tab, on the reference type it shows first
            view->SelectPage(1);
            Pump();
        }
        return view;
    };
    // Fields > Titles (nn)...: the sheet's case box set one step on; the value chosen. The box
    // shows the case it found first (APA titles are in sentence case).
    const auto changeTitleCase = [&](unsigned command) {
        int chosen = -1;
        wxString shown;
        wxTEST_DIALOG(Do(frame, command), test::Drive<FormSheetDialog>([&](FormSheetDialog* sheet) {
                          wxChoice* titleCase = nullptr;
                          for (wxWindow* child : sheet->Page(0)->GetChildren())
                              if (!titleCase)
                                  titleCase = dynamic_cast<wxChoice*>(child);
                          if (!titleCase)
                              return wxID_CANCEL;
                          shown = titleCase->GetStringSelection();
                          chosen = (titleCase->GetSelection() + 1) %
                                   static_cast<int>(titleCase->GetCount());
                          titleCase->SetSelection(chosen);
                          return sheet->Accept() ? wxID_OK : wxID_CANCEL;
                      }));
        EXPECT_EQ(shown, wxS("Sentence"));
        return chosen;
    };
    const auto docOf = [](COutputStyleView& view) {
        return dynamic_cast<COutputStyleDoc*>(view.GetDocument());
    };

    COutputStyleView* view = open(shipped, true);
    ASSERT_TRUE(view);
    COutputStyleDoc* style = docOf(*view);
    ASSERT_TRUE(style && style->IsReadOnly());
    test::TakeScreenshot("style_editor_read_only");
    const ReferenceType type = view->GetBibliographyPage()->GetReferenceType();
    const int monographic = changeTitleCase(33981); // Titles (09)
    ASSERT_NE(monographic, -1);
    EXPECT_TRUE(style->IsModified());

    const fs::path copy = dir.File("my-apa.qos");
    wxTEST_DIALOG(Do(frame, ID_FILE_SAVE_AS), test::ChooseFile(copy.string()));
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_FALSE(style->IsReadOnly()) << "the copy is the user's to edit";
    EXPECT_FALSE(style->IsModified());
    EXPECT_TRUE(IsSameFile(style->GetPathName(), copy));

    const int analytic = changeTitleCase(33980); // Titles (04)
    ASSERT_NE(analytic, -1);
    ASSERT_TRUE(style->IsModified());
    // Ctrl+S with the focus in the template.
    CPaigeEdit* editor = view->GetBibliographyPage()->GetDefinitionEditor();
    editor->SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(editor->GetScreenRect().GetPosition() + wxPoint(10, 10));
    Pump();
    keys.Char('s', wxMOD_CONTROL);
    Pump();
    EXPECT_FALSE(style->IsModified()) << "Ctrl+S saved nothing";
    test::TakeScreenshot("style_editor_saved_copy");

    Do(frame, ID_FILE_CLOSE);
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    EXPECT_EQ(bytes(shipped), shippedBefore);

    view = open(copy, false);
    ASSERT_TRUE(view);
    style = docOf(*view);
    ASSERT_TRUE(style);
    EXPECT_FALSE(style->IsReadOnly());
    EXPECT_EQ(view->GetBibliographyPage()->GetReferenceType(), type);
    BibliographyEntryFormat formats;
    style->LoadEntryFormat(type, formats);
    EXPECT_EQ(formats.titles[1].titleCase, monographic);
    EXPECT_EQ(formats.titles[0].titleCase, analytic);
}

} // namespace
} // namespace qx
