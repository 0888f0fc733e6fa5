// The candidate walks of the date index as key bounds.
//
// The date index keeps two trees of packed date keys (PackDateKey without the day): start
// keys and end keys. A search first collects candidates from them and then tests each record,
// so a walk may take too many keys but must never miss one whose record the test accepts.
// Three kinds of keys break a walk that compares years and stops at the first failing key:
// B.C. keys (bit 31 clear) sort before every other key whatever their year; within a year keys
// sort by letter before month; and a range whose end lies before its start keeps an end part
// of year 0. So the walks take every key of the boundary year, and the end-key walks always
// take the keys below kDateFrontKeyLimit (B.C. dates and year-0 end parts).
#pragma once

#include <cstdint>

#include "database/fields/date_value.h"

namespace qx {

inline constexpr uint32_t kDateFrontKeyLimit = 0x80010000u;
// Years from this one on share the index's largest key year.
inline constexpr uint16_t kLargestDateKeyYear = 0x7FFF;

// The index key of a date part. A year too large for the key's 15 bits is kept as the
// largest one, so that keys keep the order of the years the tests compare.
uint32_t DateIndexKey(const DatePart& part);

// Start keys below this limit are candidates for "=", "<" and "<=" bounded above by q.
uint64_t DateStartKeyLimit(const DatePart& q);
// End keys at or above this floor, and every end key below kDateFrontKeyLimit, are
// candidates for "=", ">" and ">=" bounded below by q.
uint32_t DateEndKeyFloor(const DatePart& q);
// The upper bound of an "=" query: its end part, or its start part when the query is not a
// range or its end lies before its start.
const DatePart& DateQueryUpperBound(const DateValue& query);

} // namespace qx
