// TextOutputWriter: writes formatted output as plain text. Line breaks and paragraph ends
// become CR LF, a paragraph with space after gets its blank lines (SpaceAfterHalfLines, half a
// line rounded up: 1, 2 and 2 for the codes 1 to 3), and tabs, page breaks and all other bytes
// pass through unchanged. Styles are dropped.
#pragma once

#include "output/file_output_writer.h"

namespace qx {

class TextOutputWriter : public FileOutputWriter {
public:
    // Completes and closes an owned output file; an attached file stays open.
    void EndOutput() override;
    void WriteRun(const char* text, int length) override;
};

} // namespace qx
