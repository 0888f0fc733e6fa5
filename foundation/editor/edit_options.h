// What the editor options dialog computes without a window: the colour palette it offers, the
// palette colour nearest to a class colour, and the font sample text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qx {

inline constexpr int kEditorPaletteSize = 20;
// The colours offered for a colour class, as COLORREF (0x00BBGGRR), in order: the twenty
// static colours of the classic system palette.
const std::array<std::uint32_t, kEditorPaletteSize>& EditorPalette();
// The index of the palette colour nearest to `colour` by the sum of squared differences of red,
// green and blue; the first wins a tie.
int NearestPaletteIndex(std::uint32_t colour);

// "%s, %d pt": the face and the point size of a font height at `dpi` (-13 at 96 -> 10 pt).
std::string FontSampleText(const std::string& face, int height, int dpi);
// The font height (negative: character height in pixels) of a point size at `dpi`.
int FontHeightOfPoints(int points, int dpi);

} // namespace qx
