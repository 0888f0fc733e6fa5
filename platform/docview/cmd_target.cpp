#include "platform/docview/cmd_target.h"

namespace qx {

QX_IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

void CCmdUI::Enable(bool on)
{
    m_bEnabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    m_bCheckChanged = true;
}

void CCmdUI::SetText(const std::string& text)
{
    m_strText = text;
    m_bTextChanged = true;
}

void CCmdUI::DoUpdate(CCmdTarget& target)
{
    m_bEnableChanged = false;
    target.OnCmdMsg(m_nID, this);
    // An update handler that says nothing of enabling (one that only checks an item, or
    // leaves it alone for now) still gets an answer: an item keeps no state of an earlier
    // window in front.
    if (!m_bEnableChanged)
        Enable(target.OnCmdMsg(m_nID, nullptr, /*probe=*/true));
}

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    return DispatchOwn(id, update, probe);
}

void CCmdTarget::OnCommand(unsigned id, Handler handler)
{
    m_entries.push_back({id, id, [h = std::move(handler)](unsigned) { h(); }, nullptr});
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, RangeHandler handler)
{
    m_entries.push_back({first, last, std::move(handler), nullptr});
}

void CCmdTarget::OnUpdateCommand(unsigned id, UpdateHandler handler)
{
    m_entries.push_back({id, id, nullptr, std::move(handler)});
}

bool CCmdTarget::DispatchOwn(unsigned id, CCmdUI* update, bool probe)
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (id < it->first || id > it->last)
            continue;
        if (update) {
            if (it->update) {
                // Copy: the handler may register further entries.
                UpdateHandler h = it->update;
                h(*update);
                return true;
            }
        } else if (it->command) {
            if (!probe) {
                RangeHandler h = it->command;
                h(id);
            }
            return true;
        }
    }
    return false;
}

} // namespace qx
