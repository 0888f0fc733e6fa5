// A styled string as UTF-8 text with its style bits marked, for the command-line preview and
// for comparing formatted output in tests: <b>, <i>, <u>, <sup> and <sub> around the runs that
// carry them, a paragraph end (0x0D) as a line end and a tab as "\t". Faces and sizes are left
// out; each run's bytes are read in its own code page.
#pragma once

#include <string>

#include "foundation/styled_string.h"

namespace qx {

std::string StyledToMarkup(const CStyledString& text);

} // namespace qx
