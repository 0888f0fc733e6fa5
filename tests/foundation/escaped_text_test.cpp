// The "^t", "^l" and "^p" escapes of single-line fields.
#include <gtest/gtest.h>

#include "foundation/views/escaped_text.h"

namespace qx {
namespace {

TEST(EscapedText, Tables)
{
    struct Case {
        const char* shown; // what the field shows and the user types
        const char* value; // the string behind it
    };
    const Case both_ways[] = {
        {"a^tb", "a\tb"}, {"^p^l", "\r\n"},   {"^t^t^l^p", "\t\t\n\r"}, {"plain", "plain"},
        {"", ""},         {"^x^T^", "^x^T^"}, // other letters, capitals and a lone caret are text
    };
    for (const Case& c : both_ways) {
        EXPECT_EQ(UnescapeControlCharacters(c.shown), c.value) << c.shown;
        EXPECT_EQ(EscapeControlCharacters(c.value), c.shown) << c.shown;
    }
    // Typed escapes next to carets: each "^t" is one tab.
    EXPECT_EQ(UnescapeControlCharacters("^^t"), "^\t");
    EXPECT_EQ(UnescapeControlCharacters("a^tb^lc^pd"), "a\tb\nc\rd");
}

} // namespace
} // namespace qx
