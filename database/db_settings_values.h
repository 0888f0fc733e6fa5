// The values the database's settings dialogs edit, as plain structs: what Configure
// Duplicates, Configure Sorts, Renumber Database and the Default Database Settings sheet load
// into their pages and hand back on OK. The rules shared by every page that sets a value live
// here too, so the pages and the commands check them alike.
#pragma once

#include <cstdint>
#include <string>

#include "database/index/duplicate_options.h"
#include "database/index/sort_order.h"
#include "foundation/text/stop_word_list.h"

namespace qx {

// Record ID numbering: an increment from 1 to 10,000 (0 would give every record one ID) and
// a start that is not negative.
inline constexpr int64_t kMinRecordIdIncrement = 1;
inline constexpr int64_t kMaxRecordIdIncrement = 10000;
inline constexpr int64_t kMaxRecordIdNumber = 2147483647;

enum class NumberingCheck { ok, badIncrement, badStart, overflow };
// Checks a start and an increment; with `recordCount` records the last one gets
// start + increment x (recordCount - 1), which must stay within 2^31 - 1 (64-bit arithmetic).
NumberingCheck CheckNumbering(int64_t start, int64_t increment, int64_t recordCount = 1);
// The message of a failed check (0 for ok).
unsigned NumberingCheckMessage(NumberingCheck check);

// Configure Duplicates and the Duplicate Detection page.
struct DuplicateSettings {
    DuplicateOptions options;
    bool discardWhenImporting = false; // "Discard Duplicates"
    bool warnWhenSaving = false;       // "Warn Duplicates"
};

// Configure Sorts: the custom sort with its options, the stop lists and the sort language.
struct SortSettings {
    SortSpec customSort;
    StopWordList authorStops;
    StopWordList genericStops;
    int languageId = 1;
    bool readOnly = false; // the stop lists are shown without Add, Edit and Delete
};

// Renumber Database: the values the database keeps for renumbering and new record IDs.
struct RenumberSettings {
    int64_t start = 0;
    int64_t increment = 10;
    int sortCode = 0; // 0 record ID order, 1-6 the predefined orders, 7 the custom sort
    int64_t recordCount = 0;
};

// The Default Database Settings sheet: every "Database Settings" value but the two duplicate
// check boxes' neighbours, which DuplicateSettings carries.
struct DefaultDatabaseSettings {
    int64_t startingRecordId = 10;
    int64_t recordIdIncrement = 10;
    DuplicateSettings duplicates;
    SortSpec customSort;
    StopWordList authorStops;
    StopWordList genericStops;
    int languageId = 1;

    // The settings as they stand now.
    static DefaultDatabaseSettings FromSettings();
    // Writes every value ("Starting Record ID" and "Record ID Increment" only when changed).
    void Store() const;
};

// TRUE when both lists hold the same words in the same order (exact comparison).
bool StringArraysEqual(const StopWordList& a, const StopWordList& b);

// The stored sort code of a custom sort key for position p of a key combo (p 0 None, 1 Author,
// 2 Author-Title, 3 Title, 4 Date, 5 Record ID, 6 Workform, 7 and above field p - 6), and back.
// A code that names nothing the combo lists (a field above 45, an unknown pseudo-field) shows
// as None.
uint8_t SortKeyPositionToCode(int position);
int SortKeyCodeToPosition(uint8_t code);
inline constexpr uint8_t kSortKeyNone = 128;

// Duplicate Detection page entries: entry 0 authors (255), 1 titles (254), 2 dates (253),
// entry k (3 and above) field k - 2. -1 for a code without an entry.
inline constexpr int kDuplicateEntryCount = 48;
uint8_t DuplicateEntryToCode(int entry);
int DuplicateCodeToEntry(uint8_t code);

} // namespace qx
