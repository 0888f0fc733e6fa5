#include "foundation/window/screen_metrics.h"

namespace qx {
namespace {

int g_ppiX = 96;
int g_ppiY = 96;

} // namespace

int ScreenPixelsPerInchX()
{
    return g_ppiX;
}
int ScreenPixelsPerInchY()
{
    return g_ppiY;
}

void SetScreenPixelsPerInch(int x, int y)
{
    // A resolution of 0 would make every conversion fail; keep the last good one.
    if (x > 0)
        g_ppiX = x;
    if (y > 0)
        g_ppiY = y;
}

int PointsToPixelsY(int points)
{
    return MulDiv(points, g_ppiY, 72);
}
int TwipsToPixelsX(int twips)
{
    return MulDiv(twips, g_ppiX, 1440);
}
int PixelsToTwipsY(int pixels)
{
    return MulDiv(pixels, 1440, g_ppiY);
}

} // namespace qx
