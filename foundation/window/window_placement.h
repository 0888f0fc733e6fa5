// Window placements saved in the settings, and the cascade of new document windows.
//
// A placement is kept as the string value "Window Placement" of a section the caller
// chooses: ten numbers separated by commas, in this order: flags, show command, minimized
// x, y, maximized x, y, normal rectangle left, top, right, bottom. Flags and show command
// are unsigned, the others signed; written without blanks, read with any blanks after the
// commas.
#pragma once

#include <string>
#include <string_view>

#include "foundation/profile_items.h"

namespace qx {

constexpr unsigned SW_SHOWNORMAL = 1;
constexpr unsigned SW_SHOWMINIMIZED = 2;
constexpr unsigned SW_SHOWMAXIMIZED = 3;
// Flag: a minimized window restores to maximized.
constexpr unsigned WPF_RESTORETOMAXIMIZED = 2;

struct PlacementPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PlacementPoint&) const = default;
};

struct PlacementRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PlacementRect&) const = default;
};

struct WindowPlacement {
    unsigned flags = 0;
    unsigned showCmd = SW_SHOWNORMAL;
    PlacementPoint ptMinPosition;
    PlacementPoint ptMaxPosition;
    PlacementRect rcNormalPosition;
    bool operator==(const WindowPlacement&) const = default;
};

std::string FormatWindowPlacement(const WindowPlacement& placement);
// Exactly ten numbers, or false (`placement` unchanged).
bool ParseWindowPlacement(std::string_view text, WindowPlacement& placement);

// True when the section holds a valid placement: then `placement` gets the ten numbers,
// a minimized show command becomes maximized (flag WPF_RESTORETOMAXIMIZED) or normal, and
// the flags are cleared. Otherwise false and `placement` is left as it was.
bool ReadWindowPlacement(const std::string& section, WindowPlacement& placement);
// Writes the ten numbers as they are.
bool WriteWindowPlacement(const std::string& section, const WindowPlacement& placement);

// "Application Options" / "Default to Maximized" (0): new document windows open maximized.
int GetDefaultToMaximized();
void SetDefaultToMaximized(int value);

struct CascadeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CascadeRect&) const = default;
};

// Where a new document window goes among `childCount` others in a client area of the
// given size: each window steps one caption height further, starting over after ten;
// 10 pixels in from that step, 20 smaller than what remains, never below 100 x 100.
CascadeRect CascadeNewChild(int clientWidth, int clientHeight, int childCount, int captionHeight);

// The Tab focus cycle over `count` controls: the index after `current` (before it with
// Shift), wrapping; the first when `current` is not among them (-1); -1 when count is 0.
int NextTabStop(int count, int current, bool backward);

} // namespace qx
