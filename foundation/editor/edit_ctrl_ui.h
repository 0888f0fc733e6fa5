// CKxEditCtrl: the editor component's text control over wxStyledTextCtrl. It shows one text
// in one fixed-pitch font, coloured by an optional language formater, with tab stops of a set
// width; it indents a new line like its line, shifts and comments blocks of lines, deletes one
// character with Ctrl+Delete and Ctrl+Backspace, pastes plain text only, keeps its own undo
// list, offers its commands in a context menu and keeps the caret's "Ln %d, Col %d" text.
//
// The control is a thin window over the edit gateway (edit_gateway.h): its key, mouse,
// clipboard and command handlers call the gateway, which changes the text through the model
// (stc_text_model_ui.h), keeps undo, colours and marks the host modified. The widget's own
// key bindings for changing keys are removed; a change the widget still makes by itself
// (drag and drop, the middle-button paste, input methods) is announced to the gateway from the
// widget's change notifications.
//
// Text is display text (UTF-8) with LF line breaks; positions are byte positions. Hosts
// convert file bytes at their edge (editor_file_text.h). There is no size limit: a text is
// never cut to fit.
//
// The control is a command target: its commands (edit_commands.h) and their update handlers
// answer the context menu and the hosting view, which offers every command to it first.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/editor/styled_text_ctrl_ui.h"

#include "foundation/editor/edit_gateway.h"
#include "foundation/editor/edit_page_layout.h"
#include "foundation/editor/find_replace.h"
#include "foundation/editor/stc_text_model_ui.h"
#include "platform/docview/cmd_target.h"

class wxMenu;

namespace qx {

class CView;

class CKxEditCtrl : public wxStyledTextCtrl, public CCmdTarget, public KxEditHost {
public:
    CKxEditCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CKxEditCtrl() override;

    // Called once after the window exists (the formater set before): the saved settings of
    // the "ScriptEditor" section when `loadSettings` and the section holds them, else the
    // built-in ones. True.
    virtual bool Initialize(bool loadSettings);

    // The language (borrowed; null: plain text). Set before Initialize or SetText.
    void SetFormater(CKxFormater* formater) { m_gateway.SetFormater(formater); }
    CKxFormater* GetFormater() const { return m_gateway.GetFormater(); }
    KxEditGateway& Gateway() { return m_gateway; }

    // The whole text, coloured; no undo step, the host is not marked modified.
    void SetText(std::string_view text);
    std::string GetText() const { return m_model.GetText(); }
    // Inserts at a position, keeping the user's selection; no undo step, not modified.
    void InsertTextAt(std::string_view text, int position);
    // Colours the whole text again, keeping the selection.
    void RecolourAll() { m_gateway.RecolourAll(); }

    // Settings: font, tab size, auto-indent, keyword case, colouring and the colour classes.
    const KxEditorSettings& GetSettings() const { return m_gateway.Settings(); }
    void ApplySettings(const KxEditorSettings& settings);
    // The editor font: an empty face is "Courier New", height 0 is -13 (a negative height is
    // the character height in pixels); at most 31 characters of the face are kept. A face the
    // system lacks shows the fixed-pitch family while its name is kept.
    void SetTextFont(const std::string& face, int height);
    // Columns per tab, 1..20; other sizes are refused (false).
    bool SetTabSize(int size);
    // Runs the options dialog on the settings and applies them after OK (true).
    virtual bool ShowOptionsDialog();

    bool IsModified() const { return m_gateway.IsModified(); }
    void SetModified(bool modified) { m_gateway.SetModified(modified); }
    bool HasSelection() const;

    virtual void IndentLines() { m_gateway.IndentLines(); }
    virtual void OutdentLines() { m_gateway.OutdentLines(); }
    virtual void CommentLines() { m_gateway.CommentLines(); }
    virtual void UncommentLines() { m_gateway.UncommentLines(); }
    // The caret to a column of a line (both 0-based), scrolled into view.
    virtual void GoToPosition(int line, int column) { m_gateway.GoToPosition(line, column); }
    std::string GetCommentPrefix() const { return m_gateway.GetCommentPrefix(); }

    // The user's edits as the keys and commands make them (also for tests and hosts).
    bool PasteText();
    bool CutText();
    bool UndoEdit() { return m_gateway.Undo(); }
    bool RedoEdit() { return m_gateway.Redo(); }

    // Find (the dialog, then the search), Replace (the dialog drives the control) and Repeat
    // (a silent new cycle when nothing more is found).
    virtual void ShowFindDialog();
    virtual void ShowReplaceDialog();
    virtual bool FindAgain();
    // A Replace dialog button run with its values; true when something was found.
    bool OnFindReplaceMessage(int button, const CKxFindState& state, bool scopeSelection,
                              wxWindow* dialog);
    KxFindCycle& FindCycle() { return m_find; }

    // "Ln %d, Col %d" of the caret while the control has the focus, else empty.
    const std::string& GetStatusText() const { return m_statusText; }
    // Whether the command is enabled now, as the context menu shows it.
    bool IsCommandEnabled(unsigned id);
    // The context menu as it would open now; the caller owns it.
    std::unique_ptr<wxMenu> MakeContextMenu();
    // Adds the control's items to its context menu; subclasses add theirs. Page Setup, Print
    // Preview and Print join them when the hosting view prints the text.
    virtual void PrepareContextMenu(wxMenu& menu);
    // The first enclosing window that is a view (it offers every command to this control
    // first); null when there is none.
    CView* HostView() const;

    // Printing (edit_printout_ui.h): margins in twips, copied from the default margins when
    // the control is made.
    const KxPageMargins& GetPageMargins() const { return m_margins; }
    void SetPageMargins(const KxPageMargins& margins) { m_margins = margins; }
    // Page Setup: the margins in thousandths of an inch and the paper; after OK they become
    // this control's and the program's defaults. False when cancelled.
    bool RunPageSetup();

    // Find's Mark All marks each line holding a match; nothing here (the script editor sets
    // a bookmark).
    virtual void MarkLine(int /*line*/) {}

    // KxEditHost.
    bool IsEditRefused() override { return GetReadOnly(); }
    void NotifyHostModified() override;
    void UpdateStatusText() override;
    void Beep() override;

protected:
    // Key handling before the widget's own: true when the key was handled.
    virtual bool HandleKeyDown(wxKeyEvent& event);
    virtual bool HandleChar(wxKeyEvent& event);
    // The selection (or caret) moved; called after the gateway has seen it.
    virtual void OnSelectionChanged() {}
    KxTextModel& Model() { return m_model; }
    const KxTextModel& Model() const { return m_model; }

private:
    void ApplyStyles();
    void RemoveChangingKeyBindings();
    void RegisterCommands();
    void OnKeyDownEvent(wxKeyEvent& event);
    void OnCharEvent(wxKeyEvent& event);
    void OnModified(wxStyledTextEvent& event);
    void OnUpdateUi(wxStyledTextEvent& event);
    void OnContextMenuEvent(wxContextMenuEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void ShowContextMenu(wxPoint point);

    // Moves a dialog that covers the match off it.
    void MoveDialogOffMatch(wxWindow* dialog);

    StcTextModel m_model;
    KxEditGateway m_gateway;
    KxFindCycle m_find;
    KxPageMargins m_margins;
    std::string m_statusText;
    // A change the widget makes by itself is under way (announced, not yet applied).
    bool m_widgetChange = false;
};

} // namespace qx
