/*
 * Feeds call numbers to MakeCallNumberKey and checks the keys three ways: against literal strings,
 * by comparing neighbours as plain strings, and by length for a very long field. The tests share
 * no state.
 */
#include "database/fields/call_number_key.h"

#include <gtest/gtest.h>

#include <string>

namespace qx {
namespace {

struct KeyCase {
    std::string field;
    std::string key;
};

class CallNumberKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(CallNumberKeyTest, GivesKey)
{
    EXPECT_EQ(MakeCallNumberKey(GetParam().field), GetParam().key);
}

// In the "C" keys the whole number is padded on the left to four digits and the fraction on the
// right to eight, so QA76.73 gives 0076 and 73000000. KFN5550 still fits the four digits, while
// KFN55500 does not and falls to an "O" key.
INSTANTIATE_TEST_SUITE_P(
    Fields, CallNumberKeyTest,
    testing::Values(KeyCase{"", ""}, KeyCase{"QA76.73 .C58 1999", "CQA007673000000 C58000000 1999"},
                    KeyCase{"qa76.73 .c58 1999", "CQA007673000000 C58000000 1999"},
                    KeyCase{"595.789 B12a 1999", "D59578900000B12000000A1999"},
                    KeyCase{"QA 76", "CQA007600000000"}, KeyCase{"12/34", "O1234"},
                    KeyCase{"1234", "O1234"}, KeyCase{"Microfilm 1234", "OMICROFILM 1234"},
                    KeyCase{"Ref 123", "D12300000000"}, KeyCase{"KFN5550", "CKFN555000000000"},
                    KeyCase{"KFN55500", "OKFN55500"}, KeyCase{"ABC1", "D00100000000"},
                    KeyCase{"J595", "CJ059500000000"}, KeyCase{"595.7A", "D59570000000"},
                    KeyCase{"595.7 A", "D59570000000A00000000"},
                    // Accented and lower-case letters fold to plain capitals (0xE9 is e-acute).
                    KeyCase{"Micro\xE9tude 1234", "OMICROETUDE 1234"}));

TEST(CallNumberKeyTest, SortsInShelfOrder)
{
    // Padding makes string order agree with number order: 0076 sorts before 0100, although the
    // bare text "100" would sort before "76".
    const char* const shelf[] = {"QA76.73 .C58 1999", "QA76.9 .A1", "QA100", "QB5"};
    for (std::size_t i = 0; i + 1 < std::size(shelf); ++i)
        EXPECT_LT(MakeCallNumberKey(shelf[i]), MakeCallNumberKey(shelf[i + 1])) << shelf[i];
    EXPECT_LT(MakeCallNumberKey("595.12"), MakeCallNumberKey("595.7"));
}

TEST(CallNumberKeyTest, LongFieldGivesBoundedKey)
{
    const std::string field = "QA76 " + std::string(40000, 'X') + " 1999";
    const CallNumberKey key = MakeCallNumberKey(field);
    // The field has 40,010 characters, so the key must stop exactly at the limit and still begin
    // with the class.
    EXPECT_EQ(key.size(), kMaxCallNumberKey);
    EXPECT_EQ(key.substr(0, 7), "CQA0076");
}

} // namespace
} // namespace qx
