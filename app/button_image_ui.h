// The image of a command's toolbar button: a theme icon where one fits the command, else a
// small drawing of its short label.
#pragma once

#include <wx/bitmap.h>

namespace qx {

inline constexpr int kButtonImageSize = 16;

wxBitmap ButtonImage(unsigned id);

} // namespace qx
