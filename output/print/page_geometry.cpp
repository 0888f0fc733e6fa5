/*
 * Turns margins, paper size and the device's offsets into rectangles for the body text and the
 * page number, and builds the number's text and font. Both rectangles start from ClampMargins, so
 * they rest on the same corrected margins. Nothing is kept between calls.
 */
#include "output/print/page_geometry.h"

#include <algorithm>

namespace qx {
namespace {

// Margins a and b of one direction on a paper extent.
void ClampPair(std::int32_t& a, std::int32_t& b, std::int32_t extent)
{
    a = std::max(a, 0);
    b = std::max(b, 0);
    const std::int64_t room = std::max<std::int64_t>(std::int64_t(extent) - kMinTextExtent, 0);
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum <= room)
        return;
    // With an extent of 12240 the room is 11520, so margins of 9000 and 7000 become 6480 and 5040.
    // The product is 64-bit to avoid overflow, and b takes the remainder so that rounding loses
    // nothing.
    a = static_cast<std::int32_t>(room * a / sum);
    b = static_cast<std::int32_t>(room - a);
}

} // namespace

PaperGeometry LetterPaper()
{
    return PaperGeometry();
}

PageFormat ClampMargins(const PageFormat& format, const PaperGeometry& paper)
{
    PageFormat clamped = format;
    ClampPair(clamped.leftMargin, clamped.rightMargin, paper.paperWidth);
    ClampPair(clamped.topMargin, clamped.bottomMargin, paper.paperHeight);
    return clamped;
}

TwipsRect ComputeTextArea(const PageFormat& format, const PaperGeometry& paper)
{
    const PageFormat margins = ClampMargins(format, paper);
    const std::int32_t rightStrip = paper.paperWidth - paper.printableWidth - paper.offsetX;
    const std::int32_t bottomStrip = paper.paperHeight - paper.printableHeight - paper.offsetY;
    TwipsRect area;
    // A margin of 1440 with an offset of 360 gives 1080. A margin smaller than the offset gives a
    // negative value, inside the strip the device cannot print.
    area.left = margins.leftMargin - paper.offsetX;
    area.top = margins.topMargin - paper.offsetY;
    area.right = paper.printableWidth + rightStrip - margins.rightMargin;
    area.bottom = paper.printableHeight + bottomStrip - margins.bottomMargin;
    return area;
}

std::string PageNumberText(const PageFormat& format, int page)
{
    if (!format.pageNumbers || (format.notOnFirstPage && page == 1))
        return {};
    return std::to_string(static_cast<std::int64_t>(format.firstPageNumber) + page - 1);
}

TwipsRect PageNumberRect(const PageFormat& format, const PaperGeometry& paper,
                         std::int32_t fontHeight)
{
    const PageFormat margins = ClampMargins(format, paper);
    TwipsRect rect = ComputeTextArea(format, paper);
    // A top margin of 1440 with a font height of 240 gives 1200, capped to 720; a margin of 600
    // gives 360.
    const std::int32_t fromTop = std::clamp(margins.topMargin - fontHeight, 0, 720);
    const std::int32_t fromBottom = std::clamp(margins.bottomMargin - fontHeight, 0, 720);
    rect.top = fromTop - paper.offsetY;
    rect.bottom = paper.paperHeight - fromBottom - paper.offsetY;
    return rect;
}

FontSpec PageNumberFont(const PageFormat& format)
{
    FontSpec spec;
    spec.face = format.defaultFont.Face();
    // A point is 20 twips, so 12 points give 240; the lower bound keeps a size of 0 from giving a
    // zero height.
    spec.height = std::max<std::int32_t>(20 * format.defaultFont.pointSize, 1);
    spec.charset = format.defaultFont.CharsetByte();
    return spec;
}

} // namespace qx
