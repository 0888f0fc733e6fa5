// The parts of styled-text exchange that need no window: the process-wide default font that
// decides when a run's face or size is "default" (empty face, size 0), the escapes through
// which single-line controls carry tabs and breaks, and the number form of DDX_StyledNumber.
#pragma once

#include <string>

#include "foundation/styled_string.h"

namespace qx {

inline constexpr const char* kDefaultExchangeFace = "MS Sans Serif";
inline constexpr int kDefaultExchangePointSize = 8;

// The default face becomes `face` ("MS Sans Serif" for null; cut to 31 characters), the
// default size `pointSize` (8 for 0).
void SetStyledTextDefaultFont(const char* face, int pointSize);
// Back to "MS Sans Serif" 8.
void ResetStyledTextDefaultFont();
const std::string& GetStyledTextDefaultFace();
int GetStyledTextDefaultPointSize();

// Tab, line break and paragraph end become "^t", "^l" and "^p", in that order; the escapes
// come out plain (merged only into plain neighbours).
void EscapeLineBreaks(CStyledString& string);
// "^t", "^l" and "^p" become tab, line break and paragraph end.
void UnescapeLineBreaks(CStyledString& string);

// The decimal number at the start of the text, after blanks; 0 when there is none, the
// largest value when it is too long.
unsigned ParseLeadingNumber(const std::string& text);
// The number in decimal as one run of `run`'s format.
CStyledString MakeStyledNumber(unsigned number, const FormatRun& run);
// The format of a styled number read back: its first run, or a plain run over the text.
FormatRun StyledNumberFormat(const CStyledString& string);

} // namespace qx
