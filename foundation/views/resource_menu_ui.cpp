/*
 * Turns menu resources into wx menus and later refills the parts whose items depend on data.
 * BuildPopups reads a flat item list, where a popup's items stand between its kMenuPopup and
 * kMenuEnd lines, and hands each finished top-level popup to a menu bar or a context menu. On the
 * way it records in ResourceMenu where the recent files go, for ShowRecentFiles to use.
 * ExpandMenuItemRuns needs no such record, as it finds its place by command id.
 */
#include "foundation/views/resource_menu_ui.h"

#include <wx/string.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/cmd_target.h"
#include "resources/command_ids.h"
#include "resources/menus.h"

namespace qx {

namespace {

// The first line of a command's string: what the status bar shows for it.
wxString StatusTextOf(unsigned id)
{
    const auto lines = LoadResourceLines(id);
    return lines.empty() ? wxString() : StringTableToWx(lines.front());
}

void AppendItem(wxMenu& menu, const MenuItemResource& item)
{
    if (item.id == 0) {
        menu.AppendSeparator();
        return;
    }
    menu.Append(WxIdOfCommand(item.id), StringTableToWx(item.text), StatusTextOf(item.id),
                item.kind == MenuItemKind::check ? wxITEM_CHECK : wxITEM_NORMAL);
}

// Builds the popups of `items`: each top-level popup goes to `addTop` with its title.
template <typename AddTop>
void BuildPopups(const std::vector<MenuItemResource>& items, AddTop addTop)
{
    // The popups begun and not yet ended, innermost last, with their titles in step. A popup joins
    // its parent only at its kMenuEnd, so until then this stack alone holds it.
    std::vector<ResourceMenu*> open;
    std::vector<wxString> titles;
    for (const MenuItemResource& item : items) {
        if (item.id == kMenuPopup) {
            open.push_back(new ResourceMenu);
            titles.push_back(StringTableToWx(item.text));
        } else if (open.empty()) {
            continue; // a line outside any popup: the data's fault, nothing to put it in
        } else if (item.id == kMenuEnd) {
            ResourceMenu* menu = open.back();
            open.pop_back();
            if (open.empty())
                addTop(menu, titles.back());
            else
                open.back()->AppendSubMenu(menu, titles.back());
            titles.pop_back();
        } else if (item.id == kMenuRecentFiles) {
            // The position is the count of items so far: after three items it is 3, and whatever
            // is appended next starts there and moves down when files are inserted.
            open.back()->recentPosition = open.back()->GetMenuItemCount();
        } else {
            AppendItem(*open.back(), item);
        }
    }
    // None of these has been attached to a parent yet, so deleting each one frees nothing twice.
    for (ResourceMenu* unclosed : open)
        delete unclosed;
}

} // namespace

wxMenuBar* MakeResourceMenuBar(unsigned menuId)
{
    if (!HasMenuResource(menuId))
        return nullptr;
    auto* bar = new wxMenuBar;
    BuildPopups(LoadMenuResource(menuId),
                [bar](ResourceMenu* menu, const wxString& title) { bar->Append(menu, title); });
    return bar;
}

std::unique_ptr<ResourceMenu> MakeResourcePopupMenu(unsigned menuId)
{
    std::unique_ptr<ResourceMenu> popup;
    BuildPopups(LoadMenuResource(menuId), [&popup](ResourceMenu* menu, const wxString&) {
        if (popup)
            delete menu; // a context menu is its first popup
        else
            popup.reset(menu);
    });
    return popup;
}

void ShowRecentFiles(wxMenu& menu, const std::vector<std::filesystem::path>& files)
{
    auto* resource = dynamic_cast<ResourceMenu*>(&menu);
    // A menu that BuildPopups did not make fails the cast and is left alone.
    if (!resource || resource->recentPosition == ResourceMenu::kNoRecentFiles)
        return;
    // Items after a destroyed one move up, so the same position is removed each time.
    for (; resource->recentShown > 0; --resource->recentShown)
        menu.Destroy(menu.FindItemByPosition(resource->recentPosition));
    size_t at = resource->recentPosition;
    for (size_t i = 0; i < files.size(); ++i) {
        const wxString label = wxString::Format(wxS("&%zu %s"), i + 1, FileNameToWx(files[i]));
        menu.Insert(at++, WxIdOfCommand(ID_FILE_MRU_FILE1 + unsigned(i)), label,
                    FileNameToWx(files[i]));
    }
    if (!files.empty())
        menu.InsertSeparator(at++);
    // Counts the separator too: three files at position 3 fill positions 3 to 6 and give 4, the
    // number the next call has to destroy. With no files it is 0.
    resource->recentShown = at - resource->recentPosition;
}

void ShowRecentFiles(wxMenuBar& bar, const std::vector<std::filesystem::path>& files)
{
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        ShowRecentFiles(*bar.GetMenu(i), files);
}

void ExpandMenuItemRuns(wxMenu& menu, const std::function<void(CCmdUI&)>& update)
{
    struct Run {
        unsigned first;
        unsigned last;
    };
    static constexpr Run kRuns[] = {{ID_GROUP_LIST_FIRST, ID_GROUP_LIST_LAST},
                                    {ID_EXPRESSION_FIRST, ID_EXPRESSION_LAST}};
    for (const Run& run : kRuns) {
        size_t position = 0;
        // Looks at this menu's own items only, not into its submenus.
        while (position < menu.GetMenuItemCount() &&
               menu.FindItemByPosition(position)->GetId() != WxIdOfCommand(run.first))
            ++position;
        if (position == menu.GetMenuItemCount())
            continue;
        // Copied now, because the loop below destroys the item it belongs to.
        const wxString placeholder = menu.FindItemByPosition(position)->GetItemLabel();
        // Removes the unbroken sequence of ids from run.first on, be it the resource's item or an
        // earlier expansion. The position stays put because later items move up.
        for (unsigned id = run.first; position < menu.GetMenuItemCount() && id <= run.last; ++id) {
            wxMenuItem* item = menu.FindItemByPosition(position);
            if (item->GetId() != WxIdOfCommand(id))
                break;
            menu.Destroy(item);
        }
        size_t inserted = 0;
        for (unsigned id = run.first; id <= run.last; ++id) {
            CCmdUI state(id);
            update(state);
            // With texts for just the first two ids, update runs three times and two items are
            // inserted.
            if (!state.m_bTextChanged || state.m_strText.empty())
                break;
            wxString text = Utf8ToWx(state.m_strText);
            text.Replace(wxS("&"), wxS("&&")); // a name's "&" is no mnemonic mark
            menu.Insert(position + inserted++, WxIdOfCommand(id), text, StatusTextOf(run.first))
                ->Enable(state.m_bEnabled);
        }
        // Some item must keep the id run.first, or the next call could not find where the run
        // goes.
        if (inserted == 0)
            menu.Insert(position, WxIdOfCommand(run.first), placeholder)->Enable(false);
    }
}

} // namespace qx
