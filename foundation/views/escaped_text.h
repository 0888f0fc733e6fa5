// The escapes by which a single-line field shows and accepts control characters: "^t" for a
// tab, "^l" for a line feed and "^p" for a carriage return. Any other "^" sequence is text.
#pragma once

#include <string>

namespace qx {

// Every tab, then every line feed, then every carriage return written as its escape.
std::string EscapeControlCharacters(std::string text);
// Every "^t", then every "^l", then every "^p" turned back into its character.
std::string UnescapeControlCharacters(std::string text);

} // namespace qx
