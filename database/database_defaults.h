// DatabaseDefaults: what a database takes from the program's "Database Settings" when it is
// created (stop lists, collation, sort definitions, numbering) and the duplicate options a
// database starts with until its own are read. Passed in where a database or header reader is
// built, so that the core reads no settings of its own; the program reads them with
// FromSettings.
#pragma once

#include <cstdint>

#include "database/index/duplicate_options.h"
#include "database/index/sort_order.h"
#include "foundation/text/stop_word_list.h"

namespace qx {

struct DatabaseDefaults {
    DuplicateOptions duplicateDetection; // "Duplicate Detection"
    StopWordList authorStops;            // "Author Stop List"
    StopWordList genericStops;           // "Generic Stop List"
    SortSpec customSort;                 // "Custom Sort": sort definition 7 and its like
    int languageSortId = 1;              // "Language Sort ID": the collation of a new database
    uint32_t startingRecordId = 0;       // "Starting Record ID"
    uint32_t recordIdIncrement = 0;      // "Record ID Increment"

    // The settings as they stand now.
    static DatabaseDefaults FromSettings();
};

} // namespace qx
