/*
 * Holds the program's menus, main window keys and toolbars as constant tables, and hands them out
 * by id or as views. A menu is a list of pieces, short arrays of items that several menus share;
 * kMenuPopup opens a popup and kEnd ends the innermost open one, so popups nest like brackets
 * across the pieces. Because a piece may open a popup that a later piece ends, the order of the
 * pieces in a menu matters as much as their contents. LoadMenuResource looks a menu up through
 * FindMenu and copies its pieces one after another into a flat list. Nothing here changes at run
 * time, so the functions can be called in any order.
 */
#include "resources/menus.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "resources/command_ids.h"

namespace qx {

namespace {

using Items = std::span<const MenuItemResource>;
// For items that show a check mark. An item that names no kind takes the default of
// MenuItemResource.
constexpr MenuItemKind kCheck = MenuItemKind::check;
// Id 0 with no text. No command may therefore have the number 0, which CommandOfWxId also returns
// for "none".
constexpr MenuItemResource kSeparator{0, nullptr};
// Each kMenuPopup needs exactly one of these later in the same menu. One too few puts the
// following popups inside the one left open; one too many ends an outer popup early.
constexpr MenuItemResource kEnd{kMenuEnd, nullptr};
// Ends the popup the pieces before it opened.
constexpr MenuItemResource kClose[] = {kEnd};

// The pieces one after another, as one piece that several menus share.
template <std::size_t... N>
constexpr std::array<MenuItemResource, (N + ...)> Join(const MenuItemResource (&... pieces)[N])
{
    // The size is the sum of the piece lengths, known at compile time; the braces give the
    // elements a value before the copies overwrite them.
    std::array<MenuItemResource, (N + ...)> joined{};
    // The offset where the next piece goes. The comma fold runs from left to right, so the pieces
    // keep their order: for kRecordListViewMenu, with pieces of 10, 2, 11, 2 and 7 items, the
    // copies start at 0, 10, 12, 23 and 25, and fill all 32 places.
    std::size_t at = 0;
    ((std::copy(pieces, pieces + N, joined.begin() + at), at += N), ...);
    return joined;
}

// --- Pieces that several menus share.

constexpr MenuItemResource kDocumentFile[] = {
    {kMenuPopup, "&File"},
    {ID_FILE_NEW, "&New...\tCtrl+N"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {ID_FILE_CLOSE, "&Close"},
    kSeparator,
};
// Apart from kSaveAs so that a menu can take either one: the database window lists only Save As,
// the import, style, workform and search windows both.
constexpr MenuItemResource kSave[] = {
    {ID_FILE_SAVE, "&Save\tCtrl+S"},
};
constexpr MenuItemResource kSaveAs[] = {
    {ID_FILE_SAVE_AS, "Save &As..."},
};
// Rename and Properties of a document kept in a file of its own.
constexpr MenuItemResource kRenameProperties[] = {
    {ID_FILE_RENAME, "Rena&me..."},
    {ID_FILE_PROPERTIES, "P&roperties..."},
    kSeparator,
};
// A menu's part list takes arrays, not single items, so a lone separator between two pieces needs
// an array of its own. Used after kSaveAs, which ends without one.
constexpr MenuItemResource kSeparatorPiece[] = {kSeparator};
// Goes inside an open File popup and leaves it open; the closing separator sets these items off
// from whatever piece comes next.
constexpr MenuItemResource kFileTools[] = {
    {ID_FILE_DELETE, "&Delete..."},
    {ID_CONVERT_FILE, "Convert F&ile..."},
    {ID_REBUILD_DATABASE, "Rebui&ld Database..."},
    {ID_IMPORT_TEXT_FILE, "Import Text &File..."},
    kSeparator,
};
// The bibliography of the record list in front (Ctrl+P previews it).
constexpr MenuItemResource kFilePrintRecords[] = {
    {ID_FILE_PRINT, "&Print..."},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_PREVIEW_BIBLIOGRAPHY, "Print &Bibliography...\tCtrl+P"},
    {ID_SAVE_BIBLIOGRAPHY, "Save Biblio&graphy..."},
    {ID_PREVIEW_SUBJECT_BIBLIOGRAPHY, "Print S&ubject Bibliography"},
    {ID_SAVE_SUBJECT_BIBLIOGRAPHY, "Save Subject Bibliograp&hy..."},
};
// Ends the File popup, so it must be the last File piece of a menu. kMenuRecentFiles has no text:
// it only marks the place, between the separator and Exit, where the recent files belong.
constexpr MenuItemResource kFileEnd[] = {
    {ID_FILE_PRINT_SETUP, "Print Se&tup..."},
    kSeparator,
    {kMenuRecentFiles, nullptr},
    {ID_APP_EXIT, "E&xit"},
    kEnd,
};

// Opens Edit and leaves it open; a later piece has to end it, either kClose or one with its own
// kEnd such as kStyleEditInsert.
constexpr MenuItemResource kTextEdit[] = {
    {kMenuPopup, "&Edit"},
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
    kSeparator,
};
// Neither opens nor ends a popup, so it fits in any open Edit menu. The workform editor has its
// own copy, kWorkformEdit, where Select All has another mnemonic.
constexpr MenuItemResource kCutCopyPaste[] = {
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {ID_EDIT_CLEAR, "Cle&ar\tDel"},
    {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A"},
};
// Starts with its separator instead of ending with one, so it can follow any Edit items, and be
// left out, without a stray line at the end of the popup.
constexpr MenuItemResource kFindReplace[] = {
    kSeparator,
    {ID_EDIT_FIND, "&Find...\tCtrl+F"},
    {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"},
};
constexpr MenuItemResource kCopySpecial[] = {
    kSeparator,
    {ID_COPY_FORMATTED, "Copy Formatted Record&s"},
    {ID_COPY_INTEXT_CITATION, "Copy &In-text Citations"},
};

// Opens two popups and ends only the inner one, Toolbars: the kEnd after Customize returns to
// View, which is still open after Status Bar. The pieces that follow add to View and must end it;
// a menu with nothing to add uses kClose.
constexpr MenuItemResource kViewBars[] = {
    {kMenuPopup, "&View"},
    {kMenuPopup, "&Toolbars"},
    {ID_VIEW_STANDARD_BAR, "&Standard", kCheck},
    {ID_VIEW_TEXT_BAR, "&Text", kCheck},
    {ID_VIEW_BIBLIOGRAPHY_BAR, "&Bibliography", kCheck},
    {ID_VIEW_COPY_SPECIAL_BAR, "&Copy Special", kCheck},
    kSeparator,
    {ID_VIEW_CUSTOMIZE, "C&ustomize..."},
    kEnd,
    {ID_VIEW_STATUS_BAR, "&Status Bar", kCheck},
};

// The record lists' sort orders; the record window's list has no Descending.
constexpr MenuItemResource kSortOrders[] = {
    {kMenuPopup, "Sort &By"},
    {ID_SORT_FIRST + 0, "&Record ID", kCheck},
    {ID_SORT_FIRST + 1, "&Author/Title/Date", kCheck},
    {ID_SORT_FIRST + 2, "A&uthor/Date/Title", kCheck},
    {ID_SORT_FIRST + 3, "Aut&hor-Title/Title/Date", kCheck},
    {ID_SORT_FIRST + 4, "&Title/Date", kCheck},
    {ID_SORT_FIRST + 5, "&Date/Author/Title", kCheck},
    {ID_SORT_FIRST + 6, "Call &Number/Author/Title", kCheck},
    {ID_SORT_FIRST + 7, "Custo&m", kCheck},
    kSeparator,
    {ID_SORT_ASCENDING, "A&scending", kCheck},
};
// Completes the popup kSortOrders opened. The record window follows kSortOrders with kClose
// instead, which ends the popup without this item.
constexpr MenuItemResource kSortDescending[] = {
    {ID_SORT_DESCENDING, "D&escending", kCheck},
    kEnd,
};

// Opens Tools for the window's own tools, if it has any; kToolsOptions has to come after them to
// end the popup.
constexpr MenuItemResource kToolsSearches[] = {
    {kMenuPopup, "&Tools"},
    {ID_INTERNET_SEARCH, "&Internet Search"},
    {ID_PUBMED_SEARCH, "&PubMed Search"},
    kSeparator,
};
// The last Tools piece: it puts Options at the bottom in every menu bar and ends the popup.
constexpr MenuItemResource kToolsOptions[] = {
    {ID_OPTIONS, "&Options..."},
    kEnd,
};

// Complete in itself: it opens and ends its popup, so it can follow any piece that leaves no popup
// open.
constexpr MenuItemResource kHelp[] = {
    {kMenuPopup, "&Help"},
    {ID_HELP_FINDER, "&Contents and Index\tF1"},
    {ID_CONTEXT_HELP, "What's &This?\tShift+F1"},
    kSeparator,
    {ID_TECHNICAL_SUPPORT, "Technical &Support"},
    {ID_GUIDED_TOUR, "&Guided Tour"},
    kSeparator,
    {ID_APP_ABOUT, "&About Quillex"},
    kEnd,
};

// --- 128: no document window open.

constexpr MenuItemResource kMainFile[] = {
    {kMenuPopup, "&File"},
    {ID_FILE_NEW, "&New...\tCtrl+N"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O"},
    kSeparator,
};
// File runs over three pieces, kMainFile to kFileEnd. kViewBars then leaves View open, and with no
// view commands to add here, kClose ends it directly.
constexpr Items kMainMenu[] = {kMainFile, kFileTools,     kFileEnd,      kViewBars,
                               kClose,    kToolsSearches, kToolsOptions, kHelp};

// --- 129: the database window; 137 and 138 the search windows build on it.

constexpr MenuItemResource kDatabaseTransfer[] = {
    {ID_IMPORT_WEB_PAGE, "Import &Web Page..."},
    {ID_EXPORT_MARKED_RECORDS, "&Export Marked Records..."},
    {ID_COPY_MARKED_RECORDS, "Cop&y Marked Records..."},
    kSeparator,
};
// Used instead of kTextEdit in the database window: it has no Redo, and it already contains the
// clipboard items, so kCutCopyPaste must not follow it. Edit stays open for kFindReplace and
// kCopySpecial, and kClose ends it.
constexpr MenuItemResource kRecordListEdit[] = {
    {kMenuPopup, "&Edit"},
    // Undo and Cut act on the Search tab's text.
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    kSeparator,
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {ID_EDIT_CLEAR, "Cle&ar\tDel"},
    {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A"},
};
// Continues the View popup that kViewBars left open; the Sort By popup comes after it as a submenu
// of View.
constexpr MenuItemResource kRecordListView[] = {
    kSeparator,
    {ID_PREVIEW_PANE, "&Preview Pane\tCtrl+T", kCheck},
};
// Ends View. Sort By must already be ended by kSortDescending, or this kEnd would end Sort By and
// leave View open.
constexpr MenuItemResource kRecordListViewEnd[] = {
    kSeparator,
    {ID_NEXT_TAB, "Ne&xt Tab\tCtrl+PgDn"},
    {ID_PREVIOUS_TAB, "Pre&vious Tab\tCtrl+PgUp"},
    kSeparator,
    {ID_CONFIGURE_RECORD_LIST, "&Configure Record List..."},
    {ID_CONFIGURE_PREVIEW_PANE, "Configure Previe&w Pane..."},
    kEnd,
};
// The record lists' own commands on a record, and their Find and Go To.
constexpr MenuItemResource kRecordListRecords[] = {
    {ID_NEW_RECORD, "&New Record\tF9"},
    {ID_EDIT_RECORD, "&Edit Record\tEnter"},
    {ID_DELETE_RECORD, "&Delete Record\tCtrl+D"},
    {ID_OPEN_FILE_URL, "&Open File/URL\tCtrl+L"},
    kSeparator,
};
// Opens and ends the Go To submenu itself, so the separator after its kEnd belongs to the popup
// around it. In the Records menu that line comes before the mark commands, in the context menu
// before Sort By.
constexpr MenuItemResource kRecordListGoTo[] = {
    {ID_FIND_RECORD, "&Find...\tCtrl+R"},
    // The plain arrows move the list itself: GTK takes no accelerator without a modifier.
    {kMenuPopup, "Go &To"},
    {ID_FIRST_RECORD, "Fi&rst\tHome"},
    {ID_PREVIOUS_RECORD, "&Previous"},
    {ID_NEXT_RECORD, "&Next"},
    {ID_LAST_RECORD, "&Last\tEnd"},
    kSeparator,
    {ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Home"},
    {ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Up"},
    {ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Down"},
    {ID_LAST_MARKED, "Las&t Marked\tCtrl+End"},
    kEnd,
    kSeparator,
};
// The popup's opening is a piece of its own so that the context menu can put the same record and
// Go To items under a popup with a different caption.
constexpr MenuItemResource kRecordsPopup[] = {{kMenuPopup, "&Records"}};
// Ends the Records popup, so whatever follows starts at the level of the menu bar.
constexpr MenuItemResource kRecordsMarks[] = {
    {ID_MARK_HIGHLIGHTED, "&Mark Highlighted Records\tCtrl+M"},
    {ID_UNMARK_HIGHLIGHTED, "&Unmark Highlighted Records\tCtrl+K"},
    {ID_EXCHANGE_MARKED_SET, "E&xchange Marked Set"},
    {ID_CLEAR_MARKED_SET, "&Clear Marked Set\tCtrl+Shift+K"},
    {ID_DELETE_MARKED_RECORDS, "Delete Mar&ked Records"},
    kEnd,
};
// The record lists' View and Records menus (the Records menu is left open for more).
constexpr auto kRecordListViewMenu =
    Join(kViewBars, kRecordListView, kSortOrders, kSortDescending, kRecordListViewEnd);
// 1, 5, 13 and 6 items make 25. The kEnd in kRecordListGoTo ends Go To and the one in
// kRecordsMarks ends Records, so the joined piece is balanced and can stand anywhere on a menu
// bar.
constexpr auto kRecordListRecordsMenu =
    Join(kRecordsPopup, kRecordListRecords, kRecordListGoTo, kRecordsMarks);
// The first kEnd ends Add to Group, the second Groups. "<Group List>" has the first of the numbers
// 33839 to 33858, which command_ids.h keeps for the first 20 groups; new commands must stay out of
// that range.
constexpr MenuItemResource kGroups[] = {
    {kMenuPopup, "&Groups"},
    {ID_NEW_GROUP, "&New..."},
    {ID_DELETE_GROUP, "&Delete"},
    {ID_RENAME_GROUP, "Rena&me..."},
    kSeparator,
    {ID_REMOVE_FROM_GROUP, "&Remove Record(s)"},
    kSeparator,
    {kMenuPopup, "&Add to Group"},
    {ID_NEW_GROUP_FROM_SELECTION, "New Group..."},
    kSeparator,
    {ID_GROUP_LIST_FIRST, "<Group List>"},
    kSeparator,
    {ID_ADD_TO_CHOSEN_GROUP, "&Groups..."},
    kEnd,
    kEnd,
};
// Belongs between kToolsSearches, which opens Tools, and kToolsOptions, which ends it. Its last
// separator keeps Options apart.
constexpr MenuItemResource kDatabaseTools[] = {
    {ID_GLOBAL_EDIT, "Global &Edit..."},
    {ID_GLOBAL_FIND_REPLACE, "Global &Find/Replace..."},
    {ID_GLOBAL_CHANGE_WORKFORM, "Global Change &Workform..."},
    {ID_GLOBAL_MOVE_FIELD, "Global Mo&ve Field..."},
    kSeparator,
    {ID_RENUMBER_DATABASE, "&Renumber Database..."},
    {ID_CONFIGURE_SORTS, "&Configure Sorts..."},
    {ID_CONFIGURE_DUPLICATES, "Configure &Duplicates..."},
    {ID_MARK_BY_DATE, "&Mark by Date"},
    {ID_MARK_BY_SIZE, "Mar&k by Size"},
    kSeparator,
    {ID_CONFIGURE_BIBLIOGRAPHY, "Configure &Bibliography"},
    {ID_CONFIGURE_SUBJECT_BIBLIOGRAPHY, "Configure S&ubject Bibliography"},
    {ID_CONFIGURE_COPY_SPECIAL, "Configure Copy &Special"},
    kSeparator,
};
// File takes the pieces up to kFileEnd, and Edit the four from kRecordListEdit to kClose. The
// View, Records and Groups pieces are balanced, so they could be moved as wholes; the pieces of
// File, Edit and Tools cannot leave their runs.
constexpr Items kDatabaseMenu[] = {kDocumentFile,
                                   kSaveAs,
                                   kRenameProperties,
                                   kFileTools,
                                   kDatabaseTransfer,
                                   kFilePrintRecords,
                                   kFileEnd,
                                   kRecordListEdit,
                                   kFindReplace,
                                   kCopySpecial,
                                   kClose,
                                   kRecordListViewMenu,
                                   kRecordListRecordsMenu,
                                   kGroups,
                                   kToolsSearches,
                                   kDatabaseTools,
                                   kToolsOptions,
                                   kHelp};

// The search windows: the database window's menus with Save (a copy of the results) and a
// Search menu, without Rename and Properties (a search works on a scratch database).
constexpr MenuItemResource kSearchFileTransfer[] = {
    kSeparator,
    {ID_EXPORT_MARKED_RECORDS, "&Export Marked Records..."},
    {ID_COPY_MARKED_RECORDS, "Cop&y Marked Records..."},
    kSeparator,
};
// The first kEnd ends only Expressions; the items after it are back in Search. "<Expressions>" has
// the first number of the range 33810 to 33819, kept for the ten latest expressions.
constexpr MenuItemResource kSearchCommands[] = {
    {kMenuPopup, "&Search"},
    {ID_INET_NEW_SEARCH, "&New Search"},
    {ID_INET_NEW_ITEM, "New &Item"},
    {ID_INET_DELETE_ITEM, "&Delete Item"},
    {ID_INET_INSERT_TERM, "Insert &Term..."},
    {kMenuPopup, "E&xpressions"},
    {ID_ADD_EXPRESSION, "&Add to Expressions"},
    {ID_ORGANIZE_EXPRESSIONS, "&Organize Expressions"},
    kSeparator,
    {ID_EXPRESSION_FIRST, "<Expressions>"},
    {ID_LOAD_EXPRESSION, "Expressions..."},
    kEnd,
    kSeparator,
    {ID_INET_CLEAR_RESULTS, "&Clear Results"},
    kSeparator,
    {ID_INET_SEARCH, "&Search"},
    {ID_INET_PAUSE, "&Pause"},
    {ID_INET_RESUME, "&Resume"},
    {ID_INET_STOP, "St&op"},
    kSeparator,
    {ID_INET_VIEW_LOG, "&View Log File"},
    kEnd,
};
// Edit comes from kTextEdit and kCutCopyPaste here, so it has Redo, which the database window's
// lacks, but no Find or Replace. The file tools and the Groups menu are left out too, while the
// View and Records menus are the same joined pieces.
constexpr Items kSearchMenu[] = {kDocumentFile,
                                 kSave,
                                 kSaveAs,
                                 kSearchFileTransfer,
                                 kFilePrintRecords,
                                 kFileEnd,
                                 kTextEdit,
                                 kCutCopyPaste,
                                 kCopySpecial,
                                 kClose,
                                 kRecordListViewMenu,
                                 kRecordListRecordsMenu,
                                 kSearchCommands,
                                 kToolsSearches,
                                 kDatabaseTools,
                                 kToolsOptions,
                                 kHelp};

// --- 131: the record window.

constexpr MenuItemResource kRecordSave[] = {
    {ID_RECORD_SAVE, "&Save Record\tF10"},
    {ID_FILE_SAVE_AS, "Save &As..."},
    kSeparator,
};
// Goes into the open Edit popup and leaves it open, as kCopySpecial and kClose still follow in
// kRecordMenu.
constexpr MenuItemResource kRecordEditInsert[] = {
    kSeparator,
    {ID_FONT_DIALOG, "F&ont..."},
    {ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7"},
    {ID_INSERT_TERM, "Insert Ter&m...\tF8"},
    {ID_INSERT_FIELD, "Insert Previous Fiel&d\tF5"},
    {ID_INSERT_PREVIOUS_RECORD, "Insert Pre&vious Record\tShift+F5"},
};
// Ends the View popup of kViewBars, so no kClose may follow it.
constexpr MenuItemResource kRecordView[] = {
    kSeparator,
    {ID_SHOW_INVISIBLES, "Show/Hide &Invisibles", kCheck},
    {ID_SHOW_EMPTY_FIELDS, "Show/Hide &Empty Fields", kCheck},
    kSeparator,
    {ID_CONFIGURE_EDIT_RECORD, "&Configure Edit Record..."},
    kEnd,
};
// Leaves Record open for Sort By and kRecordMarks. The commands for moving between records are
// those of the record lists, but the key texts differ: ID_FIRST_RECORD is Home there and Shift+F3
// here.
constexpr MenuItemResource kRecordCommands[] = {
    {kMenuPopup, "&Record"},
    {ID_NEW_RECORD, "Ne&w Record\tF9"},
    {ID_DELETE_RECORD, "&Delete Record\tCtrl+D"},
    kSeparator,
    {ID_FIND_RECORD, "&Find...\tCtrl+R"},
    {ID_FIRST_RECORD, "Fi&rst\tShift+F3"},
    {ID_PREVIOUS_RECORD, "&Previous\tF3"},
    {ID_NEXT_RECORD, "&Next\tF4"},
    {ID_LAST_RECORD, "&Last\tShift+F4"},
    kSeparator,
    {ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Alt+Shift+F3"},
    {ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Alt+F3"},
    {ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Alt+F4"},
    {ID_LAST_MARKED, "Las&t Marked\tCtrl+Alt+Shift+F4"},
    kSeparator,
};
// Ends the Record popup. It uses the record lists' mark commands with texts that speak of the
// current record, so a change to those commands affects both windows.
constexpr MenuItemResource kRecordMarks[] = {
    kSeparator,
    {ID_MARK_HIGHLIGHTED, "M&ark Current Record\tCtrl+M"},
    {ID_UNMARK_HIGHLIGHTED, "&Unmark Current Record\tCtrl+K"},
    {ID_CLEAR_MARKED_SET, "&Clear Marked Set\tCtrl+Shift+K"},
    kSeparator,
    {ID_OPEN_FILE_URL, "&Open File/URL\tCtrl+L"},
    kEnd,
};
// The first kClose ends Edit, the second Sort By. Record is still open after the second, and
// kRecordMarks finishes and ends it; without that kClose the mark commands would land in Sort By,
// and Tools and Help inside Record.
constexpr Items kRecordMenu[] = {
    kDocumentFile,     kRecordSave,  kFileEnd,     kTextEdit,      kCutCopyPaste, kFindReplace,
    kRecordEditInsert, kCopySpecial, kClose,       kViewBars,      kRecordView,   kRecordCommands,
    kSortOrders,       kClose,       kRecordMarks, kToolsSearches, kToolsOptions, kHelp};

// --- 132: the Import File window, a text editor.

constexpr unsigned kEditFindNext = 57640; // the editor's Find Next (Repeat)
// Only the plain print items: kFilePrintRecords would bring in the bibliography commands as well.
constexpr MenuItemResource kImportPrint[] = {
    {ID_FILE_PRINT, "&Print..."},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
};
// A whole Edit popup with its own kEnd, so kViewBars can follow it directly. Unlike kTextEdit with
// kCutCopyPaste, it has no Clear or Select All.
constexpr MenuItemResource kImportEdit[] = {
    {kMenuPopup, "&Edit"},
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
    kSeparator,
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    kSeparator,
    {ID_EDIT_FIND, "&Find...\tCtrl+F"},
    {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H"},
    {kEditFindNext, "Find &Next\tF3"},
    kEnd,
};
// kSave and kSaveAs have no separator of their own, so kSeparatorPiece sets them off from the
// print items.
constexpr Items kImportMenu[] = {kDocumentFile, kSave,          kSaveAs,       kSeparatorPiece,
                                 kImportPrint,  kFileEnd,       kImportEdit,   kViewBars,
                                 kClose,        kToolsSearches, kToolsOptions, kHelp};

// --- 133 and 134: the journal and term lists.

constexpr MenuItemResource kListEdit[] = {
    {kMenuPopup, "&Edit"},
    {ID_EDIT_CLEAR, "Cle&ar\tDel"},
    {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A"},
    kEnd,
};
// The same three commands as in kTerms, so one set of command numbers serves both kinds of list.
// The texts differ, and so does the Delete key: Ctrl+D here, Alt+D there.
constexpr MenuItemResource kJournals[] = {
    {kMenuPopup, "&Journals"},
    {ID_LIST_ADD_ENTRY, "&Add Journal...\tF9"},
    {ID_LIST_EDIT_ENTRY, "&Edit Journal...\tEnter"},
    {ID_LIST_DELETE_ENTRIES, "&Delete Journal\tCtrl+D"},
    kEnd,
};
constexpr MenuItemResource kTerms[] = {
    {kMenuPopup, "Ter&ms"},
    {ID_LIST_ADD_ENTRY, "&Add Item...\tF9"},
    {ID_LIST_EDIT_ENTRY, "&Edit Item...\tEnter"},
    {ID_LIST_DELETE_ENTRIES, "&Delete Item\tAlt+D"},
    kEnd,
};
// Ends the View popup that kViewBars left open, after adding the font command.
constexpr MenuItemResource kListView[] = {
    kSeparator,
    {ID_FONT_DIALOG, "F&ont..."},
    kEnd,
};
// Goes between kToolsSearches and kToolsOptions, inside the open Tools popup.
constexpr MenuItemResource kListTools[] = {
    {ID_IMPORT_LIST_TEXT_FILE, "I&mport Text File..."},
    {ID_EXPORT_LIST, "&Export List..."},
    kSeparator,
};
// Differs from kTermListMenu only in kJournals, which takes the place of kTerms; a change to the
// other pieces reaches both list windows.
constexpr Items kJournalListMenu[] = {kDocumentFile, kRenameProperties, kFileEnd,  kListEdit,
                                      kJournals,     kViewBars,         kListView, kToolsSearches,
                                      kListTools,    kToolsOptions,     kHelp};
constexpr Items kTermListMenu[] = {kDocumentFile, kRenameProperties, kFileEnd,  kListEdit,
                                   kTerms,        kViewBars,         kListView, kToolsSearches,
                                   kListTools,    kToolsOptions,     kHelp};

// --- 135: the output style editor; 136: the workform editor.

constexpr MenuItemResource kStyleEditInsert[] = {
    kSeparator,
    {ID_FONT_DIALOG, "F&ont..."},
    {ID_STYLE_INSERT_FIELD, "Insert &Field...\tF5"},
    {ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7"},
    kEnd,
};
// These commands are given by bare numbers that have no name in command_ids.h, so check this table
// too before giving a number to a new command. The items do not follow number order: 33963, 33966,
// 33964 and 33965 are the four author items, so the order cannot be worked out from the numbers.
constexpr MenuItemResource kStyleFields[] = {
    {kMenuPopup, "Fiel&ds"},
    {33963, "Authors (01)..."},
    {33966, "Authors (07)..."},
    {33964, "Authors (16)..."},
    {33965, "Authors (30)..."},
    kSeparator,
    {33980, "Titles (04)..."},
    {33981, "Titles (09)..."},
    {33978, "Titles (11)..."},
    {33979, "Titles (32)..."},
    kSeparator,
    {33975, "Journals (10)..."},
    kSeparator,
    {33967, "Dates (12)..."},
    {33968, "Dates (20)..."},
    {33969, "Dates (21)..."},
    kSeparator,
    {33977, "Page Numbers (25)..."},
    {33976, "Keywords (45)..."},
    kEnd,
};
// kStyleEditInsert ends Edit itself, so only View needs a kClose before the Fields menu opens.
constexpr Items kOutputStyleMenu[] = {kDocumentFile,     kSave,         kSaveAs,   kSeparatorPiece,
                                      kRenameProperties, kFileEnd,      kTextEdit, kCutCopyPaste,
                                      kStyleEditInsert,  kViewBars,     kClose,    kStyleFields,
                                      kToolsSearches,    kToolsOptions, kHelp};
constexpr MenuItemResource kWorkformEdit[] = {
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {ID_EDIT_CLEAR, "Cle&ar\tDel"},
    {ID_EDIT_SELECT_ALL, "&Select All\tCtrl+A"},
};
// The first kClose ends Edit, because kWorkformEdit does not, and the second ends View.
constexpr Items kWorkformMenu[] = {
    kDocumentFile, kSave,  kSaveAs,   kSeparatorPiece, kRenameProperties, kFileEnd,      kTextEdit,
    kWorkformEdit, kClose, kViewBars, kClose,          kToolsSearches,    kToolsOptions, kHelp};

// --- Context menus: each one popup. (The other windows build their short ones in code.)

constexpr MenuItemResource kRecordListContextPopup[] = {{kMenuPopup, "Records"}};
// Stays inside the popup that kRecordListContextPopup opened. Its last separator sets off Find and
// Go To, which come next.
constexpr MenuItemResource kRecordListContext[] = {
    {ID_MARK_HIGHLIGHTED, "&Mark Highlighted Records\tCtrl+M"},
    {ID_UNMARK_HIGHLIGHTED, "&Unmark Highlighted Records\tCtrl+K"},
    {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A"},
    kSeparator,
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {ID_COPY_FORMATTED, "Copy Formatted &Records"},
    {ID_COPY_INTEXT_CITATION, "Copy &In-text Citations"},
    kSeparator,
    {ID_NEW_GROUP_FROM_SELECTION, "New Group..."},
    {ID_ADD_TO_CHOSEN_GROUP, "&Groups..."},
    kSeparator,
    {ID_EXPORT_MARKED_RECORDS, "E&xport Marked Records..."},
    kSeparator,
};
// kSortDescending ends the Sort By submenu and kClose the outer popup. Both are needed, in this
// order, for the result to be a single popup.
constexpr Items kRecordListContextMenu[] = {kRecordListContextPopup,
                                            kRecordListRecords,
                                            kRecordListContext,
                                            kRecordListGoTo,
                                            kSortOrders,
                                            kSortDescending,
                                            kClose};

// Only refers to its pieces and owns none of them: the part list and the arrays it points to must
// last as long as the table, as the namespace-scope constants here do.
struct MenuResource {
    unsigned id;
    std::span<const Items> parts;
};

// A new menu needs a row here; without one FindMenu does not know it. Both search windows point to
// kSearchMenu, so an edit there changes both.
constexpr MenuResource kMenus[] = {
    {IDR_MAINFRAME, kMainMenu},
    {IDR_DATABASE, kDatabaseMenu},
    {IDR_RECORD, kRecordMenu},
    {IDR_IMPORT_FILE, kImportMenu},
    {IDR_JOURNAL_LIST, kJournalListMenu},
    {IDR_TERM_LIST, kTermListMenu},
    {IDR_OUTPUT_STYLE, kOutputStyleMenu},
    {IDR_WORKFORM, kWorkformMenu},
    {IDR_INTERNET_SEARCH, kSearchMenu},
    {IDR_PUBMED_SEARCH, kSearchMenu},
    {IDM_RECORD_LIST_CONTEXT, kRecordListContextMenu},
};

// Shared by LoadMenuResource and HasMenuResource, so the two agree on which ids exist.
const MenuResource* FindMenu(unsigned menuId)
{
    // The first row with the id wins, so a second row with the same id would never be reached.
    for (const MenuResource& menu : kMenus)
        if (menu.id == menuId)
            return &menu;
    // An unknown id is an ordinary answer, not an error; callers have to test for null.
    return nullptr;
}

// The main window's keys, whatever menu bar it shows.
constexpr AcceleratorResource kAccelerators[] = {
    {true, false, 'N', ID_FILE_NEW},
    {true, false, 'O', ID_FILE_OPEN},
    {false, false, kKeyF1, ID_HELP_FINDER},
    {false, true, kKeyF1, ID_CONTEXT_HELP},
};

// A 0 stands between groups of buttons, the same id that kSeparator has in the menus.
constexpr unsigned kFileBar[] = {
    ID_FILE_NEW,  ID_FILE_OPEN,  ID_FILE_SAVE, 0, ID_FILE_PRINT, 0, ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR};
constexpr unsigned kTextBar[] = {
    ID_FONT_NAME,      ID_FONT_SIZE,        ID_FONT_BOLD,      ID_FONT_ITALIC,
    ID_FONT_UNDERLINE, ID_FONT_SUPERSCRIPT, ID_FONT_SUBSCRIPT, 0,
    ID_INSERT_SYMBOL,  ID_SHOW_INVISIBLES};
// ID_PRINT_BIBLIOGRAPHY is on this bar but in none of the menus here: the File menu's "Print
// Bibliography..." item carries ID_PREVIEW_BIBLIOGRAPHY.
constexpr unsigned kBibliographyBar[] = {ID_CONFIGURE_BIBLIOGRAPHY, ID_PREVIEW_BIBLIOGRAPHY,
                                         ID_PRINT_BIBLIOGRAPHY, ID_SAVE_BIBLIOGRAPHY};
constexpr unsigned kCopySpecialBar[] = {ID_CONFIGURE_COPY_SPECIAL, ID_COPY_FORMATTED,
                                        ID_COPY_INTEXT_CITATION};

// The ids are those of the bars themselves, not of the View menu's commands: the text bar is
// ID_TEXT_BAR (59398), while its item under Toolbars is ID_VIEW_TEXT_BAR (34017).
constexpr ToolBarResource kToolBars[] = {
    {AFX_IDW_TOOLBAR, "File", kFileBar, true},
    {ID_TEXT_BAR, "Text", kTextBar, true},
    {ID_BIBLIOGRAPHY_BAR, "Bibliography", kBibliographyBar, false},
    {ID_COPY_SPECIAL_BAR, "Copy Special", kCopySpecialBar, false},
};

// Written as numbers, so a change in command_ids.h does not carry over: 33770 here is
// ID_CONFIGURE_BIBLIOGRAPHY, for example, and both places have to change together. Some numbers,
// such as 33987 and 33768, have no name in that header. As on the bars, 0 stands between groups.
constexpr unsigned kButtonSet[] = {57600, 57601, 57603, 0,     57635, 57634, 57637, 57632, 0,
                                   57607, 57664, 0,     33925, 0,     33997, 34000, 33996, 33999,
                                   34004, 34002, 34001, 0,     33998, 34003, 0,     33770, 33987,
                                   33772, 33773, 33774, 0,     33988, 33768, 33989, 33990, 33991,
                                   0,     33783, 33781, 33784, 33782};

} // namespace

// The result is flat: submenus show only as kMenuPopup and kEnd items in the sequence, and the
// caller has to follow the nesting. The vector is the caller's own, so changing it leaves the
// shared pieces alone.
std::vector<MenuItemResource> LoadMenuResource(unsigned menuId)
{
    std::vector<MenuItemResource> items;
    // An unknown id skips the loop and gives an empty list; HasMenuResource tells beforehand
    // whether an id has a menu.
    if (const MenuResource* menu = FindMenu(menuId))
        for (const Items& part : menu->parts)
            items.insert(items.end(), part.begin(), part.end());
    return items;
}

bool HasMenuResource(unsigned menuId)
{
    return FindMenu(menuId) != nullptr;
}

std::span<const AcceleratorResource> MainFrameAccelerators()
{
    // A view of a constant table, valid for the whole run of the program; the caller has nothing
    // to free.
    return kAccelerators;
}

std::span<const ToolBarResource> MainFrameToolBars()
{
    // The button lists inside the entries are constants too, so a caller may keep the view and its
    // entries.
    return kToolBars;
}

std::span<const unsigned> ToolBarButtonSet()
{
    return kButtonSet;
}

} // namespace qx
