/*
 * Works out a resized control's rectangle by applying its flags in turn to a copy of the current
 * one. An edge that no flag names keeps its current value; a named one becomes its designed
 * position plus a share of the growth.
 */
#include "foundation/views/control_anchor.h"

namespace qx {

AnchorRect AnchorControl(const AnchorRect& designed, const AnchorRect& current, std::uint32_t flags,
                         std::int32_t dx, std::int32_t dy)
{
    // With dy = 100, t1 is 33 and t2 is 66: the first control's bottom and the second's top both
    // move 33, the second's bottom and the third's top both 66, so the gaps between them stay.
    const std::int32_t t1 = dy / 3;
    const std::int32_t t2 = (2 * dy) / 3;
    const AnchorRect& d = designed;
    AnchorRect r = current;
    if (flags & kAnchorStretchRight)
        r.right = d.right + dx;
    if (flags & kAnchorStretchDown)
        r.bottom = d.bottom + dy;
    if (flags & kAnchorMoveRight) {
        r.left = d.left + dx;
        r.right = d.right + dx;
    }
    if (flags & kAnchorMoveDown) {
        r.top = d.top + dy;
        r.bottom = d.bottom + dy;
    }
    if (flags & kAnchorGrowThird)
        r.bottom = d.bottom + t1;
    if (flags & kAnchorMiddleThird) {
        r.top = d.top + t1;
        r.bottom = d.bottom + 2 * t1;
    }
    if (flags & kAnchorLastThird) {
        r.top = d.top + t2;
        r.bottom = d.bottom + t1 + t2;
    }
    if (flags & kAnchorMoveThird) {
        r.top = d.top + t1;
        r.bottom = d.bottom + t1;
    }
    if (flags & kAnchorMoveTwoThirds) {
        r.top = d.top + t2;
        r.bottom = d.bottom + t2;
    }
    return r;
}

} // namespace qx
