/*
 * Holds a record list's sort order, compares and copies it, and moves it to and from its fixed
 * archive form. The maintained flag belongs to the single index and not to the order, so copying
 * and comparing pass over it while the archive keeps it. Two tables translate between sort choices
 * and combo box positions.
 */
#include "database/index/sort_order.h"

#include "platform/archive.h"

namespace qx {

bool SortSpec::AddKey(const SortSpecKey& key)
{
    if (keyCount < 0 || keyCount >= kMaxSortKeys)
        return false;
    keys[static_cast<size_t>(keyCount++)] = key;
    return true;
}

// Taking over another order leaves the receiver's maintained flag as it was.
void SortSpec::Assign(const SortSpec& other)
{
    keyCount = other.keyCount;
    keys = other.keys;
    emptyFirst = other.emptyFirst;
    firstAuthorOnly = other.firstAuthorOnly;
    lastNameOnly = other.lastNameOnly;
    yearOnly = other.yearOnly;
}

bool SortSpec::IsEqual(const SortSpec& other) const
{
    if (keyCount != other.keyCount || emptyFirst != other.emptyFirst ||
        firstAuthorOnly != other.firstAuthorOnly || lastNameOnly != other.lastNameOnly ||
        yearOnly != other.yearOnly)
        return false;
    // The counts are known to be equal here. Slots beyond the count are not compared, so leftover
    // keys there make no difference.
    for (int k = 0; k < keyCount && k < kMaxSortKeys; ++k) {
        if (keys[static_cast<size_t>(k)].keyCode != other.keys[static_cast<size_t>(k)].keyCode ||
            keys[static_cast<size_t>(k)].ascending != other.keys[static_cast<size_t>(k)].ascending)
            return false;
    }
    return true;
}

void SortSpec::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint8_t>(keyCount);
        // All six slots are written whatever the count, which keeps the size fixed: 1 + 6 * 4 + 1
        // = 26 bytes.
        for (const SortSpecKey& key : keys)
            ar << key.keyCode << uint8_t{0} << static_cast<uint8_t>(key.ascending ? 1 : 0)
               << uint8_t{0};
        uint8_t options = 0;
        if (emptyFirst)
            options |= kSortOptionEmptyFirst;
        if (maintained)
            options |= kSortOptionMaintained;
        if (firstAuthorOnly)
            options |= kSortOptionFirstAuthorOnly;
        if (lastNameOnly)
            options |= kSortOptionLastNameOnly;
        if (yearOnly)
            options |= kSortOptionYearOnly;
        ar << options;
        return;
    }
    uint8_t bytes[kSortSpecArchiveSize];
    // The whole block is read and its count checked before any member is assigned, so a bad count
    // leaves the object unchanged.
    ar.ReadExact(bytes, sizeof bytes);
    // Six slots are all a SortSpec holds; a larger count would index past them later.
    if (bytes[0] > kMaxSortKeys)
        ar.ThrowException(CArchiveException::badIndex);
    keyCount = bytes[0];
    for (size_t k = 0; k < keys.size(); ++k) {
        // For k = 2 the code is at offset 9 and the direction at 11.
        keys[k].keyCode = bytes[1 + 4 * k];
        keys[k].ascending = bytes[3 + 4 * k];
    }
    const uint8_t options = bytes[25];
    // Bits become 0 or 1 because IsEqual compares these members as plain numbers.
    emptyFirst = (options & kSortOptionEmptyFirst) ? 1 : 0;
    maintained = (options & kSortOptionMaintained) ? 1 : 0;
    firstAuthorOnly = (options & kSortOptionFirstAuthorOnly) ? 1 : 0;
    lastNameOnly = (options & kSortOptionLastNameOnly) ? 1 : 0;
    yearOnly = (options & kSortOptionYearOnly) ? 1 : 0;
}

namespace {
// The tables are inverses and must change together: choice 0 is item 6, and item 6 is choice 0.
constexpr int kComboItemOfChoice[8] = {6, 0, 1, 2, 3, 4, 5, 7};
constexpr int kChoiceOfComboItem[8] = {1, 2, 3, 4, 5, 6, 0, 7};
} // namespace

int SortChoiceToComboItem(int choice)
{
    return choice >= 0 && choice < 8 ? kComboItemOfChoice[choice] : -1;
}

int ComboItemToSortChoice(int item)
{
    return item >= 0 && item < 8 ? kChoiceOfComboItem[item] : 1;
}

} // namespace qx
