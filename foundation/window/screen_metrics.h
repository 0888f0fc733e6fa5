// Screen metrics and the conversions between points, twips and pixels.
//
// The screen's logical pixels per inch are read once at start (ReadScreenMetrics in
// screen_metrics_ui.h); until then, and in headless code, they are 96. Tests set them.
// 72 points and 1440 twips make an inch.
#pragma once

#include "foundation/tasks/progress.h" // MulDiv

namespace qx {

int ScreenPixelsPerInchX();
int ScreenPixelsPerInchY();
void SetScreenPixelsPerInch(int x, int y);

// Vertical conversions use the vertical resolution, horizontal ones the horizontal.
int PointsToPixelsY(int points);
int TwipsToPixelsX(int twips);
int PixelsToTwipsY(int pixels);

} // namespace qx
