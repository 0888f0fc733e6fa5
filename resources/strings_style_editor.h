// Ids of the output style editor's messages (strings_style_editor.inc) that the code names.
#pragma once

namespace qx {

// Appended to the caption on the In-Text Citations page.
inline constexpr unsigned IDS_FIRST_CITATION_CAPTION_SUFFIX = 5128;
inline constexpr unsigned IDS_SUBSEQUENT_CITATION_CAPTION_SUFFIX = 5129;
inline constexpr unsigned IDS_MISSING_GROUP_END = 5144;
inline constexpr unsigned IDS_MISSING_GROUP_START = 5145;
inline constexpr unsigned IDS_FONT_PROPERTIES = 5188;
inline constexpr unsigned IDS_MISSING_GROUP_BOTH = 5190;
inline constexpr unsigned IDS_REFERENCE_LIST_CAPTION = 5307;
inline constexpr unsigned IDS_IN_TEXT_CAPTION = 5308;

} // namespace qx
