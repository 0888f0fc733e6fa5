// SortSpec: the order of a record list: up to six keys, each a field or a pseudo-field with a
// direction, and five options. Each sort index of a database carries one, the "Custom Sort"
// setting holds one as a binary value, and the sort dialogs build them.
//
// Archive form (Serialize), 26 bytes:
//
// | offset     | size | content                                                        |
// |------------|------|----------------------------------------------------------------|
// | 0          | 1    | key count (0-6)                                                |
// | 1 + 4k     | 1    | key code of key k (k = 0..5; unused slots are written too)     |
// | 2 + 4k     | 1    | 0                                                              |
// | 3 + 4k     | 1    | ascending flag of key k (0 or 1)                               |
// | 4 + 4k     | 1    | 0                                                              |
// | 25         | 1    | options: kSortOption* bits; bits 2-0 zero                      |
//
// Loading skips the zero bytes unchecked; a key count above 6 is damage (bad index).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qx {

class CArchive;

// Key codes besides field numbers 1-45.
inline constexpr uint8_t kSortKeyRecordId = 0;
inline constexpr uint8_t kSortKeyAuthorTitle = 250; // first non-empty of fields 1, 4, 7, 9, 10, 11
inline constexpr uint8_t kSortKeyWorkform = 252;
inline constexpr uint8_t kSortKeyDate = 253;   // first non-empty of fields 20, 21
inline constexpr uint8_t kSortKeyTitle = 254;  // first non-empty of fields 4, 9, 10, 11
inline constexpr uint8_t kSortKeyAuthor = 255; // first non-empty of fields 1, 7
inline constexpr int kMaxSortKeys = 6;
inline constexpr size_t kSortSpecArchiveSize = 26;

inline constexpr uint8_t kSortOptionEmptyFirst = 0x80;
inline constexpr uint8_t kSortOptionMaintained = 0x40;
inline constexpr uint8_t kSortOptionFirstAuthorOnly = 0x20;
inline constexpr uint8_t kSortOptionLastNameOnly = 0x10;
inline constexpr uint8_t kSortOptionYearOnly = 0x08;

struct SortSpecKey {
    SortSpecKey() = default;
    SortSpecKey(uint8_t code, int ascendingFlag) : keyCode(code), ascending(ascendingFlag) {}

    uint8_t keyCode = 0;
    int ascending = 0; // 1 ascending, 0 descending
};

class SortSpec {
public:
    // No keys, every slot code 0 descending, empty values first, no other option.
    SortSpec() = default;

    // Appends a key; answers false (and changes nothing) when six keys are held already.
    bool AddKey(const SortSpecKey& key);
    // Copies the keys and every option but the maintained flag, which stays.
    void Assign(const SortSpec& other);
    // Equal key counts, keys in use and options, the maintained flag aside.
    bool IsEqual(const SortSpec& other) const;
    // Throws CArchiveException(badIndex) when a loaded key count exceeds six.
    void Serialize(CArchive& ar);

    int keyCount = 0;
    std::array<SortSpecKey, kMaxSortKeys> keys{};
    int maintained = 0;      // the database keeps this index up to date on every change
    int emptyFirst = 1;      // a record whose key part is empty sorts first, in either direction
    int firstAuthorOnly = 0; // author keys use the first author only
    int lastNameOnly = 0;    // author keys keep each author's last name only
    int yearOnly = 0;        // date keys keep the year and its letter only
};

// The predefined-sort combo box lists the sort choices 0-7 (the database's sort indexes 0-7)
// in the order 1, 2, 3, 4, 5, 6, 0, 7.
// The item showing a choice; -1 for a choice outside 0-7.
int SortChoiceToComboItem(int choice);
// The choice an item stands for; choice 1 for an item outside 0-7 (no selection).
int ComboItemToSortChoice(int item);

} // namespace qx
