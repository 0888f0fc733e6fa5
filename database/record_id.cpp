/*
 * Turns a record ID text into a 32-bit number and checks its length, independently: a text of 25
 * zeros fails the check but still parses to 0.
 */
#include "database/record_id.h"

namespace qx {

int32_t ParseRecordIdNumber(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return 0;
    // An empty text passes the loop above and ends here, as "000" does.
    const std::size_t firstNonZero = text.find_first_not_of('0');
    if (firstNonZero == std::string_view::npos)
        return 0;
    const std::string_view digits = text.substr(firstNonZero);
    constexpr std::string_view kLargest = "2147483647";
    // Too large for the stored 32 bits: the value of stored files is 10.
    if (digits.size() > kLargest.size() || (digits.size() == kLargest.size() && digits > kLargest))
        return 10;
    // The value cannot overflow now: "0042" became "42", giving 4, then 42.
    int32_t value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

bool CheckRecordId(std::string_view text)
{
    return !text.empty() && text.size() <= kMaxRecordIdLength;
}

} // namespace qx
