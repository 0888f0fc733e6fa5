/*
 * Supplies the palette, the nearest-colour search and the conversions between font height and
 * point size. The two conversions are inverses up to rounding.
 */
#include "foundation/editor/edit_options.h"

#include "foundation/editor/colour_classes.h"
#include "foundation/tasks/progress.h"

namespace qx {

const std::array<std::uint32_t, kEditorPaletteSize>& EditorPalette()
{
    static const std::array<std::uint32_t, kEditorPaletteSize> palette = {
        MakeColour(0, 0, 0),       MakeColour(128, 0, 0),     MakeColour(0, 128, 0),
        MakeColour(128, 128, 0),   MakeColour(0, 0, 128),     MakeColour(128, 0, 128),
        MakeColour(0, 128, 128),   MakeColour(192, 192, 192), MakeColour(192, 220, 192),
        MakeColour(166, 202, 240), MakeColour(255, 251, 240), MakeColour(160, 160, 164),
        MakeColour(128, 128, 128), MakeColour(255, 0, 0),     MakeColour(0, 255, 0),
        MakeColour(255, 255, 0),   MakeColour(0, 0, 255),     MakeColour(255, 0, 255),
        MakeColour(0, 255, 255),   MakeColour(255, 255, 255),
    };
    return palette;
}

// Compares squared distances over the whole palette, with -1 meaning no entry measured yet. For
// (130, 0, 0), black scores 16900 and entry 1, (128, 0, 0), scores 4, so the answer is 1.
int NearestPaletteIndex(std::uint32_t colour)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kEditorPaletteSize; ++i) {
        const std::uint32_t entry = EditorPalette()[static_cast<size_t>(i)];
        const long dr = long(ColourRed(entry)) - ColourRed(colour);
        const long dg = long(ColourGreen(entry)) - ColourGreen(colour);
        const long db = long(ColourBlue(entry)) - ColourBlue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::string FontSampleText(const std::string& face, int height, int dpi)
{
    return face + ", " + std::to_string(-MulDiv(height, 72, dpi)) + " pt";
}

// MulDiv rounds to the nearest integer: 10 points at 96 is 13.33, giving -13, and FontSampleText
// turns -13 (9.75 points) back into 10.
int FontHeightOfPoints(int points, int dpi)
{
    return -MulDiv(points, dpi, 72);
}

} // namespace qx
