// Stored text shown in a list cell: plain, in the list's own font, yet with each run still read
// in its own code page (a Polish or Chinese name keeps its letters).
#pragma once

#include "foundation/styled_string.h"

namespace qx {

// The text in runs that keep only their character and source sets (no styles, size or face);
// neighbouring runs of one set merge, and the runs cover the text exactly whatever the
// lengths the given runs claim.
CStyledString PlainInOwnCodePages(const CStyledString& text);

} // namespace qx
