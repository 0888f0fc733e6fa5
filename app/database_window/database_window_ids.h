// Numbers of the database window: its bars, status panes and hints (its commands are in
// resources/command_ids.h).
#pragma once

#include <cstdint>

#include "resources/command_ids.h"

namespace qx {

// Bars of the database window.
inline constexpr unsigned ID_RECORD_LIST_BAR = 59401;
inline constexpr unsigned ID_DATABASE_STATUS_BAR = 59402;
inline constexpr unsigned ID_SEARCH_BAR = 59403;
inline constexpr unsigned ID_DUPLICATES_BAR = 59404;

// Status panes, filled by the record list in front.
inline constexpr unsigned ID_PANE_SORT_ORDER = 33792;

// The hints the preview panes and the record lists follow.
inline constexpr uint32_t kHintRecordListFontChanged = 0x8008;
inline constexpr uint32_t kHintPreviewSettingsChanged = 0x800A;
inline constexpr uint32_t kHintPreviewPaneShown = 0x800B;        // object: the frame
inline constexpr uint32_t kHintPreviewPaneMoved = 0x800C;        // object: the frame
inline constexpr uint32_t kHintRecordListLayoutChanged = 0x800D; // object: the frame

// Strings of the record lists.

} // namespace qx
