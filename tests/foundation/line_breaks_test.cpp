// Where a line of styled text may end: blanks, tabs and slashes beside a non-slash; the line
// breaker keeps what fits and ends it at the last such place.
#include <gtest/gtest.h>

#include "foundation/styled_text/line_breaks.h"

namespace qx {
namespace {

TEST(LineBreaks, ASlashBesideAnotherCharacterMayEndALine)
{
    const struct {
        std::u32string text;
        std::size_t at;
        bool may;
    } cases[] = {
        {U"a/b", 1, true},   {U"http://x", 5, true}, {U"http://x", 6, true}, {U"a///b", 2, false},
        {U"a///b", 1, true}, {U"/", 0, false},       {U"/a", 0, true},       {U"a/", 1, true},
        {U"a b", 1, true},   {U"a\tb", 1, true},     {U"a-b", 1, false},     {U"ab", 0, false},
        {U"ab", 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayEndLineAfter(c.text, c.at), c.may)
            << std::string(c.text.begin(), c.text.end()) << " at " << c.at;
}

// Each character 10 pixels wide.
std::vector<int> Extents(std::size_t count)
{
    std::vector<int> widths;
    for (std::size_t i = 1; i <= count; ++i)
        widths.push_back(int(i) * 10);
    return widths;
}

TEST(LineBreaks, ALineEndsAtTheLastPlaceItMayThatFits)
{
    const std::u32string url = U"https://example.org/records/2024";
    const auto end = [&](std::u32string_view text, std::size_t start, int available) {
        return WrappedLineEnd(text, start, Extents(text.size() - start), available);
    };
    // 24 characters fit: "https://example.org/reco" ends after the slash before "records".
    EXPECT_EQ(end(url, 0, 240), 19u);
    // A blank later than the last slash wins, as the last place.
    EXPECT_EQ(end(U"see a/b and more text here", 0, 120), 11u);
    // Nothing to break at: the line ends inside the word, at what fits.
    EXPECT_EQ(end(U"abcdefghijklmnop", 0, 55), 4u);
    // At least one character, however narrow the space.
    EXPECT_EQ(end(U"abc", 0, 3), 0u);
    // The rest fits: the text's last index.
    EXPECT_EQ(end(url, 20, 1000), url.size() - 1);
    // A line break ends the line first.
    const std::u32string broken = std::u32string(U"ab") + kControlLineBreak + U"cd/ef";
    EXPECT_EQ(end(broken, 0, 1000), 2u);
    // From the middle of a text.
    EXPECT_EQ(end(url, 20, 90), 27u);
}

} // namespace
} // namespace qx
