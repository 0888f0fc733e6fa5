// The device side of page layout: a rectangle in twips, the font a format run asks for, and
// DrawContext, the measuring and drawing surface that the layout elements work on.
//
// Every coordinate is a twip (1/1440 inch) with y growing downwards. A DrawContext answers
// font metrics and text widths in twips and draws text on its baseline; the printer and
// preview implementation lives in the UI code, tests use a fake with fixed metrics. Text is
// the 8-bit bytes of the run's character set, without control bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/format_run.h"

namespace qx {

struct TwipsRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool Intersects(const TwipsRect& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
    void OffsetY(std::int32_t dy)
    {
        top += dy;
        bottom += dy;
    }
    bool operator==(const TwipsRect&) const = default;
};

// The font of one character format.
struct FontSpec {
    std::string face;
    std::int32_t height = 240; // character height in twips (the em, without internal leading)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint8_t charset = 0;
    std::uint8_t sourceSet = 0;

    bool operator==(const FontSpec&) const = default;
};

struct FontMetrics {
    std::int32_t height = 0; // ascent plus descent
    std::int32_t ascent = 0;
    std::int32_t externalLeading = 0;
    std::int32_t averageCharWidth = 0;
};

// The font of a run: `reduced` gives superscript and subscript their smaller size; without
// it the run's base font (its script bits ignored) is made. Height -(20 x points) twips, or
// (500 - 11660 x points) / 1000 for the reduced size; bold, italic and underline from the
// style bits; the run's face and character set.
FontSpec FontSpecForRun(const FormatRun& run, bool reduced);

// True when the run is raised or lowered (superscript or subscript).
inline bool IsScriptRun(const FormatRun& run)
{
    return (run.styleBits & (FormatRun::kSuperscript | FormatRun::kSubscript)) != 0;
}

class DrawContext {
public:
    virtual ~DrawContext() = default;
    virtual FontMetrics GetMetrics(const FontSpec& font) = 0;
    virtual std::int32_t GetTextWidth(const FontSpec& font, std::string_view text) = 0;
    // Draws text whose left end is x, on the baseline y.
    virtual void DrawText(const FontSpec& font, std::int32_t x, std::int32_t baseline,
                          std::string_view text) = 0;
    // The area that drawing reaches; everything by default.
    virtual TwipsRect GetClipBox() const
    {
        constexpr auto big = std::numeric_limits<std::int32_t>::max() / 2;
        return {-big, -big, big, big};
    }
};

} // namespace qx
