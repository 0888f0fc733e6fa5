// The date comparisons of a search answered from the date index alone, for a year alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/search/search_nodes.h"
#include "database/search/search_text_match.h"

namespace qx {

class DateIndex;

// Years from this one on share the index's largest key year.
inline constexpr uint16_t kLargestDateKeyYear = 0x7FFF;

// The records whose dates in fields 12, 20 and 21 satisfy "<", "<=", ">" or ">=" the year
// (below kLargestDateKeyYear) as the record test compares them: "<" and "<=" the start year,
// ">" and ">=" the last year (the end of a range), whatever the era. Sure from the keys' years;
// undecided only the records with a date whose end the index keeps as year 0 (a range written
// end first: the test compares its start). Keys that lie in `workerLeaves` leaves or more are
// read on worker threads from copies of the leaves (stored_set_range.h), with the same answer.
SearchAnswer DateYearAnswer(DateIndex& dates, SearchCompare op, uint16_t year,
                            size_t workerLeaves = SIZE_MAX);

} // namespace qx
