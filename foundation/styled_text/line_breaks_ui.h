// Lines of the styled-text controls that may end after a slash (line_breaks.h). The toolkit
// breaks lines at blanks and tabs only and offers no hook into its line breaker, so after each
// layout the paragraphs it had to break inside a word are broken again here: their lines are
// laid anew, each ending at the last place a line may end, and the paragraphs below move by
// the height gained or lost. The text and its positions stay as they are; only the lines
// (what is drawn where, and where the caret goes) change.
#pragma once

class wxDC;
class wxRichTextDrawingContext;
class wxRichTextParagraphLayoutBox;

namespace qx {

// Call after every layout of `box`, with the context and drawing context of that layout.
void BreakLinesAfterSlashes(wxRichTextParagraphLayoutBox& box, wxDC& dc,
                            wxRichTextDrawingContext& context);

} // namespace qx
