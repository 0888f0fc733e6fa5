// The views of a database window that take commands besides the active view: the views of the
// tab in front, added when the tab comes to the front and removed when it is left. A command
// goes to the active view, then to each listed view in order (the active one skipped), then
// to the frame; so the second view of a page (a search view beside its result list) answers
// toolbar and menu commands while the focus is in the list, and the reverse.
#pragma once

#include <vector>

namespace qx {

class CCmdUI;
class CView;

class CommandViewList {
public:
    // The view's index in the list; appended at the end when absent (never twice).
    int AddCommandView(CView* view);
    // Removes the view's first occurrence, closing the gap; an absent view is ignored.
    void RemoveCommandView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }

    // Offers command `id` (its update when `update` is set) to `active`, then to the listed
    // views in order, skipping `active`; true when one of them handled it.
    bool Route(CView* active, unsigned id, CCmdUI* update, bool probe) const;

private:
    std::vector<CView*> m_views; // not owned
};

// The tab Ctrl+PageDown and Ctrl+PageUp bring to the front: the next or previous of `count`
// tabs after `active`, wrapping at either end. `count` must be positive.
int NextTabIndex(int active, int count);
int PreviousTabIndex(int active, int count);

} // namespace qx
