// CKxTextSnapshotAction: one undo step of the editor, the whole text and selection as they
// stood just before an edit began. Undo keeps the text and selection of that moment for Redo
// and puts the snapshot back; Redo puts the kept state back. The edit itself is made by the
// editor, so Do does nothing.
#pragma once

#include <string>

#include "foundation/editor/text_model.h"
#include "foundation/editor/undo_manager.h"

namespace qx {

class KxEditGateway;

class CKxTextSnapshotAction : public CKxUndoAction {
public:
    CKxTextSnapshotAction(KxEditGateway& editor, KxRange selection, std::string text)
        : m_editor(editor), m_selection(selection), m_text(std::move(text))
    {
    }

    bool Do() override { return true; }
    bool Undo() override;
    bool Redo() override;

    const std::string& Text() const { return m_text; }

private:
    KxEditGateway& m_editor;
    KxRange m_selection;
    std::string m_text;
    KxRange m_redoSelection;
    std::string m_redoText;
};

} // namespace qx
