// What a window that opens the Insert Term dialog gives it: where a chosen term (or note) goes.
#pragma once

#include "foundation/styled_string.h"

namespace qx {

class TermInsertTarget {
public:
    virtual ~TermInsertTarget() = default;
    // Inserts the term or note, with its runs, into the caller's text.
    virtual void InsertTerm(const CStyledString& text) = 0;
};

} // namespace qx
