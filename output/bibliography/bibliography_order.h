// The order a database's bibliography lists its records in (printed, previewed, saved or
// copied formatted): the layout's reference-list order, one of the database's sort orders.
//
// An order with an author key files entries as a copy-editor reads them, as the reference
// lists of manuscripts do (reference_list_names.h): names as the style prints them, so that
// "King, M." comes before "King, M. L." where initials print, and a work without an author
// under its title (or the style's text for a missing author). Such an order is sorted for each
// output run into a temporary list of its own, from the records as stored: the database's sort
// index of that order, which the record list shows, is neither used nor changed. Every other
// key of the order, its directions and its options stay as the sort index has them. An order
// without an author key walks the database's sort index (built first when needed).
#pragma once

#include "database/index/sorted_record_list.h"

namespace qx {

class COutputStyleDoc;
class DBDocument;
class RecordSet;
class SortSpec;

// True when a key of the order files by author names (the author role, author-or-title, or
// an author field itself).
bool OrdersByAuthor(const SortSpec& spec);

struct BibliographyOrder {
    SortedRecordListRef list; // null when the order could not be made
    // The list was sorted for this run: it follows no later change of the records, so the
    // next run sorts again.
    bool sortedForRun = false;
};

// The list to walk for `records` in sort order `order` of the document. Sorting for the run
// reads every record of the set once under a progress window ("Sorting Database..."), holding
// the database busy meanwhile; a record no longer in the database is left out. The list is
// null when Stop was pressed, or the database's index could not be built.
BibliographyOrder PrepareBibliographyOrder(DBDocument& document, const RecordSet& records,
                                           unsigned order, const COutputStyleDoc* style);

} // namespace qx
