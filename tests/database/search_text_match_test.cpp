// The text tests of the search nodes on every byte value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "database/search/search_text_match.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

// The quick look for a term in unfolded text answers as folding the text and searching it,
// for every pair of bytes, alone and after another letter (accents, caron letters, curly
// quotes and bytes that fold to nothing else included).
TEST(SearchTextMatch, FoldedTextHoldsAsTheFoldedCopy)
{
    const char* const terms[] = {"S", "SC", "CH", "AE", "'", "\"S", "Y"};
    for (const std::string term : terms) {
        for (int x = 0; x < 256; ++x) {
            for (int y = 0; y < 256; ++y) {
                for (const std::string& text :
                     {std::string{static_cast<char>(x), static_cast<char>(y)},
                      std::string{'z', static_cast<char>(x), static_cast<char>(y)}}) {
                    const bool expected = FoldText(text).find(term) != std::string::npos;
                    ASSERT_EQ(FoldedTextHolds(text, term), expected)
                        << term << " in bytes " << x << ", " << y << " (" << text.size() << ")";
                }
            }
        }
    }
}

// Every byte value at every place of texts longer than eight bytes, alone and starting the
// term, with and without a byte above 127 elsewhere.
TEST(SearchTextMatch, FoldedTextHoldsAtEveryPlace)
{
    for (const std::string filler : {"xxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxx\xE9x"}) {
        for (int b = 0; b < 256; ++b) {
            for (size_t at = 0; at < filler.size(); ++at) {
                for (const char* rest : {"", "CH", "ch"}) {
                    std::string text = filler;
                    text.replace(at, std::min(text.size() - at, 1 + std::strlen(rest)),
                                 static_cast<char>(b) + std::string(rest));
                    for (const std::string term : {"S", "SCH", "X", "E"}) {
                        const bool expected = FoldText(text).find(term) != std::string::npos;
                        ASSERT_EQ(FoldedTextHolds(text, term), expected)
                            << term << ": byte " << b << " at " << at << " of " << text.size();
                    }
                }
            }
        }
    }
}

TEST(SearchTextMatch, FoldedTextHoldsEdges)
{
    struct Case {
        std::string text, term;
        bool holds;
    };
    const Case cases[] = {
        {"", "", true}, // as find: the empty term is in every text
        {"abc", "", true},
        {"", "A", false},
        {"ab", "ABC", false},       // term longer than the text
        {"xxab", "ABC", false},     // a start that runs off the end
        {"aab", "AB", true},        // a false start just before the match
        {"\x8A\xC7h", "SCH", true}, // S caron, C cedilla
        {"\232ch", "SCH", false},   // small s caron stays itself
        {std::string("a\0b", 3), "AB", false},
        {std::string("a\0b", 3), std::string("\0B", 2), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldedTextHolds(c.text, c.term), c.holds) << c.text << " / " << c.term;
}

} // namespace
} // namespace qx
