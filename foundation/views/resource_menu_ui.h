// Menus made from the menu resources (resources/menus.h): the menu bars of the windows and
// their context menus. Items carry the wx ids of their commands (WxIdOfCommand), their texts
// with "&" mnemonics and "\t" keys (which the toolkit turns into accelerators of the window
// the bar is on), and the first line of their string-table entry as status text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <wx/menu.h>

namespace qx {

class CCmdUI;

// A menu made from a resource. A File menu remembers where its recent files go.
class ResourceMenu : public wxMenu {
public:
    static constexpr size_t kNoRecentFiles = static_cast<size_t>(-1);
    size_t recentPosition = kNoRecentFiles;
    size_t recentShown = 0; // menu items the recent files take now
};

// The menu bar of menu `menuId`, or null when there is no such menu. The caller owns it.
wxMenuBar* MakeResourceMenuBar(unsigned menuId);
// Context menu `menuId` (its one popup), or null when there is no such menu.
std::unique_ptr<ResourceMenu> MakeResourcePopupMenu(unsigned menuId);

// Puts `files` (newest first, "&1 name" and so on, a separator after them) where `menu`'s
// recent files go, replacing those shown; nothing for a menu without that place.
void ShowRecentFiles(wxMenu& menu, const std::vector<std::filesystem::path>& files);
// The same for the File menu of `bar`.
void ShowRecentFiles(wxMenuBar& bar, const std::vector<std::filesystem::path>& files);

// Runs of items whose number follows the data: the groups of a database
// (ID_GROUP_LIST_FIRST to _LAST) and the saved expressions (ID_EXPRESSION_FIRST to _LAST). Each run
// of `menu` is replaced by one item per id whose update (`update` fills in the state) gives it a
// text, in order up to the first without one; when the first has none, the run's first item stays,
// disabled.
void ExpandMenuItemRuns(wxMenu& menu, const std::function<void(CCmdUI&)>& update);

} // namespace qx
