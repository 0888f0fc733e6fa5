/*
 * Checks how record ID text becomes a number and which ID lengths pass: 1 to 20 characters.
 */
#include "database/record_id.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

TEST(RecordIdTest, ParsesNumericValue)
{
    // A number too big for int32_t gives 10, but leading zeros do not count against it:
    // 02147483647 has eleven digits and still gives 2147483647.
    const struct {
        std::string text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"0042", 42},
        {"12a", 0},
        {"000", 0},
        {"-5", 0},
        {" 7", 0},
        {"2147483647", 2147483647},
        {"02147483647", 2147483647},
        {"2147483648", 10},
        {"12345678901", 10},
        {"99999999999999999999", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRecordIdNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(RecordIdTest, ChecksLength)
{
    EXPECT_FALSE(CheckRecordId(""));
    EXPECT_TRUE(CheckRecordId("1"));
    EXPECT_TRUE(CheckRecordId(std::string(20, 'a')));
    EXPECT_FALSE(CheckRecordId(std::string(21, 'a')));
}

} // namespace
} // namespace qx
