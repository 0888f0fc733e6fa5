/*
 * Checks that the date index's walks return at least the records that each comparison operator
 * accepts. Records added through the base fixture are filed by start date in one tree and by end
 * date in another, and Candidate runs one walk into a fresh set and looks for a record number
 * there. The broad test takes DateValue's own comparisons as the reference. A candidate that turns
 * out not to match is allowed, but an accepted record that is no candidate fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/index/date_walk.h"
#include "tests/database/index_key_file.h"

namespace qx {
namespace {

class DateIndexTest : public test::IndexTestBase {
protected:
    DBRecord& AddDate(int32_t n, int field, const char* date)
    {
        return Add(n, {{field, CStyledString(date)}});
    }
    // Text other than the first four operators falls through to the walk for ">=", so a mistyped
    // operator is not reported.
    bool Candidate(const char* op, const char* query, int32_t n)
    {
        RecordSet set;
        const DateValue q(query);
        // Copied to a std::string because == on two char pointers would compare addresses, not
        // text.
        const std::string o = op;
        if (o == "=")
            file.date.FindOverlapping(q, allRecords, set);
        else if (o == "<")
            file.date.FindBefore(q, allRecords, set);
        else if (o == "<=")
            file.date.FindBeforeOrSame(q, allRecords, set);
        else if (o == ">")
            file.date.FindAfter(q, allRecords, set);
        else
            file.date.FindAfterOrSame(q, allRecords, set);
        return set.Contains(n);
    }
};

TEST_F(DateIndexTest, RangeIsKeptUnderItsStartAndEndYears)
{
    AddDate(1, 12, "1990-1995");
    RecordSet set;
    ASSERT_TRUE(file.date.StartTree().ReadObject(set, DateIndexKey(DateValue("1990").start)));
    EXPECT_TRUE(set.Contains(1));
    ASSERT_TRUE(file.date.EndTree().ReadObject(set, DateIndexKey(DateValue("1995").start)));
    EXPECT_TRUE(set.Contains(1));

    struct Case {
        const char* op;
        const char* query;
        bool candidate;
    };
    // The start 1990 decides "<" and the end 1995 decides ">": "<" 1989 fails because 1990 is
    // later, and "=" 1996 fails because 1995 is earlier. A query without a year rules nothing out,
    // so the last two cases expect the record.
    const Case cases[] = {{"=", "1993", true},      {">", "1992", true},  {"<", "1991", true},
                          {"=", "1994-1998", true}, {"=", "1996", false}, {"=", "1980-1989", false},
                          {"<", "1989", false},     {">", "1996", false}, {">=", "1995", true},
                          {"<=", "1990", true},     {"=", "", true},      {"<", "no year", true}};
    for (const Case& c : cases)
        EXPECT_EQ(Candidate(c.op, c.query, 1), c.candidate) << c.op << " " << c.query;
}

TEST_F(DateIndexTest, TextWithoutAYearIsNotIndexedAndRemovalEmptiesTheTrees)
{
    AddDate(1, 20, "In preparation");
    EXPECT_EQ(file.date.StartTree().ObjectCount(), 0u);
    // The references a and b are used again after later adds, so the test relies on Add returning
    // references that stay valid.
    DBRecord& a = AddDate(2, 12, "March 1993");
    DBRecord& b = AddDate(3, 21, "March 1993");
    DBRecord& c = AddDate(4, 20, "1993");
    file.date.RemoveRecord(a); // record 3 keeps the key of March 1993
    // The two March 1993 records share one object and plain 1993 has its own, so the count goes 2,
    // 1, 0 as the records leave.
    EXPECT_EQ(file.date.StartTree().ObjectCount(), 2u);
    file.date.RemoveRecord(b);
    EXPECT_EQ(file.date.StartTree().ObjectCount(), 1u);
    file.date.RemoveRecord(c);
    EXPECT_EQ(file.date.StartTree().ObjectCount(), 0u);
    EXPECT_EQ(file.date.EndTree().ObjectCount(), 0u);
}

// The candidates of every operator hold every record that the operator's test accepts:
// B.C. dates, ranges written backwards (their end part has no year), letters and months of
// the boundary year, seasons and years too large for the key's 15 bits included.
TEST_F(DateIndexTest, CandidatesNeverMissAnAcceptedRecord)
{
    const char* dates[] = {
        "1990-1995", "1993",      "March 1993",  "1993a",     "1993b",    "Spring 1994",
        "Dec 1993",  "44 B.C.",   "100 B.C.",    "1995-1990", "1998-",    "In Press",
        "c1850",     "10",        "Winter 1992", "1999b",     "1992 Nov", "500 B.C.-44 B.C.",
        "1993c Feb", "2001-1999", "40000",       "1993-40000"};
    int32_t n = 0;
    for (const char* date : dates) {
        // The position in dates is the record number. Even numbers go to field 12 and odd ones to
        // field 20, so both fields feed the same trees.
        AddDate(n, n % 2 ? 20 : 12, date);
        ++n;
    }

    const char* queries[] = {
        "1993",    "1992",      "1991",      "1994-1998",       "March 1993", "1993a",  "1993b",
        "50 B.C.", "1990-1980", "In Press",  "Dec 1993",        "10",         "1 B.C.", "Fall 1993",
        "2000",    "1993 Jan",  "1999-2001", "300 B.C.-1 B.C.", "10000",      "33000",  "50000"};
    for (const char* queryText : queries) {
        const DateValue query(queryText);
        for (int32_t i = 0; i < n; ++i) {
            const DateValue record(dates[i]);
            const std::string label = std::string(dates[i]) + " vs " + queryText;
            // Only this direction is checked: an accepted record must be a candidate. The reverse
            // need not hold, because the walks work on coarser bounds.
            if (record.Matches(query)) {
                EXPECT_TRUE(Candidate("=", queryText, i)) << "= " << label;
            }
            // "<" and "<=" look at the query's start alone, while ">" and ">=" below take the
            // whole query.
            if (record.IsBefore(query.start)) {
                EXPECT_TRUE(Candidate("<", queryText, i)) << "< " << label;
            }
            if (record.IsBeforeOrSame(query.start)) {
                EXPECT_TRUE(Candidate("<=", queryText, i)) << "<= " << label;
            }
            if (record.IsAfter(query)) {
                EXPECT_TRUE(Candidate(">", queryText, i)) << "> " << label;
            }
            if (record.IsAfterOrSame(query)) {
                EXPECT_TRUE(Candidate(">=", queryText, i)) << ">= " << label;
            }
        }
    }
    // B.C. dates are candidates for every "="; a range written backwards keeps an end part
    // without a year, yet its start year makes it a candidate for ">"; an A.D. date far from
    // the query is not a candidate.
    EXPECT_TRUE(DateValue("1995-1990").IsAfter(DateValue("1994")));
    // Record numbers here are positions in dates: 1 is "1993", 7 is "44 B.C." and 9 is
    // "1995-1990". An entry inserted before them would shift these checks to other records.
    EXPECT_TRUE(Candidate("=", "1950", 7));
    EXPECT_TRUE(Candidate(">", "1994", 9));
    EXPECT_TRUE(Candidate("=", "1995", 9));
    EXPECT_FALSE(Candidate("=", "1950", 1));
    EXPECT_FALSE(Candidate(">", "1996", 1));
}

} // namespace
} // namespace qx
