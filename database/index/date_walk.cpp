#include "database/index/date_walk.h"

namespace qx {
namespace {
constexpr uint32_t kNotBeforeChrist = 0x80000000u;
constexpr int kYearShift = 16;

uint32_t KeyYear(const DatePart& part)
{
    return part.year < kLargestDateKeyYear ? part.year : kLargestDateKeyYear;
}
} // namespace

uint32_t DateIndexKey(const DatePart& part)
{
    DatePart saturated = part;
    saturated.year = static_cast<uint16_t>(KeyYear(part));
    return PackDateKey(saturated, false);
}

uint64_t DateStartKeyLimit(const DatePart& q)
{
    // Every key of q's year, whatever its letter and month, and every B.C. key.
    return kNotBeforeChrist + ((static_cast<uint64_t>(KeyYear(q)) + 1) << kYearShift);
}

uint32_t DateEndKeyFloor(const DatePart& q)
{
    // Any A.D. date is after a B.C. bound.
    if (q.era == kEraBC)
        return 0;
    return kNotBeforeChrist | (KeyYear(q) << kYearShift);
}

const DatePart& DateQueryUpperBound(const DateValue& query)
{
    if (query.range && DateIndexKey(query.end) >= DateIndexKey(query.start))
        return query.end;
    return query.start;
}

} // namespace qx
