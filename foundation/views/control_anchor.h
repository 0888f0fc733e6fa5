// Where an anchored control goes when its dialog is resized: the arithmetic of
// ControlAnchorLayout (control_anchor_layout_ui.h), apart from any window.
#pragma once

#include <cstdint>

namespace qx {

// Anchor flags, applied in this order, a later one overriding what an earlier one set.
enum ControlAnchor : std::uint32_t {
    kAnchorStretchRight = 0x001,  // right edge follows the width
    kAnchorStretchDown = 0x002,   // bottom edge follows the height
    kAnchorMoveRight = 0x004,     // both side edges follow the width
    kAnchorMoveDown = 0x008,      // top and bottom follow the height
    kAnchorGrowThird = 0x010,     // first of three stacked: grows by a third
    kAnchorMiddleThird = 0x020,   // second of three: moves a third, grows a third
    kAnchorLastThird = 0x040,     // third of three: moves two thirds, takes the rest
    kAnchorMoveThird = 0x080,     // moves down a third (a label of the second)
    kAnchorMoveTwoThirds = 0x100, // moves down two thirds (a label of the third)
};

struct AnchorRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const AnchorRect&, const AnchorRect&) = default;
};

// The control's new rectangle: `current` with the edges its flags name taken from `designed`
// (its rectangle at the dialog's designed size) moved by the growth dx, dy against that size.
// Thirds of dy are truncated toward zero.
AnchorRect AnchorControl(const AnchorRect& designed, const AnchorRect& current, std::uint32_t flags,
                         std::int32_t dx, std::int32_t dy);

} // namespace qx
