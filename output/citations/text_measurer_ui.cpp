/*
 * Measures a text's width in a given face and size on a screen device context and converts the
 * pixels to twips.
 */
#include "output/citations/text_measurer_ui.h"

#include <algorithm>
#include <string>

#include <wx/dcscreen.h>
#include <wx/font.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kFallbackPixelsPerInch = 96;

} // namespace

int32_t ScreenTextMeasurer::MeasureTwips(std::string_view face, int32_t pointSize,
                                         std::string_view text)
{
    if (text.empty() || pointSize <= 0)
        return 0;
    std::string bytes(text);
    std::replace(bytes.begin(), bytes.end(), '\t', ' ');
    wxScreenDC dc;
    dc.SetFont(wxFont(wxFontInfo(pointSize).FaceName(StoredToWx(face))));
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(StoredToWx(bytes), &width, &height);
    // A screen reporting no resolution would otherwise cause a division by zero.
    const int ppi = dc.GetPPI().x > 0 ? dc.GetPPI().x : kFallbackPixelsPerInch;
    // Multiplied in 64 bits to avoid overflow, then truncated: 48 pixels at 96 per inch give 720
    // twips.
    return static_cast<int32_t>(static_cast<int64_t>(width) * kTwipsPerInch / ppi);
}

} // namespace qx
