/*
 * Walks one list in which m_current is the border: actions up to it are done, those after it are
 * undone. AddAction performs an action and appends it; Undo moves the border back and Redo moves
 * it forward, across a whole group when asked. Both walks move m_current just after an action
 * succeeds, so a step that fails is not counted as crossed.
 */
#include "foundation/editor/undo_manager.h"

namespace qx {

bool CKxUndoManager::AddAction(std::unique_ptr<CKxUndoAction> action, bool record)
{
    if (!action)
        return false;
    bool done = action->Do();
    if (!done || !record)
        return done;
    action->SetGroup(m_grouping ? m_groupCounter : 0);
    if (GetCount() >= m_limit) {
        m_actions.pop_front();
        --m_current; // -1 when the oldest was current
    }
    m_actions.erase(m_actions.begin() + (m_current + 1), m_actions.end());
    m_actions.push_back(std::move(action));
    m_current = GetCount() - 1;
    return true;
}

void CKxUndoManager::BeginGroup()
{
    m_grouping = true;
    // Raised before use, so the first group is 1 and 0 stays free for ungrouped actions. A second
    // call without EndGroup starts a new group.
    ++m_groupCounter;
}

bool CKxUndoManager::Undo(bool wholeGroup)
{
    if (m_current < 0)
        return false;
    const int group = m_actions[m_current]->GetGroup();
    bool any = false;
    bool first = true;
    while (m_current >= 0) {
        CKxUndoAction& action = *m_actions[m_current];
        // The first action is undone whatever its group. With groups 1, 2, 2 and the last one
        // current, one call undoes both 2s and stops with m_current at 0.
        if (!first && !(wholeGroup && group != 0 && action.GetGroup() == group))
            break;
        if (!action.CanUndo() || !action.Undo())
            return false;
        --m_current;
        any = true;
        first = false;
    }
    return any;
}

bool CKxUndoManager::Redo(bool wholeGroup)
{
    int next = m_current + 1;
    if (next >= GetCount())
        return false;
    const int group = m_actions[next]->GetGroup();
    bool any = false;
    bool first = true;
    while (next < GetCount()) {
        CKxUndoAction& action = *m_actions[next];
        if (!first && !(wholeGroup && group != 0 && action.GetGroup() == group))
            break;
        if (!action.Redo())
            return false;
        m_current = next++;
        any = true;
        first = false;
    }
    return any;
}

bool CKxUndoManager::CanUndo(std::string& description)
{
    if (m_current < 0 || !m_actions[m_current]->CanUndo())
        return false;
    description = m_actions[m_current]->GetDescription();
    return true;
}

bool CKxUndoManager::CanRedo(std::string& description)
{
    if (m_current + 1 >= GetCount())
        return false;
    description = m_actions[m_current + 1]->GetDescription();
    return true;
}

bool CKxUndoManager::CanUndo()
{
    std::string description;
    return CanUndo(description);
}

bool CKxUndoManager::CanRedo()
{
    std::string description;
    return CanRedo(description);
}

void CKxUndoManager::RemoveAll()
{
    m_actions.clear();
    m_current = -1;
}

std::string CKxUndoManager::ToolTipText(int commandId)
{
    // CanUndo and CanRedo leave the description untouched when they return false, so the bare
    // label comes back then.
    std::string description;
    std::string label;
    if (commandId == kUndoCommandId) {
        CanUndo(description);
        label = m_undoLabel;
    } else if (commandId == kRedoCommandId) {
        CanRedo(description);
        label = m_redoLabel;
    } else {
        return {};
    }
    if (description.empty())
        return label;
    return label.substr(0, label.find('\t')) + "\t " + description;
}

} // namespace qx
