// KxEditGateway: the edit bookkeeping of the editor control, without a window. Every change the
// user makes to the editor's text goes through it: it works out the kind and range of the edit
// before the change (whether a new undo step begins, and the snapshot for it), makes the change
// in the text model, and afterwards updates the block markers, recolours the touched lines and
// marks the host modified. It also keeps the caret line and the "Ln %d, Col %d" status, the
// pending keyword-case correction, and runs the multi-line commands (indent, outdent, comment,
// uncomment), auto-indent, undo and redo.
//
// The program's editor control owns one gateway over its widget's text model and calls the
// operations below from its key, mouse, clipboard and command handlers. A change the widget
// made by itself (a path not routed here) is reported with Announce before and Applied after.
// Changes that the model reports while the gateway itself is changing the text must not be
// reported back (the adapter knows: they come from its own Replace/SetAllText calls).
//
// Line breaks are one character; positions are byte positions of the model.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/editor/colouring.h"
#include "foundation/editor/editor_settings.h"
#include "foundation/editor/formater.h"
#include "foundation/editor/text_model.h"
#include "foundation/editor/undo_manager.h"

namespace qx {

enum class KxEditKind : int {
    none = 0,             // other key, or nothing announced
    typing = 1,           // a character typed
    replaceSelection = 2, // replaced by the program (including our own paste)
    deleteKey = 3,        // Backspace or Delete
    cut = 5,
    paste = 6,    // pasted by the widget itself
    dragMove = 7, // a cut and a paste in one change
    dragCopy = 8,
};

// What the gateway tells the control that owns it. Every operation has a default that does
// nothing, so a plain host overrides only what it shows.
class KxEditHost {
public:
    virtual ~KxEditHost() = default;
    // Whether the user may change the text (e.g. a read-only part); a refused edit beeps.
    virtual bool IsEditRefused() { return false; }
    // The text changed by the user: deleted or inserted start..end (after the modified flag
    // was set). The script editor keeps its line markers here.
    virtual void OnTextChanged(bool /*deleted*/, KxPos /*start*/, KxPos /*end*/) {}
    // The whole text was replaced (SetText, Undo, Redo).
    virtual void OnTextReplaced() {}
    // The empty caret moved to another line.
    virtual void OnCaretLineChanged(int /*line*/, KxPos /*charIndex*/) {}
    // The host document becomes modified.
    virtual void NotifyHostModified() {}
    // Line or column changed: the status text ("Ln %d, Col %d") should be shown again.
    virtual void UpdateStatusText() {}
    // A refused edit or a failed command (the control beeps).
    virtual void Beep() {}
    // A search found nothing (the control beeps).
    virtual void OnNotFound(const std::string& /*text*/) { Beep(); }
};

class KxEditGateway {
public:
    // The model and host must outlive the gateway; the host may be null.
    explicit KxEditGateway(KxTextModel& model, KxEditHost* host = nullptr);
    ~KxEditGateway();
    KxEditGateway(const KxEditGateway&) = delete;
    KxEditGateway& operator=(const KxEditGateway&) = delete;

    KxTextModel& Model() { return m_model; }
    void SetHost(KxEditHost* host) { m_host = host; }
    KxEditHost* GetHost() const { return m_host; }

    // --- Language and settings.
    // Borrowed; null means plain text. Set before SetText.
    void SetFormater(CKxFormater* formater);
    CKxFormater* GetFormater() const { return m_formater; }
    const KxEditorSettings& Settings() const { return m_settings; }
    // Takes the settings (an invalid tab size keeps the previous one) and recolours.
    void ApplySettings(const KxEditorSettings& settings);
    // False (unchanged) for a size outside 1..20.
    bool SetTabSize(int size);
    KxColouring& Colouring() { return *m_colouring; }
    // The formater's line-comment prefix; "?" without a formater.
    std::string GetCommentPrefix() const;

    // --- Whole text (no undo step, not modified).
    // Replaces the whole text, coloured; the caret goes to 0.
    void SetText(std::string_view text);
    // Inserts at a position keeping the user's selection (shifted when after the position);
    // coloured, no undo step, host not marked modified.
    void InsertTextAt(std::string_view text, KxPos position);
    // Colours the whole text again, keeping the selection.
    void RecolourAll();

    // --- User edits. Each answers false when the edit was refused (nothing changed).
    // A typed character; in overwrite mode it replaces the character after an empty caret
    // (not a line break), as a one-character replacement that marks the host modified.
    bool TypeChar(char c, bool overwrite = false);
    // Enter: a line break, then the leading blanks of the whole caret line when auto-indent
    // is on.
    bool Enter();
    // Tab: with a selection indents (outdent with shift) the lines; else types "\t".
    bool Tab(bool shift);
    // Backspace or Delete: the selection, or one character left or right (a line break too).
    bool DeleteKey(bool backspace);
    // Replaces the selection with text (the program's own replacement and our paste: kind 2).
    bool ReplaceSelection(std::string_view text, KxEditKind kind = KxEditKind::replaceSelection);
    // Cut: removes the selection (the caller puts it on the clipboard first).
    bool Cut();
    // Drag and drop inside the text: moves source to the position (in the text before the
    // move), or copies it there.
    bool DragMove(KxRange source, KxPos target);
    bool DragCopy(KxRange source, KxPos target);

    // --- A change the widget made itself. Announce before the change (false: refuse it);
    // Applied after, with the widget's new selection read from the model.
    bool Announce(KxEditKind kind, KxRange range);
    void Applied();

    // --- Multi-line commands on the selected lines; one undo step each. Nothing without a
    // selection.
    void IndentLines() { ShiftLines(false, true); }
    void OutdentLines() { ShiftLines(false, false); }
    void CommentLines() { ShiftLines(true, true); }
    void UncommentLines() { ShiftLines(true, false); }
    void ShiftLines(bool comment, bool add);

    // Edits between these form one undo step (Replace All).
    void BeginCompoundEdit();
    void EndCompoundEdit();

    // --- Undo and redo (whole groups). The text and selection come back exactly; the host is
    // marked modified when the text changed.
    bool Undo();
    bool Redo();
    bool CanUndo() { return m_undo.CanUndo(); }
    bool CanRedo() { return m_undo.CanRedo(); }
    CKxUndoManager& UndoManager() { return m_undo; }
    // Takes a snapshot of the text and selection as a new undo step (the control's
    // RecordUndoStep); called by the gateway when a new step begins.
    void RecordUndoStep();
    // Called by a snapshot action: the whole text and selection come back.
    void RestoreSnapshot(const std::string& text, KxRange selection, KxPos caret);

    // --- Selection and status.
    // The selection changed (the widget's notification, or after our own edits): applies a
    // pending keyword case, tracks the caret line and the line/column.
    void SelectionChanged();
    // Caret to a column of a line (0-based), scrolled into view.
    void GoToPosition(int line, int column);
    int GetLine() const { return m_line; }     // 1-based, as the status shows
    int GetColumn() const { return m_column; } // 1-based; a tab counts tab-size columns
    // "Ln %d, Col %d" with the stored line and column.
    std::string StatusText() const;
    // Column (0-based) of a position: tabs count tab size, other characters 1.
    int ColumnOf(KxPos position) const;
    // The control lost the focus: the announced kind and range are forgotten.
    void FocusLost();

    // --- Modified flag.
    bool IsModified() const { return m_modified; }
    void SetModified(bool on) { m_modified = on; }

    // --- State, for the control and tests.
    KxEditKind GetEditKind() const { return m_editKind; }
    bool ChangePending() const { return m_changePending; }
    bool SettingText() const { return m_settingText; }

private:
    // One change: announce, replace from..to by text, apply; selection afterwards `after`
    // (default: caret after the inserted text).
    bool Change(KxEditKind kind, KxRange range, std::string_view text);
    void TextChanged(bool deleted, KxPos start, KxPos end);
    void ResetUndoCoalescing();
    bool UndoOrRedo(bool undo);
    void ApplyInsertion(KxPos start, KxPos end);
    void ApplyDeletion(KxPos start, KxPos end);

    KxTextModel& m_model;
    KxEditHost* m_host;
    CKxFormater* m_formater = nullptr;
    KxEditorSettings m_settings;
    std::unique_ptr<KxColouring> m_colouring;
    CKxUndoManager m_undo;

    int m_compoundDepth = 0;
    bool m_compoundRecorded = false;
    bool m_modified = false;
    bool m_settingText = false;
    bool m_changePending = false;
    KxEditKind m_editKind = KxEditKind::none;
    KxRange m_editRange;
    KxPos m_lengthBeforeEdit = 0;

    KxEditKind m_lastUndoKind = KxEditKind::none;
    KxRange m_lastUndoRange{-1, -1};

    int m_caretLine = 0;
    int m_line = 0;
    int m_column = 0;
    KxRange m_previousSelection;
};

} // namespace qx
