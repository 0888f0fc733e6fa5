/*
 * Turns a run's character format into the font description used for measuring and drawing.
 */
#include "output/print/draw_context.h"

namespace qx {

FontSpec FontSpecForRun(const FormatRun& run, bool reduced)
{
    FontSpec spec;
    spec.face = run.GetFaceName();
    const std::int32_t points = run.pointSize;
    // At 12 points the reduced height is 139 twips, (500 - 139920) / 1000 negated, against 240 at
    // full size.
    if (reduced && IsScriptRun(run))
        spec.height = -((500 - 11660 * points) / 1000);
    else
        spec.height = 20 * points;
    spec.height = std::max<std::int32_t>(spec.height, 1);
    spec.bold = (run.styleBits & FormatRun::kBold) != 0;
    spec.italic = (run.styleBits & FormatRun::kItalic) != 0;
    spec.underline = (run.styleBits & FormatRun::kUnderline) != 0;
    spec.charset = run.charSet;
    spec.sourceSet = run.sourceSet;
    return spec;
}

} // namespace qx
