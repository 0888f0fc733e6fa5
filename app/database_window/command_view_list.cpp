/*
 * Keeps extra command views in an ordered list without duplicates, offers a command along it until
 * one view accepts, and does the wrap-around arithmetic for tab switching.
 */
#include "app/database_window/command_view_list.h"

#include <algorithm>

#include "platform/docview/view.h"

namespace qx {

int CommandViewList::AddCommandView(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it != m_views.end())
        return static_cast<int>(it - m_views.begin());
    m_views.push_back(view);
    return static_cast<int>(m_views.size()) - 1;
}

void CommandViewList::RemoveCommandView(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it != m_views.end())
        m_views.erase(it);
}

bool CommandViewList::Route(CView* active, unsigned id, CCmdUI* update, bool probe) const
{
    if (active && active->OnCmdMsg(id, update, probe))
        return true;
    for (CView* view : m_views)
        if (view != active && view->OnCmdMsg(id, update, probe))
            return true;
    return false;
}

int NextTabIndex(int active, int count)
{
    // With three tabs, the one after 2 is 3 % 3 = 0.
    return (active + 1) % count;
}

int PreviousTabIndex(int active, int count)
{
    // Adding count first keeps the dividend from going negative: from tab 0 of three, 2 % 3 = 2,
    // whereas -1 % 3 is -1 in C++.
    return (active + count - 1) % count;
}

} // namespace qx
