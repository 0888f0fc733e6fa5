/*
 * Builds the key lists behind the numbered sort indexes. DefaultSortIndexSpec chooses the keys for
 * an index number, and CompleteSortIndexSpec uses it to fill a loaded definition that has no keys.
 */
#include "database/sort_index_definitions.h"

#include <initializer_list>

namespace qx {

namespace {

constexpr uint8_t kCallNumberField = 44;

SortSpec Ascending(std::initializer_list<uint8_t> codes, bool maintained)
{
    SortSpec spec;
    for (uint8_t code : codes)
        spec.AddKey(SortSpecKey(code, 1));
    spec.maintained = maintained ? 1 : 0;
    return spec;
}

} // namespace

SortSpec DefaultSortIndexSpec(unsigned index, const SortSpec& customSort)
{
    switch (index) {
    case 0:
        return Ascending({kSortKeyRecordId}, true);
    case 1:
        return Ascending({kSortKeyAuthor, kSortKeyTitle, kSortKeyDate}, true);
    case 2:
        return Ascending({kSortKeyAuthor, kSortKeyDate, kSortKeyTitle}, false);
    case 3:
        return Ascending({kSortKeyAuthorTitle, kSortKeyTitle, kSortKeyDate}, false);
    case 4:
        return Ascending({kSortKeyTitle, kSortKeyDate}, false);
    case 5:
        return Ascending({kSortKeyDate, kSortKeyAuthor, kSortKeyTitle}, false);
    case 6:
        return Ascending({kCallNumberField, kSortKeyAuthor, kSortKeyTitle}, false);
    case kCustomSortIndex: {
        SortSpec spec;
        // The flag is cleared after the copy, so nothing the setting carries in it can mark this
        // index as maintained.
        spec.Assign(customSort);
        spec.maintained = 0;
        return spec;
    }
    case 8:
        return Ascending({kSortKeyWorkform}, false);
    default:
        // Index 9 gives field 1 and index 53 gives field 45. Index 8 needs its own case, since the
        // subtraction would give 0 there.
        return Ascending({static_cast<uint8_t>(index - 8)}, false);
    }
}

bool CompleteSortIndexSpec(unsigned index, SortSpec& spec, const SortSpec& customSort)
{
    // A definition that has keys is left as it was loaded.
    if (index < kFirstCompletedSortIndex || spec.keyCount != 0)
        return false;
    spec = DefaultSortIndexSpec(index, customSort);
    return true;
}

} // namespace qx
