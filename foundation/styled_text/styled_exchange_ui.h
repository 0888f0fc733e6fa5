// Styled-text exchange with the styled-text control: writing a styled string into a control
// run by run, reading it back, inserting at the selection, and the dialog exchange of styled
// strings and styled numbers.
//
// Faces and sizes equal to the exchange's default font (SetStyledTextDefaultFont) read back
// as default (empty face, size 0), so a string written and read between two calls of
// SetStyledTextDefaultFont comes back with the same bytes and runs (equal neighbouring runs
// merged, a paragraph end in the format of the character before it).
#pragma once

#include <wx/window.h>

#include "foundation/styled_string.h"

namespace qx {

class CPaigeEdit;

// Replaces `string` by the control's text and runs.
void ReadControlStyledText(const CPaigeEdit& control, CStyledString& string);
// Replaces the control's content; caret at 0, modified flag and undo history cleared. An
// empty string leaves the default insertion format.
void SetControlStyledText(CPaigeEdit& control, const CStyledString& string);
// Inserts at the selection (one undo step), caret after it. A run's face and size apply only
// when set and its style bits add to the insertion point's; each run's bytes keep their own
// character set. An empty string only deletes the selection. The modified flag is left alone.
void InsertControlStyledText(CPaigeEdit& control, const CStyledString& string);

// Dialog exchange with the styled-text control `controlId` of `dialog`: saving reads it into
// `value`, loading writes `value`. Single-line controls show tab, line break and paragraph
// end as "^t", "^l" and "^p" (the value itself is never changed by loading).
void DDX_StyledString(wxWindow* dialog, bool saveAndValidate, int controlId, CStyledString& value);
// A number shown as styled text in one format: loading writes the decimal digits in `run`
// (its length set to theirs); saving reads the number at the start of the text (0 when none)
// and the first run (a plain run when there is none).
void DDX_StyledNumber(wxWindow* dialog, bool saveAndValidate, int controlId, unsigned& number,
                      FormatRun& run);

} // namespace qx
