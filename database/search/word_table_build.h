// The build of the term indexes' word tables (term_index.h, term_word_table.h) in slices on the
// main thread, between the user's commands: a search never waits for one. A truncated word
// search of an index's fields starts the build; until it finishes, such searches take the
// key and record-test path. The records are read in ascending number from the lowest cursor of
// the builds under way, a batch at a time, each fed to every index building; the indexes keep
// the tables up with every change in between (see TermIndex).
//
// Slices run on the main thread rather than on a worker: the stored records are read through
// the page cache and the record tree, which the main thread changes at any time, and a table
// kept exact needs each record read in the same state its index changes are applied to.
#pragma once

#include <chrono>

namespace qx {

class SearchSource;

// Starts the build of every word table of the source's database not built or being built, as
// a truncated search of their fields would: for a window where searches are about to be typed.
void StartWordTables(SearchSource& source);

// Whether any term index of the source's database is building its word table.
bool WordTablesBuilding(SearchSource& source);

// Reads records into the tables being built for about `budget` (checked after each batch of
// a few hundred records), finishing each build that has read every record. True while a build
// remains. A record that cannot be read (damage) drops the builds under way and the error
// propagates: the search that started them meets it again on its own path.
bool BuildWordTablesSlice(SearchSource& source, std::chrono::steady_clock::duration budget);

} // namespace qx
