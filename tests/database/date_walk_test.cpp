/*
 * Checks the key bounds of the date walks by arithmetic alone, without building any tree. A start
 * key is held against an upper limit and an end key against a floor, with DateValue's comparisons
 * deciding which records must lie inside. A second test also checks that the bounds shut out
 * records that are clearly too early or too late.
 */
#include "database/index/date_walk.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

// The walks' key bounds never lose a record that a date search accepts: for every record date
// and query, an accepted record's start key (for "=", "<", "<=") and end key (for "=", ">",
// ">=") lie within the bounds.
TEST(DateWalkTest, BoundsKeepEveryAcceptedRecord)
{
    const char* records[] = {
        "1990-1995", "1993",    "March 1993",  "1993a",     "1993b",    "Spring 1994",
        "Dec 1993",  "44 B.C.", "100 B.C.",    "1995-1990", "1998-",    "In Press",
        "c1850",     "10",      "Winter 1992", "1999b",     "1992 Nov", "500 B.C.-44 B.C."};
    const char* queries[] = {"1993",     "1992",  "1991",    "1994-1998", "March 1993",
                             "1993a",    "1993b", "50 B.C.", "1990-1980", "In Press",
                             "Dec 1993", "10",    "1 B.C.",  "Fall 1993"};
    for (const char* recordText : records) {
        const DateValue record(recordText);
        // Year 0 means no year was found; such a date is not indexed, so its keys would prove
        // nothing here.
        ASSERT_NE(record.start.year, 0) << recordText;
        const uint32_t startKey = DateIndexKey(record.start);
        const uint32_t endKey = DateIndexKey(record.end);
        for (const char* queryText : queries) {
            const DateValue query(queryText);
            const auto startWithin = [&](const DatePart& bound) {
                // The limit itself is already outside, hence the strict comparison.
                return startKey < DateStartKeyLimit(bound);
            };
            // The second half admits the low keys at the front of the tree. Without it
            // "1995-1990", whose end part has no year, would be lost for ">" 1994.
            const bool endWithin =
                endKey >= DateEndKeyFloor(query.start) || endKey < kDateFrontKeyLimit;
            const std::string label = std::string(recordText) + " vs " + queryText;
            if (record.Matches(query)) {
                // A match needs both ends: the record may not start past the query's upper bound
                // nor end before the query's start.
                EXPECT_TRUE(startWithin(DateQueryUpperBound(query)) && endWithin) << "= " << label;
            }
            if (record.IsBefore(query.start) || record.IsBeforeOrSame(query.start)) {
                EXPECT_TRUE(startWithin(query.start)) << "< " << label;
            }
            if (record.IsAfter(query) || record.IsAfterOrSame(query)) {
                EXPECT_TRUE(endWithin) << "> " << label;
            }
        }
    }
}

TEST(DateWalkTest, RangeOfTheExample)
{
    // 1990-1995 is a candidate for "=" 1993, ">" 1992, "<" 1991 and "=" 1994-1998, and not for
    // "<" 1989 or ">" 1996.
    const DateValue record("1990-1995");
    const uint32_t start = DateIndexKey(record.start);
    const uint32_t end = DateIndexKey(record.end);
    EXPECT_LT(start, DateStartKeyLimit(DateValue("1993").start));
    EXPECT_GE(end, DateEndKeyFloor(DateValue("1993").start));
    EXPECT_GE(end, DateEndKeyFloor(DateValue("1992").start));
    EXPECT_LT(start, DateStartKeyLimit(DateValue("1991").start));
    // For a range query the limit comes from its upper bound. Taken from the start 1994, it would
    // lose a record of 1996 that lies inside 1994-1998.
    EXPECT_LT(start, DateStartKeyLimit(DateQueryUpperBound(DateValue("1994-1998"))));
    EXPECT_GE(end, DateEndKeyFloor(DateValue("1994-1998").start));
    // These two checks fail if the bounds are so wide that they let every key in.
    EXPECT_GE(start, DateStartKeyLimit(DateValue("1989").start));
    EXPECT_LT(end, DateEndKeyFloor(DateValue("1996").start));
}

} // namespace
} // namespace qx
