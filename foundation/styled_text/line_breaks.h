// Where the styled-text controls may end a line. Blanks and tabs end lines as in any text; so
// does a "/" beside a character that is not "/", so that a long URL or path wraps after one of
// its slashes rather than inside a word ("https://example.org/a/b" may break after each of its
// slashes; only the middle one of "///" may not). Only where lines break changes: the text
// itself is never touched.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qx {

// The toolkit's mark of a line break inside a paragraph of the control's text.
inline constexpr char32_t kControlLineBreak = 29;

// Whether a line may end after text[i].
bool MayEndLineAfter(std::u32string_view text, std::size_t i);

// The last index of the line that starts at text[start]: the line holds what fits in
// `available` pixels (`extents[k]` is the width of text[start] to text[start + k]; at least one
// character goes on a line) and ends at the last place a line may end, or at a line break
// before it, or inside a word when it has no such place. The last index of the text when the
// rest fits.
std::size_t WrappedLineEnd(std::u32string_view text, std::size_t start,
                           const std::vector<int>& extents, int available);

} // namespace qx
