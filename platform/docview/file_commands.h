// Numbers of the file commands every document answers (Close, Save, Save As); the menus of
// the program carry them.
#pragma once

namespace qx {

inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;

} // namespace qx
