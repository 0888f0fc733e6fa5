// The editor's own undo list: actions oldest first, a current position (the last action that
// is done), at most `limit` actions, redo, and groups whose actions are undone and redone
// together (the steps of one multi-line command). The editor's actions are whole-text
// snapshots (text_snapshot_action.h); the list knows only CKxUndoAction.
//
// The commands Undo (kUndoCommandId) and Redo (kRedoCommandId) are routed to it by the editor
// control; their enabled state comes from CanUndo/CanRedo and their tool tips from ToolTipText.
#pragma once

#include <deque>
#include <memory>
#include <string>

namespace qx {

inline constexpr int kUndoCommandId = 57643;
inline constexpr int kRedoCommandId = 57644;

class CKxUndoAction {
public:
    virtual ~CKxUndoAction() = default;
    // Performs the action as it is added; false keeps it out of the list.
    virtual bool Do() = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() { return Do(); }
    virtual bool CanUndo() { return true; }
    virtual std::string GetDescription() { return {}; }

    // 0: no group; otherwise the number of the group the action belongs to.
    int GetGroup() const { return m_group; }
    void SetGroup(int group) { m_group = group; }

private:
    int m_group = 0;
};

class CKxUndoManager {
public:
    static constexpr int kDefaultLimit = 40;

    explicit CKxUndoManager(int limit = kDefaultLimit) : m_limit(limit < 1 ? 1 : limit) {}
    virtual ~CKxUndoManager() = default;
    CKxUndoManager(const CKxUndoManager&) = delete;
    CKxUndoManager& operator=(const CKxUndoManager&) = delete;

    // Calls the action's Do; when it fails or `record` is false the action is dropped and Do's
    // answer returned. Otherwise the action joins the open group (if any), the oldest action
    // goes when the list is full, every action after current is discarded (redo is lost) and
    // the action is appended as current. True.
    bool AddAction(std::unique_ptr<CKxUndoAction> action, bool record = true);

    // Actions added between these share one group number.
    void BeginGroup();
    void EndGroup() { m_grouping = false; }
    bool Grouping() const { return m_grouping; }

    // Undoes current (and, with wholeGroup, the older actions of its group). A failing action
    // stops the walk and stays current. True when at least one action was undone.
    bool Undo(bool wholeGroup = true);
    // Redoes the action after current (the first when none is done), with the same group rule.
    bool Redo(bool wholeGroup = true);

    // Whether Undo/Redo would do something; the action's description when so.
    bool CanUndo(std::string& description);
    bool CanRedo(std::string& description);
    bool CanUndo();
    bool CanRedo();

    virtual void RemoveAll();

    // The tool tip of the Undo or Redo command: the label, or "label\t description" when the
    // action has one; empty for any other id.
    std::string ToolTipText(int commandId);

    int GetLimit() const { return m_limit; }
    int GetCount() const { return static_cast<int>(m_actions.size()); }
    // Index of the current action, -1 when none is done.
    int GetCurrentIndex() const { return m_current; }

private:
    int m_limit;
    std::deque<std::unique_ptr<CKxUndoAction>> m_actions;
    int m_current = -1;
    std::string m_undoLabel = "Undo";
    std::string m_redoLabel = "Redo";
    int m_groupCounter = 0;
    bool m_grouping = false;
};

} // namespace qx
