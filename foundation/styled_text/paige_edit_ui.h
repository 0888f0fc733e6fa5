// CPaigeEdit: the styled-text control of every field editor, style editor, preview pane and
// search text. It holds stored styled text exactly (bold, italic, underline, superscript,
// subscript, face, size and character set per run) over wxRichTextCtrl, with undo, styled
// copy and paste between controls, and the Ctrl-key formatting shortcuts.
//
// Offsets, lengths and texts of this interface are the stored text's (bytes in each run's
// character set); the control converts them to its character positions, which differ only
// in double-byte runs. A paragraph end of the stored text (13) is a new paragraph, a line
// break (10) a line break, a page break (12) a character of its own.
//
// Notifications to the parent, each a wxCommandEvent with the control's id: wxEVT_PAIGE_CHANGED
// after every edit of the text or its formats (always sent), wxEVT_PAIGE_FOCUS when the
// control gets the focus and wxEVT_PAIGE_SELECTION when the selection moves (both only while
// the notify mask holds kNotifyFocus / kNotifySelection).
//
// Behaviour flags: kFlagReadOnly refuses every change by the user (as SetReadOnly does);
// the other bits are kept and ignored.
//
// Undo takes back what was typed a word at a time: the characters typed one after another are
// one undo step up to the start of the next word (a word and the blanks after it); moving the
// caret, a click, leaving the control, and any other edit or command end the step.
#pragma once

#include <wx/richtext/richtextctrl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/styled_string.h"
#include "foundation/styled_text/paige_buffer_ui.h"
#include "foundation/styled_text/styled_text_bridge.h"
#include "foundation/window/font_settings.h"

namespace qx {

wxDECLARE_EVENT(wxEVT_PAIGE_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_PAIGE_FOCUS, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_PAIGE_SELECTION, wxCommandEvent);

class CPaigeEdit : public wxRichTextCtrl {
public:
    static constexpr unsigned kFlagReadOnly = 1;
    static constexpr int kNotifyFocus = 1;
    static constexpr int kNotifySelection = 2;
    static constexpr int kNotifyAll = -1;
    static constexpr int kPageBreak = 1;
    static constexpr int kFormatUndo = 6;

    CPaigeEdit() = default;
    // Multi-line unless the style lacks wxRE_MULTILINE.
    CPaigeEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxRE_MULTILINE | wxBORDER_SUNKEN);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxRE_MULTILINE | wxBORDER_SUNKEN);

    // The text object of the formatting functions (PaigeSetStyleBits, ...): the control.
    CPaigeEdit* GetPaigeRef() { return this; }

    unsigned GetControlFlags() const { return m_flags; }
    void SetControlFlags(unsigned flags, bool redraw = true);
    void SetNotifyMask(int mask) { m_notifyMask = mask; }
    // Sets or clears the no-editing attribute (kept apart from the behaviour flags).
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return !IsEditable(); }
    // The font of text without an explicit format: the caller keeps both values alive as long
    // as the control; null keeps the exchange's default.
    void SetDefaultFont(const std::string* face, const int* pointSize);
    // The faces and sizes that runs leave to the default are shown in.
    PaigeDefaults GetDefaults() const;

    // Never past the end: a caret beyond the last paragraph would put what is typed next on
    // a line of its own.
    void SetInsertionPoint(long pos) override;
    // Places the caret at a point of the control (client coordinates) as a click there does.
    void SetInsertionPointAt(const wxPoint& point);
    void Paste() override;
    void WriteText(const wxString& text) override;

    int GetTextLength() const;
    // Height in pixels of the laid-out text.
    int GetContentHeight();
    void GetSel(int& start, int& end) const;
    void SetSel(int start, int end, bool redraw = true);
    using wxRichTextCtrl::SelectAll;
    void SelectAll(bool redraw);
    // Copies up to `count` bytes from `start` into `buffer`; answers the count copied.
    int GetText(int start, char* buffer, int count) const;
    // Bytes [start, end) of the text; empty for an empty or reversed range.
    std::string GetTextRange(int start, int end) const;
    // Replaces the selection by `text`, bytes in the character set of the insertion point
    // (the font SetSelectionFont last set), as one undo step.
    void ReplaceSel(const std::string& text, bool redraw = true);
    // Inserts a page break (kind 1) at the caret.
    void InsertBreak(int kind);
    // Formatting commands record their undo steps themselves; kept for callers.
    void PrepareUndo(int kind) { (void)kind; }
    // Ends the typing step in progress, so what follows is a step of its own.
    void EndTypingRun();
    // What was typed in the current step counts as something to undo.
    bool CanUndo() const override;
    void Undo() override;
    void Redo() override;

    // The face (plain), character set, size (as a character height at the screen's
    // resolution) and styles at the start of the selection.
    void GetSelectionFont(LogFont& font) const;
    // Applies a face in a character set to the selection; set 1 keeps each run's set, except
    // that a symbol face gives the symbol set and a symbol run given another face returns to
    // set 0 (its bytes then read in that set).
    void SetSelectionFont(const std::string& face, std::uint8_t charSet, bool redraw = true);
    void SetSelectionPointSize(int points, bool redraw = true);
    using wxRichTextCtrl::SetMargins;
    void SetMargins(int left, int top, int right, int bottom, bool redraw = true);
    // Shows tab and paragraph marks.
    void ShowInvisibles(bool show);
    bool InvisiblesShown() const { return m_showInvisibles; }

    // The stored text of bytes [start, end) (end -1: to the end).
    CStyledString ReadStyled(int start = 0, int end = -1) const;
    // Replaces the whole content without undo; the caret goes to 0, the modified flag and the
    // undo history are cleared.
    void LoadStyled(const CStyledString& text);
    // The same with pieces; `insertion` is the format of text typed into an empty control.
    void LoadPieces(const std::vector<PaigePiece>& pieces, const wxRichTextAttr& insertion);
    // Replaces bytes [start, end) by pieces (one undo step); answers the byte offset after
    // the inserted text, where the caret goes.
    int ReplaceRangeWithPieces(int start, int end, const std::vector<PaigePiece>& pieces);
    // The same in character positions; answers the position after the inserted text.
    long ReplacePositions(long from, long to, const std::vector<PaigePiece>& pieces);
    // The characters of the whole text (13 between paragraphs, 10 for line breaks).
    std::u32string GetUnicodeText() const;
    // The attributes typed text gets at the insertion point.
    wxRichTextAttr GetInsertionAttr() const;

    // Character positions of the control <-> byte offsets of the stored text.
    long ToPosition(int offset) const;
    int ToOffset(long position) const;

    // Runs the shortcut decision for a key press; true when the key was consumed.
    bool HandleShortcutKey(int key, bool ctrl, bool alt, bool shift);

    // The edit commands (ID_EDIT_UNDO, ID_EDIT_CUT and the others of the Edit menu): runs one and
    // answers true, or false for other ids; whether one is enabled, nothing for other ids.
    bool RunEditCommand(int id);
    std::optional<bool> IsEditCommandEnabled(int id) const;
    bool CanCutOrClear() const;
    bool HasSelectedText() const;
    // The formats the control pastes, from the clipboard's cached offers (clipboard_offers_ui.h).
    bool CanPaste() const override;

    // The toolkit's look of the control, asked of GTK once per process: the toolkit asks it
    // whenever a context is made for a control without its own font and colours.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    void PaintAboveContent(wxDC& dc) override;
    // Lays out on a context that reads the display's resolution once (see layout_dc_ui.h).
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                        const wxRect& rect, const wxRect& parentRect, int flags) override;

private:
    void Init();
    void LayoutWhenShown();
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // A character about to be typed: continues the typing step or starts one.
    void TakeTypedChar(wxKeyEvent& event);
    // Brings a caret left past the end of the text back to the end.
    void KeepCaretInText();
    void OnContentChanged(wxRichTextEvent& event);
    void OnSelectionChanged(wxRichTextEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnMenuUpdate(wxUpdateUIEvent& event);
    void ApplyEditable();
    void Notify(const wxEventType& type);
    ByteOffsetMap BuildOffsetMap() const;

    unsigned m_flags = 0;
    int m_notifyMask = 0;
    bool m_readOnly = false;
    bool m_showInvisibles = false;
    const std::string* m_defaultFace = nullptr;
    const int* m_defaultPointSize = nullptr;
    wxSize m_layoutPpi;     // read on the first layout and when the display's resolution changes
    int m_layoutWidth = -1; // the width the text was last laid out at; -1: partly or never
    // The typing step: an undo batch of the buffer left open while characters follow one
    // another at the caret.
    bool m_typingRun = false;
    long m_typingEnd = 0;      // where the next character of the step goes
    bool m_typedBlank = false; // the step's last character was a blank
};

// Ctrl-key formatting shortcuts of a styled-text control (see DecideStyledTextShortcut);
// true when the key press was consumed. Keys of other windows are never consumed.
bool FilterStyledTextShortcut(wxKeyEvent& event);

} // namespace qx
