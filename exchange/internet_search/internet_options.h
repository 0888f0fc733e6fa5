// The settings of the internet search windows ("Internet Options") and the decisions they
// drive: clearing earlier results before a search, asking to save results when a window
// closes, and asking for a range before a download.
#pragma once

#include <cstdint>

#include "foundation/profile_items.h"

namespace qx {

// The search state of a search view.
enum class SearchState : int32_t { kIdle = 0, kSearching = 1, kPaused = 2, kStopping = 3 };

// "Internet Options" values.
CProfileInt& DiscardResultsSetting();      // 0 retain, 1 ask, 2 clear (default 1)
CProfileInt& SaveResultsSetting();         // 0 ask to save on close, 1 discard (default 0)
CProfileInt& PromptForRangeSetting();      // 0 always, 1 above the count, 2 never (default 0)
CProfileInt& PromptForRangeCountSetting(); // default 100
CProfileInt& RangeTypeSetting();           // last Retrieve Records choice: 0 all, 1 range
CProfileInt& LogFileViewSetting();         // 0 status messages, 1 record data
CProfileInt& InternetPaneHeightSetting();  // "Record List Options", pixels (0: room for three rows)

enum class ClearBeforeSearch { kKeep, kAsk, kClear };
// What a new search does with the results already there.
ClearBeforeSearch DecideClearBeforeSearch(bool hasRecords);

// Whether closing a search window asks to save its results.
bool ShouldAskToSaveResults(bool resultsChanged, bool hasRecords);

// Whether a download of `count` records asks for the range first.
bool ShouldAskForRange(int32_t count);

} // namespace qx
