/*
 * Computes one drag-scroll step: with height 100, y -5 gives -15 and y 105 gives 31.
 */
#include "editing/drag_scroll.h"

namespace qx {

int DragScrollStep(int y, int height)
{
    if (y >= 0 && y < height)
        return 0;
    const bool above = y < 0;
    if (height <= (above ? 22 : 26))
        return y + (12 - height) / 2;
    return above ? y - 10 : y - height + 26;
}

} // namespace qx
