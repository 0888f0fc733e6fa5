// Scrolling the record window while the user drags a selection past its top or bottom edge:
// one step per call, at most one step every kDragScrollIntervalMs while the button stays down.
#pragma once

namespace qx {

inline constexpr int kDragScrollIntervalMs = 30;

// The vertical scroll, in pixels (positive: down), of one step for a dragged point `y` in the
// window's client coordinates (already pulled into the field being dragged in), with a client
// area `height` pixels high. 0 while the point is inside. Above the area the point lands 10
// pixels below the top, below it 26 pixels above the bottom; an area too low for that (22
// pixels above, 26 below) centres it.
int DragScrollStep(int y, int height);

} // namespace qx
