// Where text and page numbers go on the paper: the text area inside the margins and the
// page-number line in the header or footer. All values are twips; the origin is the top-left
// corner of the printable area, as on the printer's device context.
#pragma once

#include <string>

#include "output/print/draw_context.h"
#include "output/styled_format.h"

namespace qx {

struct PaperGeometry {
    std::int32_t printableWidth = 12240; // the device's page: what it can print
    std::int32_t printableHeight = 15840;
    std::int32_t offsetX = 0; // printable area from the paper's left edge
    std::int32_t offsetY = 0; // and from its top edge
    std::int32_t paperWidth = 12240;
    std::int32_t paperHeight = 15840;
};

// US Letter with no unprintable edge: the paper of runs without a printer.
PaperGeometry LetterPaper();

// Narrowest text column and shortest text area that margins may leave.
inline constexpr std::int32_t kMinTextExtent = 720;

// The page format's margins, clamped: none below 0, and when the two of a direction leave less
// than kMinTextExtent of the paper they shrink in proportion until they leave that much.
PageFormat ClampMargins(const PageFormat& format, const PaperGeometry& paper);

// The area inside the (clamped) margins measured from the paper's edges.
TwipsRect ComputeTextArea(const PageFormat& format, const PaperGeometry& paper);

// The page number printed on page `page` (1-based), or empty when page numbers are off or the
// first page goes without one: first page number + page - 1 in decimal.
std::string PageNumberText(const PageFormat& format, int page);

// The page number's rectangle: the text area's left and right, its top edge
// min(top margin - font height, 720) below the paper's top edge (the header's number sits at
// the top of it) and its bottom edge min(bottom margin - font height, 720) above the paper's
// bottom (the footer's number sits at its bottom); neither distance is negative.
TwipsRect PageNumberRect(const PageFormat& format, const PaperGeometry& paper,
                         std::int32_t fontHeight);

// The page number font: the page format's default face, size and charset, normal weight.
FontSpec PageNumberFont(const PageFormat& format);

} // namespace qx
