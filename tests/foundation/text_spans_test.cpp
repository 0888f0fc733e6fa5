/*
 * Checks the helpers that find words and tokens in 8-bit text, replace substrings, format hex
 * numbers and look words up without regard to case. The span functions report positions and leave
 * the text alone, while ReplaceAllInString edits its argument in place. The stop word list splits
 * a text into lines and offers a similar lookup by characters and length.
 */
#include "foundation/text/text_spans.h"

#include <gtest/gtest.h>

#include "foundation/text/stop_word_list.h"

namespace qx {
namespace {

TEST(TextSpans, FindNextWordSpan)
{
    struct Case {
        std::string text;
        int start;
        int first;
        int last;
    };
    // Both ends are inclusive here, unlike in TextSpan below. A start inside a word is not moved
    // back: from 3, "foo" gives 3 to 4.
    const Case cases[] = {
        {"ab", 0, 0, 1},          {".,;!", 0, -1, -1},     {"", 0, -1, -1},
        {"  foo, bar", 0, 2, 4},  {"  foo, bar", 5, 7, 9}, {"  foo, bar", 3, 3, 4},
        {"x \xE9t\xE9", 1, 2, 4}, // accented letters belong to the word
        {"a1b2", 0, 0, 3},
    };
    for (const Case& c : cases) {
        // The starting value 7 shows that -1 is really written when no word is found.
        int first = 7, last = 7;
        FindNextWordSpan(c.text.data(), static_cast<int>(c.text.size()), c.start, first, last);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
    // The length limits the search.
    int first, last;
    // Only "abc d" is visible with length 5, so the word ends at 4.
    FindNextWordSpan("abc def", 5, 3, first, last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 4);
}

TEST(TextSpans, TrimmedWordAndTokenSpans)
{
    struct Case {
        std::string text;
        TextSpan trimmed;
        TextSpan word;
        TextSpan token;
    };
    // Spans are half-open. A token may hold blanks and single slashes but ends at a semicolon, a
    // double slash or a line break: "Smith, J." is 3 to 12, where the word stops at 8.
    const Case cases[] = {
        {" \t a b \r\n", {3, 6}, {3, 4}, {1, 7}},
        {" \t\v\f", {4, 4}, {4, 4}, {1, 4}},
        {"", {0, 0}, {0, 0}, {0, 0}},
        {" ;/Smith, J.; Jones, K.", {1, 23}, {3, 8}, {3, 12}},
        {"Smith//Jones", {0, 12}, {0, 5}, {0, 5}},
        {"AC/DC\nnext", {0, 10}, {0, 2}, {0, 5}},
        {"\r\n;;//", {2, 6}, {6, 6}, {6, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimmedSpan(c.text), c.trimmed) << c.text;
        EXPECT_EQ(FirstWordSpan(c.text), c.word) << c.text;
        EXPECT_EQ(FirstTokenSpan(c.text), c.token) << c.text;
    }
}

TEST(TextSpans, ReplaceAllInString)
{
    struct Case {
        std::string text, searched, replacement, result;
    };
    const Case cases[] = {
        {"a^tb^tc", "^t", "\t", "a\tb\tc"},
        {"^^tt", "^t", "", ""}, // an occurrence formed across the edge is replaced too
        {"xx^p", "^p", "\r", "xx\r"},
        {"abc", "", "z", "abc"},     // empty search: nothing
        {"aXa", "a", "aa", "aaXaa"}, // replacement holding the search: one pass, and it ends
        {"none", "q", "r", "none"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Removing the inner "^t" of "^^tt" leaves a new "^t", which goes as well, yet text that
        // was put in is not searched again.
        ReplaceAllInString(text, c.searched, c.replacement);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(TextSpans, HexAndLookups)
{
    // Eight digits and the terminating NUL.
    char buffer[9];
    FormatHexDword(buffer, 0xDEADBEEFul);
    EXPECT_STREQ(buffer, "DEADBEEF");
    EXPECT_EQ(FormatHexDword(0x2A), "0000002A");

    const std::vector<std::string> words = {"the", "\xC9t\xC9", "and"};
    // The length limits the comparison to "THE"; a list entry must match in full, so "an" does not
    // find "and".
    EXPECT_EQ(FindInStringArrayNoCase("THE end", 3, words), 0);
    EXPECT_EQ(FindInStringArrayNoCase("\xE9t\xE9", 3, words), 1);
    EXPECT_EQ(FindInStringArrayNoCase("an", 2, words), -1);
    EXPECT_EQ(FindInStringArrayNoCase("x", 1, {}), -1);
}

TEST(StopWordListTest, BuiltFromLines)
{
    EXPECT_EQ(StopWordList("a\nan\nthe").GetSize(), 3u);
    // Empty text is one empty line, while a null pointer gives no entry.
    EXPECT_EQ(StopWordList("").GetSize(), 1u);
    EXPECT_EQ(StopWordList(static_cast<const char*>(nullptr)).GetSize(), 0u);
    // The blank line keeps its place as an entry, so "the" has index 2.
    const StopWordList list("a\n\nthe");
    ASSERT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list.Find("THE", 3), 2);
    const StopWordList copy = list;
    EXPECT_EQ(copy, list);
}

} // namespace
} // namespace qx
