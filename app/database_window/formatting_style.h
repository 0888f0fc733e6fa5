// The output style a database window formats with (preview pane, Copy Special): the style
// document the program has open for that file, so edits not yet saved show, else the file read
// without a window, read-only.
#pragma once

#include <string>

#include "foundation/file_based_document.h"

namespace qx {

class COutputStyleDoc;

// Holds the style of `path`; empty when it cannot be opened (reported when it could not be
// read). `style` is set to the held document.
DocumentRef OpenFormattingStyle(const std::string& path, COutputStyleDoc*& style);

} // namespace qx
