// TextOutputWriter: writes formatted output as plain text in UTF-8 (each piece read in the code
// page of its character set). Line breaks and paragraph ends become CR LF, a paragraph with
// space after gets its blank lines (SpaceAfterHalfLines, half a line rounded up: 1, 2 and 2
// for the codes 1 to 3), and tabs and page breaks pass through unchanged. Styles are dropped.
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
