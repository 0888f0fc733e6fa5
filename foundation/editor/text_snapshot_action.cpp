/*
 * Swaps whole-text states through the editor gateway: Undo captures the live text and selection
 * before restoring the older ones, so Redo needs an earlier Undo.
 */
#include "foundation/editor/text_snapshot_action.h"

#include "foundation/editor/edit_gateway.h"

namespace qx {

bool CKxTextSnapshotAction::Undo()
{
    m_redoSelection = m_editor.Model().GetSelection();
    m_redoText = m_editor.Model().GetText();
    m_editor.RestoreSnapshot(m_text, m_selection, m_selection.end);
    return true;
}

bool CKxTextSnapshotAction::Redo()
{
    m_editor.RestoreSnapshot(m_redoText, m_redoSelection, m_redoSelection.start);
    return true;
}

} // namespace qx
