// The main toolbar's font boxes (foundation/views/font_boxes.h) over a styled-text control:
// what they show for its selection, and a box's choice applied to it. The views that take the
// boxes (record window, style editor, search text) call these from their command handlers.
#pragma once

namespace qx {

class CCmdUI;
class CPaigeEdit;

// Applies the text chosen in box `id` (ID_FONT_NAME: a face in the default character set;
// ID_FONT_SIZE: a point size) to the selection of `edit`, or to its insertion point when
// nothing is selected. False, and `edit` unchanged, when no box sent the command or its text
// is no face or size.
bool ApplyFontBoxChoice(CPaigeEdit& edit, unsigned id);

// Sets the text (UTF-8) of box `id` from the selection of `edit`: its face, or its point size;
// empty when the selection holds several.
void ShowFontBoxState(CPaigeEdit& edit, unsigned id, CCmdUI& ui);

} // namespace qx
