// Ids of the database document's messages (strings_database_document.inc) that the code names.
#pragma once

namespace qx {

// Names the numbers by which the code fetches the database document's texts from the string table;
// a number changed here must change in the matching entry too.
inline constexpr unsigned IDS_COPY_INCOMPLETE = 4230;
inline constexpr unsigned IDS_DUPLICATES_RESTORED = 4231;
inline constexpr unsigned IDS_SORT_SETTINGS_RESTORED = 4232;
inline constexpr unsigned IDS_OUTPUT_STYLE_REPLACED = 4233;
inline constexpr unsigned IDS_RENUMBER_OVERFLOW = 4234;
inline constexpr unsigned IDS_BAD_RECORD_ID_INCREMENT = 4235;
inline constexpr unsigned IDS_BAD_STARTING_RECORD_ID = 4236;
inline constexpr unsigned IDS_SAVING_BIBLIOGRAPHY_TITLE = 5125;
inline constexpr unsigned IDS_CONFIGURE_BIBLIOGRAPHY = 5133;
inline constexpr unsigned IDS_CONFIGURE_COPY_SPECIAL = 5134;
inline constexpr unsigned IDS_CONFIGURE_SUBJECT_BIBLIOGRAPHY = 5135;
// A gap in this list is not a free number: 5138, between this id and IDS_DELETE_STOP_LIST_TERM, is
// IDS_DELETE_HIGHLIGHTED of the database window.
inline constexpr unsigned IDS_DELETE_MARKED = 5137;
inline constexpr unsigned IDS_DELETE_STOP_LIST_TERM = 5139;
inline constexpr unsigned IDS_COPYING_MARKED = 5143;
inline constexpr unsigned IDS_DEFAULT_DATABASE_SETTINGS = 5148;
inline constexpr unsigned IDS_RENUMBERING_DATABASE = 5155;
inline constexpr unsigned IDS_DELETING_MARKED = 5166;
inline constexpr unsigned IDS_CONFIGURE_DUPLICATES = 5169;
// One entry with three items parted by line feeds, so their order matters: counting from 0, Title
// is item 1.
inline constexpr unsigned IDS_DUPLICATE_ROLES = 5170; // "Author\nTitle\nDate"
inline constexpr unsigned IDS_UPDATING_DATABASE = 5214;
inline constexpr unsigned IDS_BUILDING_SUBJECT_TERMS = 5249;
inline constexpr unsigned IDS_CONFIGURE_SORTS = 5258;
// Separate from IDS_SORT_KEYS, so the same position in the two lists need not mean the same key.
inline constexpr unsigned IDS_FIRST_SORT_KEYS = 5259; // no "None"
inline constexpr unsigned IDS_SORT_KEYS = 5260;
inline constexpr unsigned IDS_UPDATE_AVAILABLE_SORTS = 5267;
inline constexpr unsigned IDS_NEW_STOP_LIST_TERM = 5298;
inline constexpr unsigned IDS_SAVING_SUBJECT_BIBLIOGRAPHY_TITLE = 5309;
inline constexpr unsigned IDS_RENUMBER_QUESTION = 5329;

} // namespace qx
