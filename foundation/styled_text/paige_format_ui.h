// The formatting functions of the styled-text control: read and change the face, size and
// style bits of the selection, or of a given range, of a control's text. Ranges are stored
// byte offsets [start, end); a null range means the selection. With an empty selection the
// change applies to the insertion point: the next typed text takes it.
//
// Changes are undoable (one step each) and send the control's change notification.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/window/font_settings.h"

namespace qx {

class CPaigeEdit;

struct PaigeRange {
    int start = 0;
    int end = 0;
};

// Applies the face and character set; set 1 keeps each run's set except that a symbol face
// gives the symbol set and a symbol run given another face returns to set 0. A run whose set
// changes keeps its bytes, which then read in the new set (as choosing the font of stored
// text always did).
void PaigeApplyLogFont(CPaigeEdit* text, const LogFont& font, const PaigeRange* range, bool redraw);
// Moves the selection to the given set when its face exists there; a symbol selection, or one
// already in that set, is left alone.
void PaigeMatchKeyboardCharset(CPaigeEdit* text, std::uint8_t charSet);
// The plain face of the selection; true when one face covers it all.
bool PaigeGetFaceName(CPaigeEdit* text, std::string& face);
void PaigeSetPointSize(CPaigeEdit* text, int points, const PaigeRange* range, bool redraw);
// The point size of the selection; true when it is the same throughout.
bool PaigeGetPointSize(CPaigeEdit* text, int& points);
// The style bits of the selection (those of its first character) and the mask of the bits
// that are the same over all of it.
void PaigeGetStyleBits(CPaigeEdit* text, std::uint32_t& bits, std::uint32_t& uniform);
// Sets the bits under the mask by the toggle rule of ComputeStyleChange (bits 0 under all
// ones makes the text plain).
void PaigeSetStyleBits(CPaigeEdit* text, std::uint32_t bits, std::uint32_t mask,
                       const PaigeRange* range, bool redraw);

} // namespace qx
