// The program's text measurer: widths in the toolkit's fonts on the screen, in twips. Linux
// has no default printer to measure on, and the screen's fonts are the ones the user's word
// processor shows, so numbers line up with the tab stops there.
#pragma once

#include "output/citations/numbering_layout.h"

namespace qx {

class ScreenTextMeasurer : public TextMeasurer {
public:
    // Needs the toolkit running (a wx application object).
    int32_t MeasureTwips(std::string_view face, int32_t pointSize, std::string_view text) override;
};

} // namespace qx
