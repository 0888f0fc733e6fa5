// Numbers of the database window: its bars and status panes, and the commands of its frame
// and record lists.
#pragma once

#include <cstdint>

namespace qx {

// Bars of the database window.
inline constexpr unsigned ID_RECORD_LIST_BAR = 59401;
inline constexpr unsigned ID_DATABASE_STATUS_BAR = 59402;
inline constexpr unsigned ID_SEARCH_BAR = 59403;
inline constexpr unsigned ID_DUPLICATES_BAR = 59404;

// Status panes, filled by the record list in front.
inline constexpr unsigned ID_PANE_SORT_ORDER = 33792;
inline constexpr unsigned ID_PANE_MARKED_COUNT = 33790;
inline constexpr unsigned ID_PANE_LIST_COUNT = 33789;
inline constexpr unsigned ID_PANE_DATABASE_COUNT = 33791;

// Frame commands: the next and previous tab.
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
inline constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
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

// The preview pane and the output commands of the record lists, and the hints they follow.
inline constexpr unsigned ID_PREVIEW_PANE = 33901;        // shows or hides the pane
inline constexpr unsigned ID_CREATE_PREVIEW_PANE = 33902; // creates the pane, or closes it
inline constexpr unsigned ID_CONFIGURE_PREVIEW_PANE = 33909;
inline constexpr uint32_t kHintRecordListFontChanged = 0x8008;
inline constexpr uint32_t kHintPreviewSettingsChanged = 0x800A;
inline constexpr uint32_t kHintPreviewPaneShown = 0x800B; // object: the frame
inline constexpr uint32_t kHintPreviewPaneMoved = 0x800C; // object: the frame

// Strings of the record lists.
inline constexpr unsigned IDS_DELETE_HIGHLIGHTED = 5138;
inline constexpr unsigned IDS_DELETING_HIGHLIGHTED = 5165;
inline constexpr unsigned IDS_SORT_ORDER_NAMES = 5263;
inline constexpr unsigned kDeleteHighlightedHelpContext = 33910;

} // namespace qx
