// Command numbers of the editor component: its context menus, the host's menus and the keys
// the control posts to itself.
#pragma once

namespace qx::kx_command {

inline constexpr unsigned kPageSetup = 57605;
inline constexpr unsigned kCopy = 57634;
inline constexpr unsigned kCut = 57635;
inline constexpr unsigned kFind = 57636;
inline constexpr unsigned kPaste = 57637;
inline constexpr unsigned kRepeat = 57640;
inline constexpr unsigned kReplace = 57641;
inline constexpr unsigned kUndo = 57643;
inline constexpr unsigned kRedo = 57644;
inline constexpr unsigned kOptions = 60705;
inline constexpr unsigned kToggleMarginMark = 60706;
inline constexpr unsigned kClearMarginMarks = 60707;
inline constexpr unsigned kToggleBookmark = 60708;
inline constexpr unsigned kPreviousBookmark = 60709;
inline constexpr unsigned kNextBookmark = 60710;
inline constexpr unsigned kClearBookmarks = 60711;
inline constexpr unsigned kIndent = 60712;
inline constexpr unsigned kOutdent = 60713;
inline constexpr unsigned kComment = 60714;
inline constexpr unsigned kUncomment = 60715;
inline constexpr unsigned kParameterInfo = 60716;
inline constexpr unsigned kListAllMembers = 60717;
inline constexpr unsigned kListMembers = 60718;
inline constexpr unsigned kCompleteWord = 60719;

// Commands below this number that no handler claims are greyed in the context menu.
inline constexpr unsigned kFirstSystemCommand = 0xF000;

} // namespace qx::kx_command
