/*
 * Saves window placements as text in the settings and reads them back, and computes positions for
 * new windows and Tab focus steps. Reading parses strictly into a local copy, then adjusts it so
 * that a window is not reopened minimized; the caller's placement changes only when everything
 * succeeded. The geometry and focus functions work from their arguments alone.
 */
#include "foundation/window/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace qx {
namespace {

constexpr const char* kPlacementEntry = "Window Placement";

CProfileInt g_defaultToMaximized("Application Options", "Default to Maximized", 0);

} // namespace

std::string FormatWindowPlacement(const WindowPlacement& p)
{
    // Large enough: two unsigned values of 10 characters, eight signed ones of 11, nine commas and
    // the terminator make 118.
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd,
                  p.ptMinPosition.x, p.ptMinPosition.y, p.ptMaxPosition.x, p.ptMaxPosition.y,
                  p.rcNormalPosition.left, p.rcNormalPosition.top, p.rcNormalPosition.right,
                  p.rcNormalPosition.bottom);
    return text;
}

bool ParseWindowPlacement(std::string_view text, WindowPlacement& placement)
{
    long long numbers[10];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            if (at == end || *at != ',')
                return false;
            ++at;
            // Blanks are skipped only after a comma: "1, 3" is read, while "1 ,3" fails at the
            // comma test.
            while (at != end && *at == ' ')
                ++at;
        }
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc() || next == at)
            return false;
        const bool isUnsigned = i < 2;
        // Numbers are read as long long so that the full unsigned range, up to 4294967295, can be
        // checked before the casts below.
        if (isUnsigned ? (numbers[i] < 0 || numbers[i] > 0xFFFFFFFFll)
                       : (numbers[i] < INT32_MIN || numbers[i] > INT32_MAX))
            return false;
        at = next;
    }
    // Text left over after the tenth number makes the whole value invalid.
    if (at != end)
        return false;
    placement.flags = static_cast<unsigned>(numbers[0]);
    placement.showCmd = static_cast<unsigned>(numbers[1]);
    placement.ptMinPosition = {static_cast<int>(numbers[2]), static_cast<int>(numbers[3])};
    placement.ptMaxPosition = {static_cast<int>(numbers[4]), static_cast<int>(numbers[5])};
    placement.rcNormalPosition = {static_cast<int>(numbers[6]), static_cast<int>(numbers[7]),
                                  static_cast<int>(numbers[8]), static_cast<int>(numbers[9])};
    return true;
}

bool ReadWindowPlacement(const std::string& section, WindowPlacement& placement)
{
    WindowPlacement read;
    if (!ParseWindowPlacement(GetProfileString(section, kPlacementEntry, ""), read))
        return false;
    // The flag has to be tested before the flags are cleared: flags 2 with show command 2 gives 3,
    // flags 0 with command 2 gives 1.
    if (read.showCmd == SW_SHOWMINIMIZED)
        read.showCmd = (read.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    read.flags = 0;
    placement = read;
    return true;
}

bool WriteWindowPlacement(const std::string& section, const WindowPlacement& placement)
{
    return WriteProfileString(section, kPlacementEntry, FormatWindowPlacement(placement));
}

int GetDefaultToMaximized()
{
    return g_defaultToMaximized.Get();
}
void SetDefaultToMaximized(int value)
{
    g_defaultToMaximized.Set(value);
}

CascadeRect CascadeNewChild(int clientWidth, int clientHeight, int childCount, int captionHeight)
{
    // With 13 others and a caption of 20 the offset is 20 * 3 = 60. In an 800 x 600 client area
    // the window then starts at 70, 70 and measures 720 x 520, leaving 10 pixels at the right and
    // bottom.
    const int offset = captionHeight * (childCount % 10);
    CascadeRect r;
    r.x = r.y = offset + 10;
    r.width = std::max(clientWidth - offset - 20, 100);
    r.height = std::max(clientHeight - offset - 20, 100);
    return r;
}

int NextTabStop(int count, int current, bool backward)
{
    if (count <= 0)
        return -1;
    // An index outside the controls starts at the first one, even when going backward.
    if (current < 0 || current >= count)
        return 0;
    // Adding count keeps the remainder from going negative: from 0 of 4 backward, (0 + 4 - 1) % 4
    // = 3.
    return backward ? (current + count - 1) % count : (current + 1) % count;
}

} // namespace qx
