// The style editor's formatting rules over a selection's style bits (the styled-text control's
// bits: 1 bold, 2 italic, 4 underline, 0x1000 superscript, 0x2000 subscript), given the bits at
// the selection and the mask of the bits that are the same over all of it.
//
// The requests these functions answer are handed to PaigeSetStyleBits, whose rule
// (ComputeStyleChange) clears a requested bit that is already set over the whole selection.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/styled_text/style_bits.h"

namespace qx {

// A three-state check box: unchecked, checked, or mixed over the selection.
enum class TriState : int { Off = 0, On = 1, Mixed = 2 };

// The state a formatting command or check box shows for `bit`.
TriState StyleBitState(std::uint32_t bit, std::uint32_t bits, std::uint32_t uniform);

// The mask a toggle of `bit` applies under: superscript and subscript share 0x3000, so setting
// one clears the other and clearing one clears both.
std::uint32_t ToggleMask(std::uint32_t bit);

// Vertical position of the Font sheet: 0 normal, 1 superscript, 2 subscript.
enum class TextPosition : int { Normal = 0, Superscript = 1, Subscript = 2 };

// Subscript when the subscript bit is on or mixed, else superscript when that one is, else
// normal.
TextPosition TextPositionOf(std::uint32_t bits, std::uint32_t uniform);

struct FontSheetChoices {
    TriState bold = TriState::Mixed;
    TriState italic = TriState::Mixed;
    TriState underline = TriState::Mixed;
    TextPosition position = TextPosition::Normal;
};

// What the Font sheet applies: a checked box sets its bit over the whole selection, even one
// that is partly set; an unchecked box clears it; a mixed box leaves it. The position always
// decides both superscript and subscript. The answer is the request for PaigeSetStyleBits:
// bits that are already right over the whole selection are left out of its mask, so that
// rule never turns them off.
StyleChange FontSheetStyleRequest(const FontSheetChoices& choices, std::uint32_t bits,
                                  std::uint32_t uniform);

// What the Font & Size page of a styled-text window edits.
struct FontSheetData {
    std::string face;          // of the selection; empty when it is mixed or to be left
    int pointSize = 0;         // 0: mixed, or left as it is
    FontSheetChoices choices;  // bold, italic, underline
    std::int32_t position = 0; // a TextPosition
    std::string defaultFace;   // default font of the style windows
    int defaultPointSize = 10;
};

} // namespace qx
