/*
 * Answers at once from the box's button type, without reading any input.
 */
#include "platform/console_prompt.h"

#include <cstdio>

namespace qx {

int ConsolePrompt::Show(const std::string& text, unsigned style, unsigned)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
}

} // namespace qx
