/*
 * Converts by three replacements in a row, none of which produces text that a later one looks for:
 * "a", tab, "b", line feed becomes "a^tb^l" and converts back.
 */
#include "foundation/views/escaped_text.h"

#include "foundation/text/text_spans.h"

namespace qx {

std::string EscapeControlCharacters(std::string text)
{
    ReplaceAllInString(text, "\t", "^t");
    ReplaceAllInString(text, "\n", "^l");
    ReplaceAllInString(text, "\r", "^p");
    return text;
}

std::string UnescapeControlCharacters(std::string text)
{
    ReplaceAllInString(text, "^t", "\t");
    ReplaceAllInString(text, "^l", "\n");
    ReplaceAllInString(text, "^p", "\r");
    return text;
}

} // namespace qx
