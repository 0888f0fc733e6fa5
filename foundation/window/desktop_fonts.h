// The desktop's own font families, as fontconfig resolves its generic names: the defaults of
// the font settings, where the stored design named faces of another system ("Times New Roman",
// "MS Sans Serif"). Faces stored in records, styles and lists are kept as they were.
#pragma once

#include <string>

namespace qx {

// The family the desktop uses for "serif" (or "sans-serif"); the generic name itself when
// fontconfig has no answer. At most 31 bytes, as stored face names are.
std::string DesktopSerifFace();
std::string DesktopSansFace();

} // namespace qx
