/*
 * Rebuilds a styled string run by run, dropping its looks and keeping its character sets.
 */
#include "foundation/plain_runs.h"

#include <algorithm>
#include <string>

namespace qx {

CStyledString PlainInOwnCodePages(const CStyledString& text)
{
    CStyledString plain;
    int at = 0;
    for (const FormatRun& run : text.GetRuns()) {
        // With 10 characters of which 8 are used, a run claiming 5 gets 2, and a negative length
        // becomes 0.
        const int length = std::clamp(run.length, 0, text.GetLength() - at);
        plain.AppendRun(text.GetText().data() + at, length,
                        FormatRun(0, 0, std::string(), length, run.charSet, run.sourceSet));
        at += length;
    }
    // Text that no run covers gets a default run.
    if (at < text.GetLength())
        plain.AppendRun(text.GetText().data() + at, text.GetLength() - at, FormatRun());
    return plain;
}

} // namespace qx
