// Ids of the journal titles' messages (strings_journal_titles.inc) that the code names.
#pragma once

namespace qx {

inline constexpr unsigned IDS_UPDATE_JOURNAL_TITLES = 5390;
inline constexpr unsigned IDS_JOURNAL_TITLES_WHY = 5391; // the paragraphs up to the last
inline constexpr unsigned IDS_JOURNAL_TITLES_WHY_LAST = 5393;
inline constexpr unsigned IDS_WORKFORMS_NOT_UPDATED = 5394;

} // namespace qx
