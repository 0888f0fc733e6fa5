/*
 * Hands out each setting as a function-local static item, built on first call and returned by
 * reference, so all callers share one object. The decision functions call Get each time they are
 * asked, so they keep no copy of a setting.
 */
#include "exchange/internet_search/internet_options.h"

namespace qx {

namespace {
constexpr const char* kSection = "Internet Options";
} // namespace

CProfileInt& DiscardResultsSetting()
{
    static CProfileInt item(kSection, "Discard Results", 1);
    return item;
}

CProfileInt& SaveResultsSetting()
{
    static CProfileInt item(kSection, "Save Results", 0);
    return item;
}

CProfileInt& PromptForRangeSetting()
{
    static CProfileInt item(kSection, "Prompt for Range", 0);
    return item;
}

CProfileInt& PromptForRangeCountSetting()
{
    static CProfileInt item(kSection, "Prompt for Range Count", 100);
    return item;
}

CProfileInt& RangeTypeSetting()
{
    static CProfileInt item(kSection, "Range Type", 0);
    return item;
}

CProfileInt& LogFileViewSetting()
{
    static CProfileInt item(kSection, "Log File View", 0);
    return item;
}

CProfileInt& InternetPaneHeightSetting()
{
    static CProfileInt item("Record List Options", "Internet Pane Height", 0);
    return item;
}

ClearBeforeSearch DecideClearBeforeSearch(bool hasRecords)
{
    const int setting = DiscardResultsSetting().Get();
    if (!hasRecords || setting == 0)
        return ClearBeforeSearch::kKeep;
    // Any value other than 0 and 1 clears without asking.
    return setting == 1 ? ClearBeforeSearch::kAsk : ClearBeforeSearch::kClear;
}

bool ShouldAskToSaveResults(bool resultsChanged, bool hasRecords)
{
    // Only the value 1 suppresses the question; any other value asks.
    return resultsChanged && SaveResultsSetting().Get() != 1 && hasRecords;
}

bool ShouldAskForRange(int32_t count)
{
    const int prompt = PromptForRangeSetting().Get();
    if (prompt == 2)
        return false;
    // With prompt 1 and a limit of 100, 100 records download without a question and 101 ask for a
    // range. Values other than 1 and 2 ask too.
    return !(prompt == 1 && count <= PromptForRangeCountSetting().Get());
}

} // namespace qx
