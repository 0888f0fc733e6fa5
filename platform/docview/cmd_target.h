// Command targets: objects that handle numbered commands and say whether a command is enabled.
//
// A command id is the number that menus, toolbars and accelerators share. A target keeps a
// table of handlers, filled by its constructor (a derived class's constructor runs later, so
// its entries replace those of its bases for the same id). OnCmdMsg looks in the table and, when
// the target routes further (views to their document, documents to their template, frames to
// their active view), passes the command on. The wx layer turns menu events into OnCmdMsg with
// no CCmdUI, and update-UI events into OnCmdMsg with one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace qx {

class CCmdTarget;

// The state an update handler sets for one command's menu item or button.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    virtual void SetCheck(int check = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetText(const std::string& text);

    // Asks `target` (and whatever it routes to) for the command's state: an update handler
    // decides; without one, or when it does not enable or disable, the command is enabled
    // exactly when some handler would run it.
    void DoUpdate(CCmdTarget& target);

    unsigned m_nID;
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
    int m_nCheck = 0;
    bool m_bCheckChanged = false;
    std::string m_strText;
    bool m_bTextChanged = false;
};

class CCmdTarget : public CObject {
    QX_DECLARE_DYNAMIC(CCmdTarget)
public:
    ~CCmdTarget() override = default;

    // With `update` null: runs the handler of command `id`; with it: runs the update handler.
    // Answers true when a handler of this target (or one it routes to) ran. `probe` asks only
    // whether a command handler exists, without running it.
    virtual bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false);

protected:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(unsigned id)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    void OnCommand(unsigned id, Handler handler);
    void OnCommandRange(unsigned first, unsigned last, RangeHandler handler);
    void OnUpdateCommand(unsigned id, UpdateHandler handler);

    // Only this target's own table, no routing.
    bool DispatchOwn(unsigned id, CCmdUI* update, bool probe);

private:
    struct Entry {
        unsigned first;
        unsigned last;
        RangeHandler command;
        UpdateHandler update;
    };
    std::vector<Entry> m_entries; // searched last-registered first
};

} // namespace qx
