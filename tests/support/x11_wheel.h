// The mouse wheel through the X server's test extension, at the pointer: what a person's wheel
// sends, which no toolkit call makes.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace qx::test {

// Turns the wheel by `notches`: positive towards the user (the view moves down the text),
// negative away. False when the display cannot be reached.
inline bool TurnWheel(int notches)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

} // namespace qx::test
