// Ids of the term lists' messages (strings_lists.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_ENTRY_REQUIRED = 4102;           // "You must enter at least one ..."
inline constexpr unsigned IDS_REPLACE_LIST_ENTRY = 4128;       // "Replace existing \"%1\" ..."
inline constexpr unsigned IDS_SHOW_LABEL = 5162;               // "Show: "
inline constexpr unsigned IDS_LIST_STOP_WORDS = 5164;          // "a\nan\nthe\nl\nla\nle\nles"
inline constexpr unsigned IDS_EXPORTING_LIST = 5177;           // "Exporting List..."
inline constexpr unsigned IDS_IMPORTING_TERM_LIST = 5201;      // "Importing Term List..."
inline constexpr unsigned IDS_JOURNAL_LIST_HEADINGS = 5212;    // "Journal Title" ...
inline constexpr unsigned IDS_TRANSLATE_DOS_CHARACTERS = 5215; // "Do you wish to translate ..."
inline constexpr unsigned IDS_TERM_LIST_HEADINGS = 5310;       // "Term", "Note"
inline constexpr unsigned IDS_TERM_LIST_NAMES = 5312;          // "Authors\nJournals\n..."
inline constexpr unsigned IDS_DELETE_LIST_ENTRIES = 5328;      // "... the one highlighted term?"

} // namespace qx
