// Ids of the database window's messages and panes (strings_database_window.inc) that the code
// names.
#pragma once

namespace qx {

// Opening a record's file or address.
inline constexpr unsigned IDS_NO_VALID_URL = 4143;
inline constexpr unsigned IDS_OPEN_PROGRAM_QUESTION = 4145;
inline constexpr unsigned IDS_CANNOT_OPEN_ADDRESS = 4146;
inline constexpr unsigned IDS_MAIL_ATTACHMENT_QUESTION = 4147;
inline constexpr unsigned IDS_NO_PROGRAM_OPENS_ADDRESS = 4607;
inline constexpr unsigned IDS_ADDRESS_FILE_MISSING = 4608;

// The record lists and their sort orders.
inline constexpr unsigned IDS_DELETE_HIGHLIGHTED = 5138;
inline constexpr unsigned IDS_OPEN_MANY_RECORDS = 4609;
inline constexpr unsigned IDS_DELETING_HIGHLIGHTED = 5165;
inline constexpr unsigned IDS_GO_TO_LABEL = 5191; // "&Go to %s:"
inline constexpr unsigned IDS_CONFIGURE_RECORD_LIST = 5244;
inline constexpr unsigned IDS_SORT_ASCENDING = 5252; // " (Ascending)"
inline constexpr unsigned IDS_SORT_KEY_AUTHOR = 5253;
inline constexpr unsigned IDS_SORT_KEY_FIRST_AUTHOR = 5254;
inline constexpr unsigned IDS_SORT_KEY_FIRST_AUTHOR_LAST_NAME = 5255;
inline constexpr unsigned IDS_SORT_KEY_AUTHOR_LAST_NAME = 5256;
inline constexpr unsigned IDS_SORT_KEY_AUTHOR_TITLE = 5257;
inline constexpr unsigned IDS_SORT_KEY_DATE = 5261;
inline constexpr unsigned IDS_SORT_DESCENDING = 5262; // " (Descending)"
inline constexpr unsigned IDS_SORT_ORDER_NAMES = 5263;
inline constexpr unsigned IDS_SORT_KEY_RECORD_ID = 5265;
inline constexpr unsigned IDS_SORT_KEY_TITLE = 5266;
inline constexpr unsigned IDS_SORT_KEY_WORKFORM = 5268;

// Status panes whose texts the table holds.
inline constexpr unsigned ID_PANE_LIST_COUNT = 33789;
inline constexpr unsigned ID_PANE_MARKED_COUNT = 33790;
inline constexpr unsigned ID_PANE_DATABASE_COUNT = 33791;

} // namespace qx
